// "CharacterSelection": the five patients, each on its card. Open patients
// take a tap; a locked one shows its padlock over a dimmed card and a yellow
// unlock button under it that pays with a rewarded video.
#include <array>
#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/patient_prefab.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/scenes.h"
#include "game/scenes/selection_prefabs.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/services/rewarded_ad_button.h"
#include "game/shell/character_sel_manager.h"
#include "game/common/scene_names.h"

namespace medivane::scenes {
namespace {

// The row of cards is drawn at 0.9 between the top row and the bottom edge.
constexpr float kRowScale = 0.9f;
constexpr float kRowY = -30;
constexpr float kCardW = 340, kCardH = 640;
constexpr float kCardSpacing = 380;
constexpr float kFigureScale = 0.82f;
constexpr float kFigureY = -29;   // the figure's origin on its card
constexpr float kUnlockY = -385;  // the unlock button, under its card
// Each patient blinks on its own beat.
constexpr std::array<double, 5> kBlinkPeriods{3.0, 3.55, 3.25, 3.8, 2.85};

}  // namespace

void BuildCharacterSelection(mv::Scene& scene) {
  mv::GameObject* canvas = prefab::Canvas(scene);
  prefab::Picture(canvas, "Background", "select/background_patients", 0, 0, 1920, 1080);
  prefab::Picture(canvas, "Title", "select/title_patient", 0, prefab::kSelectionTopRowY, 990, 153);

  mv::GameObject* managerObject = scene.CreateObject("CharacterSelManager");
  auto* manager = managerObject->AddComponent<CharacterSelManager>();

  mv::GameObject* patients = canvas->CreateChild("Patients");
  patients->transform.SetLocalPosition({0, kRowY, 0});
  patients->transform.SetLocalScale({kRowScale, kRowScale, 1});
  for (int n = 1; n <= CharacterSelManager::kPatients; ++n) {
    const float x = (static_cast<float>(n) - 3.f) * kCardSpacing;
    const std::string num = std::to_string(n);

    mv::GameObject* card = prefab::Picture(patients, "Character" + num, "select/patient_card", x, 0, kCardW, kCardH);
    auto* button = card->AddComponent<mv::Button>();
    button->Bind(manager, &CharacterSelManager::CharacterClicked, n);
    prefab::PopOnClick(*button);
    prefab::PatientParts figure = prefab::PatientFigure(card, n, 0, kFigureY, kFigureScale);
    prefab::AddIdleBlink(figure, n, kBlinkPeriods[static_cast<std::size_t>(n - 1)]);
    prefab::Picture(card, "Number", "select/badge_" + num, -120, 255, 67, 67);
    mv::GameObject* lock = prefab::Picture(card, "Locked", "select/patient_lock", 0, 0, kCardW, kCardH);

    mv::GameObject* unlock = prefab::Picture(patients, "Unlock" + num, "select/btn_unlock", x, kUnlockY, 300, 120);
    auto* pay = unlock->AddComponent<RewardedAdButton>();
    pay->rewardTarget = managerObject;
    pay->rewardMethod = "UnlockCharacter";
    pay->rewardArg = n;
    pay->hasRewardArg = true;
    auto* unlockButton = unlock->AddComponent<mv::Button>();
    prefab::BindSoundCue(*unlockButton, &SoundController::PlayButtonTapSound);
    unlockButton->Bind(pay, &RewardedAdButton::ShowRewardedVideo);
    prefab::PopOnClick(*unlockButton);

    // Patient 1 is always open; the others wait for their keys.
    const bool open = n == 1;
    button->interactable = open;
    lock->SetActive(!open);
    unlock->SetActive(!open);

    manager->chars.emplace_back(button);
    manager->locked.emplace_back(lock);
    manager->rewarded_buttons.emplace_back(unlock);
  }

  prefab::BackButton(canvas, scene_names::kMainMenu);
  prefab::SelectionOverlays(scene, canvas);
}

}  // namespace medivane::scenes
