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
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/scenes.h"
#include "game/scenes/ward_parts.h"
#include "game/scenes/ward_tools.h"

namespace medivane::scenes {

const GameplayDescription& CheckUpDescription() {
  using namespace prefab::ward;
  static const GameplayDescription kCheckUp{
      .room = Room::Ward,
      .story = "Hello! Before your surgery we check your breath, heart, pressure and more.",
      .gameplays = {2, 3, 4, 5},
      .slots = {
          {&ward::kOxygenMask, Arrow(kMouth + mv::Vec2{0, 30})},
          {&ward::kStethoscope, Arrow(kChestPiece)},
          {&ward::kPressureCuff, Arrow(kArm)},
          {&ward::kThermometer, Arrow(kArmpit)},
          {&ward::kSugarMeter, Hand(ward::kFingertip)},
      }};
  return kCheckUp;
}

void BuildSurgeryPreparation(mv::Scene& scene, int patient) {
  BuildGameplay(scene, patient, CheckUpDescription(), "SurgeryPreperation");
}

}  // namespace medivane::scenes
