#pragma once
// The thermometer of the check-up: taken under the patient's arm (the
// collider "ThermCollider"), its display counts up from 1 to a drawn
// temperature of 90 to 103, ten numbers a second, blinks four times and the
// thermometer goes back into its slot. Slot 2 and hint 2 in the angina
// scenes (gameplay 1), slot 3 and hint 3 in the preparation scenes.
#include <string_view>

#include "engine/ui/image.h"
#include "game/tools/sp_reading_tool.h"

namespace medivane {

class SP_Therm : public SP_ReadingTool {
  MV_SCRIPT(SP_Therm)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SP_Therm>& m);

  // ---- scene data ----
  mv::Ref<mv::Text> ThermText;  // the display

  // ---- set by code ----
  int upper_reading = 0;                  // the number shown
  int randomNo = 0;                       // the temperature to reach, drawn when counting starts
  mv::Ref<mv::GameObject> therm_collider; // the target, for the finish particles

  // Draws the temperature and starts the count (called by name 0.2 s after the drop).
  void ThermTextAnimationStart();
  // One step of the count (called by name every 0.1 s).
  void ThermTextAnimation();
  mv::Routine BlinkReading();
  // The return step: finish particles, back into the slot, the next tool.
  mv::Routine ThermBack();

  static constexpr int kLowest = 90;
  static constexpr int kHighest = 103;
  static constexpr Reading kReading{kLowest, kHighest, "ThermTextAnimation", "BlinkReading",
                                    &SoundController::PlayTempIncrease};

  // The slot after the thermometer's and its hint, by gameplay: gameplay 1
  // takes the temperature before the pressure.
  static int NextSlot(int gameplay) { return gameplay == 1 ? 3 : 4; }
  static int HintFor(int gameplay) { return gameplay == 1 ? 2 : 3; }

 protected:
  std::string_view TargetName() const override { return "ThermCollider"; }
  int HintIndex() const override;
  void Snap(mv::GameObject& target) override;
  void Treat(mv::GameObject& target) override;
};

}  // namespace medivane
