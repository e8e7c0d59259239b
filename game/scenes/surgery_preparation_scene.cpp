// "SurgeryPreperation_1" .. "SurgeryPreperation_5": the check-up before the
// surgery of gameplays 2 to 5. The patient sits on the ward bed; the nurse
// tells what comes, then five tools come in one after the other from the
// tray at the bottom right: the oxygen mask (held on the face until the
// check bar at the top has filled), the stethoscope (the same on the chest,
// then the ECG monitor draws the heart beat), the pressure cuff (on the arm,
// then the bulb of the pressure machine is squeezed at a calm pace), the
// thermometer (under the arm; its reading counts up on the display over the
// shoulder) and the sugar meter (a close-up of the hand comes in; on the
// fingertip a drop of blood, then the reading). The last tool takes the
// player on to "5_HeartTransplant".
//
// Layout (canvas units, origin at the centre, y up; the top 110 units are
// the banner's):
//   bed (0, -250), patient sitting in it at (0, 97), scale 1.2: face
//   centre (0, 241), chest about (0, 37), arms at x -134 and 134
//   nurse story root (-710, -80); the nurse comes in from x -1400 of it
//   tray strip along the bottom, slot frame at (770, -425)
//   check bar (436, 370) when shown, off the right edge when not
//   ECG monitor (760, 110) and pressure machine (810, 70), each off the
//   right edge until its check
//   temperature display (300, 210)
//   hand close-up centred when shown, 980 above it when not
//   settings gear (840, 345), pause (-840, 345)
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/overlay_prefabs.h"
#include "game/scenes/patient_prefab.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/prep_parts.h"
#include "game/scenes/scenes.h"
#include "game/scenes/shell_prefabs.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/scenes/tool_prefabs.h"
#include "game/tools/sp_sugar.h"

namespace medivane::scenes {
namespace prep = prefab::prep;
namespace {

constexpr const char* kStory = "Hello! Before your surgery we check your breath, heart, pressure and more.";

// The check-up's own tool, after the four the ward screens share.
constexpr int kCuffSlot = 2, kThermSlot = 3, kSugarSlot = 4;
constexpr mv::Vec2 kFingertip{-32, 118};  // in the hand close-up
constexpr mv::Vec2 kMeterSize{128, 208};  // strip tip (0, 98)

// The close-up of the patient's hand for the sugar check, waiting above the
// canvas: the fingertip target, the drop of blood and the meter's display.
void HandCloseUp(mv::GameObject* canvas, int patient, SP_Sugar* sugar) {
  mv::GameObject* popup = prefab::Picture(canvas, "SugarPopup", "prep/hand_closeup_" + std::to_string(patient),
                                          SP_Sugar::kPopupAway.x, SP_Sugar::kPopupAway.y, 700, 500);
  popup->GetComponent<mv::Image>()->raycastTarget = false;
  // The meter snaps to (-100, -87) turned to 318 degrees: its strip tip then
  // lies (82, 91) from its centre.
  const mv::Vec2 at = kFingertip - mv::Vec2{-100 + 82, -87 + 91};
  prefab::TargetCollider(popup, "sugarCollider", at, {140, 140});
  mv::GameObject* blood = prep::Art(popup, "Blood", "prep/blood_drop", {-32, 152}, {60, 80});
  blood->transform.SetLocalScale({0, 0, 1});
  blood->AddComponent<mv::ScaleTween>(mv::Vec3{0, 0, 1}, mv::Vec3{1, 1, 1}, 0.5)->SetEnabled(false);
  mv::GameObject* display = prep::Art(popup, "SugarDisplay", "prep/sugar_display", {250, 180}, {260, 120});
  mv::Text* reading = prefab::Label(display, "SugarReading", "", 37, 6, 166, 72, 56)->GetComponent<mv::Text>();
  reading->bold = true;
  reading->SetEnabled(false);
  sugar->sugarPopup = popup;
  sugar->blood = blood;
  sugar->sugar_reading = reading;
}

}  // namespace

void BuildSurgeryPreparation(mv::Scene& scene, int patient) {
  if (patient < 1 || patient > prefab::kPatientCount) {
    mv::Log::Error("SurgeryPreperation: there is no patient " + std::to_string(patient) + "; showing patient 1");
    patient = 1;
  }
  mv::GameObject* canvas = prep::Ward(scene, patient);
  const prep::CheckTargets targets = prep::PatientTargets(canvas, patient);
  const prep::CheckMachines machines = prep::PlaceCheckMachines(canvas);

  const std::vector<mv::GameObject*> slots = prefab::ToolTray(canvas, {.slots = 5}).slots;
  prep::PlaceCheckTools(slots, kCuffSlot, kThermSlot, targets, machines);
  auto* sugar = prefab::PlaceTool<SP_Sugar>(slots[kSugarSlot], {.name = "SugarMeter", .traySprite = "tools/sugar_meter_tray",
                                                                 .heldSprite = "tools/sugar_meter", .heldSize = kMeterSize});
  HandCloseUp(canvas, patient, sugar);

  // Hints in the tools' order, over the hand close-up.
  const std::vector<mv::GameObject*> hints =
      prefab::HintSet(canvas, {{prefab::HintKind::Arrow, prep::kMouth + mv::Vec2{0, 30}},
                               {prefab::HintKind::Arrow, prep::kChestPiece},
                               {prefab::HintKind::Arrow, prep::kArm},
                               {prefab::HintKind::Arrow, prep::kArmpit},
                               {prefab::HintKind::Hand, kFingertip}});
  prefab::ToolManager(canvas, slots, hints);
  prefab::SlowdownPopup(canvas);
  prep::Story(canvas, kStory);

  prefab::SettingsControl(canvas);
  prefab::QuitPopup(canvas, false);
  prefab::AdsLayer(scene);
  prefab::ScreenFade(scene);
}

}  // namespace medivane::scenes
