#pragma once
// The shape of the tools whose display counts a reading up (the thermometer,
// the sugar meter): the value to reach is drawn from [lowest, highest], the
// display goes up by one every 0.1 s (the step operation called by name),
// with the counting sound on; at the value the sound stops, the count ends
// and the tool's blink sequence starts (by name); Blink() switches the
// display off and on.
//
//   static constexpr Reading kReading{90, 103, "ThermTextAnimation", "BlinkReading",
//                                     &SoundController::PlayTempIncrease};
//   void ThermTextAnimationStart() { StartReading(kReading, randomNo); }
//   void ThermTextAnimation() { StepReading(kReading, upper_reading, randomNo, *ThermText); }
#include "engine/ui/image.h"
#include "game/tools/sp_drag_tool.h"

namespace medivane {

class SP_ReadingTool : public SP_DragTool {
 public:
  struct Reading {
    int lowest;                 // the drawn value lies in [lowest, highest]
    int highest;
    const char* stepOperation;  // called by name every 0.1 s while counting
    const char* blinkRoutine;   // started by name at the value
    void (SoundController::*countingSound)(bool);
  };

 protected:
  SP_ReadingTool() = default;
  SP_ReadingTool(const SP_ReadingTool&) = default;

  // Draws the value to reach into `target` and starts the count.
  void StartReading(const Reading& r, int& target);
  // One step of the count: `shown` up by one on `display`; at `target` the
  // count stops and the blink starts.
  void StepReading(const Reading& r, int& shown, int target, mv::Text& display);
  // `times` times: the display off for `step`, then on (and `step` before the next).
  mv::Routine Blink(mv::Ref<mv::Text> display, int times, double step);
};

}  // namespace medivane
