/*
 * Sorts each press of the bulb by its gap from the previous one and by the count so far into a
 * warning with a restart, the reading, or a plain squeeze. The bulb's tag is the gate: SP_BP opens
 * it on the drop, Press closes it on a warning or a reading, and Reset opens it again.
 */
#include "game/tools/sp_bpmachine.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "game/tools/sp_bp.h"
#include "game/tools/sp_slowdown.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void SP_BPMachine::Start() {
  _bp = mv::FindObjectOfType<SP_BP>();
  if (!_bp) mv::Log::Error("SP_BPMachine on '" + gameObject().name + "': the scene has no SP_BP to send back");
  _slowdown = mv::FindObjectOfType<SP_Slowdown>();
  if (!_slowdown) mv::Log::Error("SP_BPMachine on '" + gameObject().name + "': the scene has no SP_Slowdown");
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
}

void SP_BPMachine::BringMachine() {
  mv::Tween::MoveLocal(&gameObject(), kShownAt, kSlideSeconds).Ease(mv::Ease::InOutBack);
}

void SP_BPMachine::MachineBack() {
  mv::Tween::MoveLocal(&gameObject(), kHiddenAt, kSlideSeconds).Ease(mv::Ease::InOutBack);
  _bp->StartCoroutine("BPBack");
}

void SP_BPMachine::Press() {
  mv::GameObject& bulb = moving_bp->gameObject();
  if (bulb.CompareTag(tags::kUntagged)) return;
  ++clicks;
  currentTime = mv::Time::time();
  const double gap = currentTime - previousTime;
  // The count already includes this press: calm presses 1 to 5 reach the last branch and a calm
  // sixth gives the reading. A fast press beyond five also counts as a plain squeeze.
  if (TooFast(gap) && clicks <= kSqueezes) {
    // Too fast: warn and pump again from the start.
    _slowdown->ShowPopup();
    bulb.tag = tags::kUntagged;
    StartCoroutine("Reset");
  } else if (!TooFast(gap) && clicks > kSqueezes && !done) {
    // The reading; the arrow stays where the fifth squeeze left it.
    _sc->PlayBPMax();
    bulb.tag = tags::kUntagged;
    MachineBack();
    done = true;
  } else {
    _sc->ClickBP();
    comp_bp->SetEnabled(true);
    moving_bp->SetEnabled(false);
    StartCoroutine("MoveBpArrow");
  }
  // Stored after a warning too, so a press 0.28 s after a rejected one finds the bulb unlocked but
  // is still too fast.
  previousTime = currentTime;
}

void SP_BPMachine::Unpress() {
  comp_bp->SetEnabled(false);
  moving_bp->SetEnabled(true);
}

mv::Routine SP_BPMachine::MoveBpArrow() {
  co_await mv::Wait(0.1);
  // Read after the wait, when the last calm squeeze's turn has ended (0.1 + 0.2 s), so full steps
  // add up: 180, 144, 108, 72, 36, 0.
  const float z = bp_arrow->transform.localRotation();
  mv::Tween::RotateLocal(&*bp_arrow, z - kArrowStep, 0.2).Ease(mv::Ease::Linear);
}

mv::Routine SP_BPMachine::Reset() {
  clicks = 0;
  mv::Tween::RotateLocal(&*bp_arrow, kArrowRest, 0.2).Ease(mv::Ease::Linear);
  co_await mv::Wait(kLockSeconds);
  moving_bp->gameObject().tag = tags::kClickTool;
}

}  // namespace medivane
