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
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/scenes.h"
#include "game/scenes/ward_parts.h"
#include "game/scenes/ward_tools.h"

namespace medivane::scenes {

const GameplayDescription& AnginaDescription() {
  using namespace prefab::ward;
  static const GameplayDescription kAngina{
      .room = Room::Ward,
      .story = "Chest pain? We check you first, then a capsule and a tiny balloon help!",
      .gameplays = {1},
      .slots = {
          {&ward::kOxygenMask, Arrow(kMouth + mv::Vec2{0, 30})},
          {&ward::kStethoscope, Arrow(kChestPiece)},
          {&ward::kThermometer, Arrow(kArmpit)},
          {&ward::kPressureCuff, Arrow(kArm), {.reportCard = "prep/report_popup"}},
          {&ward::kCapsule, Arrow(ward::kMouthTarget + mv::Vec2{0, 20}), {.reportCard = "angina/report_capsule"}},
          {&ward::kBalloonRod, Hand(ward::kCatheterEntry)},
      }};
  return kAngina;
}

void BuildAngina(mv::Scene& scene, int patient) { BuildGameplay(scene, patient, AnginaDescription(), "Angina_Char"); }

}  // namespace medivane::scenes
