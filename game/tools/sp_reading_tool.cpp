#include "game/tools/sp_reading_tool.h"

#include <string>

#include "engine/core/random.h"

namespace medivane {

namespace {
constexpr double kCountStep = 0.1;
}  // namespace

void SP_ReadingTool::StartReading(const Reading& r, int& target) {
  target = mv::Random::Range(r.lowest, r.highest + 1);
  InvokeRepeating(r.stepOperation, kCountStep, kCountStep);
  ((*_sc).*r.countingSound)(true);
}

void SP_ReadingTool::StepReading(const Reading& r, int& shown, int target, mv::Text& display) {
  ++shown;
  display.text = std::to_string(shown);
  // A display that starts at or above the value stops at once instead of
  // counting on forever.
  if (shown < target) return;
  ((*_sc).*r.countingSound)(false);
  CancelInvoke(r.stepOperation);
  StartCoroutine(r.blinkRoutine);
}

mv::Routine SP_ReadingTool::Blink(mv::Ref<mv::Text> display, int times, double step) {
  for (int i = 0; i < times; ++i) {
    display->SetEnabled(false);
    co_await mv::Wait(step);
    display->SetEnabled(true);
    if (i + 1 < times) co_await mv::Wait(step);
  }
}

}  // namespace medivane
