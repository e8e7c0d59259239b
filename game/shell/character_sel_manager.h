#pragma once
// The patient selection ("CharacterSelection"): five patients, open or
// locked. A patient is open when its saved key "char_unlock_<n>" reads true;
// a locked one keeps the scene's locked look (its button not interactable,
// its lock picture and its rewarded-unlock button shown) until a rewarded
// unlock opens it in place. Picking an open patient stores it in
// Constans::CHAR_NO, darkens the screen and loads "GPSelectionScreen" 1 s
// later.
//
// Scene data: the three arrays hold five elements each, in patient order
// (element n - 1 belongs to patient n).
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/button.h"
#include "game/shell/fade.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class CharacterSelManager : public mv::Behaviour {
  MV_SCRIPT(CharacterSelManager)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<CharacterSelManager>& m) {
    m.Add("CheckCharLock", &CharacterSelManager::CheckCharLock)
        .Add("CallAd", &CharacterSelManager::CallAd)
        .Add("CharacterClicked", &CharacterSelManager::CharacterClicked)
        .Add("Changescene", &CharacterSelManager::Changescene)
        .Add("UnlockCharacter", &CharacterSelManager::UnlockCharacter)
        .Add("Unlock_E", &CharacterSelManager::Unlock_E);
  }

  static constexpr int kPatients = 5;
  static constexpr double kChangeSceneDelay = 1.0;  // from the tap to the load of the gameplay selection
  static constexpr double kUnlockDelay = 0.5;       // from the reward to the patient opening

  // Scene data.
  std::vector<mv::Ref<mv::Button>> chars;                 // patient buttons; locked ones not interactable
  std::vector<mv::Ref<mv::GameObject>> locked;            // lock pictures, shown
  std::vector<mv::Ref<mv::GameObject>> rewarded_buttons;  // rewarded-unlock buttons, shown

  // Set at start.
  mv::Ref<Fade> _Fade;
  mv::Ref<SoundController> _sc;

  void Start() override;

  // Opens, in place, every patient whose key reads true.
  void CheckCharLock();
  // The top smart banner.
  void CallAd();
  // Handler of the patient buttons; `tag` is the patient number 1..5.
  void CharacterClicked(int tag);
  mv::Routine Changescene();
  // Handler of the rewarded-unlock buttons (after a watched video); `ch_no`
  // is the patient number 1..5.
  void UnlockCharacter(int ch_no);
  mv::Routine Unlock_E(int ch_no);

 private:
  // Makes patient `n` (1..5) open: interactable, lock and unlock button hidden.
  void OpenPatient(int n, const char* op);
};

}  // namespace medivane
