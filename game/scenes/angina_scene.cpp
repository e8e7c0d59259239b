// "Angina_Char1" .. "Angina_Char5": gameplay 1, the angina treated without
// surgery. The patient sits on the ward bed; the nurse tells what comes,
// then six tools come in one after the other from the tray at the bottom
// right: the oxygen mask, the stethoscope, the thermometer and the pressure
// cuff of the check-up (the cuff's reading ends on a report card), then the
// capsule, swallowed at the mouth while the timer's hand turns once, and the
// balloon catheter, pushed in at the left forearm: the close-up of the
// blocked artery grows in, the catheter slides in and the player pumps the
// balloon until the stent is wide open and the fat pressed flat; OK lets the
// balloon down, the catheter leaves, the blood flows again and the well-done
// popup ends the gameplay.
//
// Layout (canvas units, origin at the centre, y up; the top 110 units are
// the banner's): the ward of the check-up (see prep_parts.h); the catheter
// goes in at (-125, -55); the timer stands at (620, 230); the report cards
// and the artery close-up are centred a little above the middle; the pump
// and the OK button at (780, -60).
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/angina/ang_capsule.h"
#include "game/angina/ang_rod.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/angina_prefabs.h"
#include "game/scenes/overlay_prefabs.h"
#include "game/scenes/patient_prefab.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/prep_parts.h"
#include "game/scenes/scenes.h"
#include "game/scenes/shell_prefabs.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/scenes/tool_prefabs.h"
#include "game/tools/sp_bp.h"
#include "game/tools/sp_slowdown.h"

namespace medivane::scenes {
namespace {

constexpr const char* kStory = "Chest pain? We check you first, then a capsule and a tiny balloon help!";

// Gameplay 1's order: the thermometer comes before the cuff.
constexpr int kThermSlot = 2;
constexpr int kCuffSlot = 3;
constexpr int kCapsuleSlot = 4;
constexpr int kRodSlot = 5;

// The mouth ring sits on the lips; the capsule's drop is taken there.
constexpr mv::Vec2 kMouthTarget{0, 162};
// Where the catheter's tip goes in (the left forearm, clear of the cuff).
constexpr mv::Vec2 kEntry{-125, -55};
// The placed catheter (snapped to (4, -77) on its collider) has its tip
// (-44, 93) from the collider's centre, so the collider lies that far off
// the entry.
constexpr mv::Vec2 kCatheterTip{-44, 93};

// The cuff's report card, scaled in from nothing.
mv::GameObject* PressureReport(mv::GameObject* canvas) {
  mv::GameObject* report = prefab::prep::Art(canvas, "PressureReport", "prep/report_popup", {0, 40}, {800, 600});
  report->transform.SetLocalScale({0, 0, 0});
  auto* scaleIn = report->AddComponent<mv::ScaleTween>(mv::Vec3{0, 0, 0}, mv::Vec3{1, 1, 1}, 0.4);
  scaleIn->ease = mv::Ease::OutBack;
  scaleIn->SetEnabled(false);
  return report;
}

}  // namespace

void BuildAngina(mv::Scene& scene, int patient) {
  if (patient < 1 || patient > prefab::kPatientCount) {
    mv::Log::Error("Angina_Char: there is no patient " + std::to_string(patient) + "; showing patient 1");
    patient = 1;
  }
  namespace prep = prefab::prep;
  mv::GameObject* canvas = prep::Ward(scene, patient);

  const prep::CheckTargets targets = prep::PatientTargets(canvas, patient);
  prefab::MouthTarget(targets.root, kMouthTarget);
  prefab::ArteryTarget(targets.root, kEntry - kCatheterTip);
  const prep::CheckMachines machines = prep::PlaceCheckMachines(canvas);

  const std::vector<mv::GameObject*> slots = prefab::ToolTray(canvas, {.slots = 6}).slots;
  const prep::CheckTools tools = prep::PlaceCheckTools(slots, kCuffSlot, kThermSlot, targets, machines);

  // Hints in the tools' order.
  const std::vector<mv::GameObject*> hints =
      prefab::HintSet(canvas, {{prefab::HintKind::Arrow, prep::kMouth + mv::Vec2{0, 30}},
                               {prefab::HintKind::Arrow, prep::kChestPiece},
                               {prefab::HintKind::Arrow, prep::kArmpit},
                               {prefab::HintKind::Arrow, prep::kArm},
                               {prefab::HintKind::Arrow, kMouthTarget + mv::Vec2{0, 20}},
                               {prefab::HintKind::Hand, kEntry}});
  prefab::ToolManager(canvas, slots, hints);

  // Drawn above the patient and the tray: the timer, the report cards, the
  // artery close-up, the pump, the OK button and the popups at the end.
  tools.cuff->report = PressureReport(canvas);
  const prefab::CapsuleTimerParts timer = prefab::CapsuleTimer(canvas);
  mv::GameObject* capsuleReport = prefab::CapsuleReport(canvas);
  const prefab::ArteryCloseupParts closeup = prefab::ArteryCloseup(canvas);
  const prefab::PumpParts pump = prefab::Pump(canvas);
  mv::GameObject* ok = prefab::OkButton(canvas);
  const prefab::WellDonePopupParts wellDone = prefab::WellDonePopup(canvas);
  const prefab::RewardPopupParts gift = prefab::RewardPopup(canvas);
  prefab::CapsuleTool(slots[kCapsuleSlot], timer, capsuleReport);
  prefab::RodTool(slots[kRodSlot], {closeup, pump, ok, wellDone.root, wellDone.done, gift.root});

  prefab::SlowdownPopup(canvas);
  prep::Story(canvas, kStory);
  prefab::SettingsControl(canvas);
  prefab::QuitPopup(canvas, false);
  prefab::AdsLayer(scene);
  prefab::ScreenFade(scene);
}

}  // namespace medivane::scenes
