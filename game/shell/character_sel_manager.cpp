/*
 * Runs the patient selection: Start opens the patients already unlocked, a tap stores the choice
 * and leads through a fade to the next scene, and a reward saves an unlock and opens that patient
 * in place. Patients are numbered from 1 while the arrays start at 0. Delayed steps are started by
 * name, so those names must match the ones in RegisterMethods.
 */
#include "game/shell/character_sel_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/services/ads_wrapper.h"
#include "game/services/analytics_events.h"
#include "game/common/constans.h"
#include "game/shell/fade.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/shell/selection_support.h"
#include "game/shell/sound_controller.h"
#include "game/common/scene_names.h"

namespace medivane {

void CharacterSelManager::Start() {
  // The patient selection always runs: a home button pressed on a paused
  // gameplay lands here with game time still stopped.
  mv::Time::SetTimeScale(1);
  CheckCharLock();
  _Fade = mv::FindObjectOfType<Fade>();
  // Falls back to the static live overlay when the search finds none.
  if (!_Fade) _Fade = Fade::_Fade;
  _sc = SoundController::_sc;
  CallAd();
  AnalyticsEvents::CharacterSelectionStart();
}

void CharacterSelManager::CheckCharLock() {
  for (int n = 1; n <= kPatients; ++n) {
    // This only opens patients and never locks one: the locked look comes from the scene, so
    // running it again is harmless to patients already open.
    if (MyUtils::GetBool(MyConstants::CharUnlockKey(n))) OpenPatient(n, "CheckCharLock");
  }
}

void CharacterSelManager::OpenPatient(int n, const char* op) {
  // Patient 3 is element 2 in all three arrays, so their order must agree.
  const auto i = static_cast<std::size_t>(n - 1);
  selection::Element(chars, i, "chars", op)->interactable = true;
  selection::Element(rewarded_buttons, i, "rewarded_buttons", op)->SetActive(false);
  selection::Element(locked, i, "locked", op)->SetActive(false);
}

void CharacterSelManager::CallAd() { selection::TopSmartBanner("CharacterSelManager.CallAd"); }

void CharacterSelManager::CharacterClicked(int tag) {
  // A number outside 1..5 leaves here, before CHAR_NO changes or the screen darkens.
  if (!selection::InRange(tag, kPatients, "CharacterSelManager.CharacterClicked", "patient")) return;
  _sc->PlayButtonTap();
  selection::TopSmartBanner("CharacterSelManager.CharacterClicked");
  Constans::CHAR_NO = tag;
  AnalyticsEvents::CharacterClicked();
  _Fade->FadeIn();
  StartCoroutine("Changescene");
}

mv::Routine CharacterSelManager::Changescene() {
  // Matches the 1 s that FadeIn takes to turn opaque, so the scene change happens behind a dark
  // screen. A shorter wait would show the switch.
  co_await mv::Wait(kChangeSceneDelay);
  AnalyticsEvents::Changescene();
  mv::SceneManager::LoadScene(scene_names::kGPSelectionScreen);
}

void CharacterSelManager::UnlockCharacter(int ch_no) {
  if (!selection::InRange(ch_no, kPatients, "CharacterSelManager.UnlockCharacter", "patient")) return;
  StartCoroutine("Unlock_E", {mv::Arg(ch_no)});
}

mv::Routine CharacterSelManager::Unlock_E(int ch_no) {
  co_await mv::Wait(kUnlockDelay);
  // Saved before the buttons change, so CheckCharLock finds the patient open the next time the
  // scene starts.
  MyUtils::SetBool(MyConstants::CharUnlockKey(ch_no), true);
  const auto i = static_cast<std::size_t>(ch_no - 1);
  selection::Element(rewarded_buttons, i, "rewarded_buttons", "Unlock_E")->SetActive(false);
  selection::Element(chars, i, "chars", "Unlock_E")->interactable = true;
  selection::Element(locked, i, "locked", "Unlock_E")->SetActive(false);
}

}  // namespace medivane
