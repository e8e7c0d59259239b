/*
 * Runs the capsule step from the drop to the handover to the next tool. OnDrop starts TimerMoveIn,
 * which shows the timer and lets it run, then starts EnablePopup, which shows the report and calls
 * EnableNext. The two coroutines are started by name, so those names must match the ones in
 * RegisterMethods.
 */
#include "game/angina/ang_capsule.h"

#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"

namespace medivane {

void ANG_capsule::RegisterMethods(mv::MethodTableBuilder<ANG_capsule>& m) {
  AddDragOperations(m);
  m.Add("TimerMoveIn", &ANG_capsule::TimerMoveIn);
  m.Add("EnablePopup", &ANG_capsule::EnablePopup);
}

void ANG_capsule::ChangeImages() { tray_img->SetEnabled(true); }

void ANG_capsule::OnDrop(mv::GameObject& target) {
  _sc->PlayEatingCapsule();
  capsule_collider = &target;
  TakeOnto(target);
  // Swallowed: it sinks into the mouth and shrinks to nothing.
  mv::Tween::MoveLocal(&gameObject(), kSwallowAt, kSwallowSeconds).Ease(mv::Ease::OutExpo);
  // Runs alongside the move for the same time, so shrinking and sinking end together.
  mv::Tween::Scale(&gameObject(), mv::Vec3{0, 0, 0}, kSwallowSeconds).Ease(mv::Ease::OutExpo);
  HideToolHint();
  StartCoroutine("TimerMoveIn");
}

mv::Routine ANG_capsule::TimerMoveIn() {
  mv::GameObject& timer = *TimerObj;
  mv::Ref<mv::PositionTween> slide = timer.GetComponent<mv::PositionTween>();
  // A missing tween is logged and its animation skipped, but the waits and sounds go on, so the
  // step still reaches its end.
  if (!slide) mv::Log::Error("ANG_capsule.TimerMoveIn: the timer '" + timer.name + "' has no PositionTween");
  mv::GameObject* hand = timer.child(0);
  // The hand has to be the timer's first child; with no child, turn stays null.
  mv::Ref<mv::RotationTween> turn = hand ? hand->GetComponent<mv::RotationTween>() : nullptr;
  if (!turn) mv::Log::Error("ANG_capsule.TimerMoveIn: the timer '" + timer.name + "' has no hand with a RotationTween");

  co_await mv::Wait(0.5);
  if (slide) slide->SetEnabled(true);
  co_await mv::Wait(0.5);
  _sc->PlayClockTickTick(true);
  if (turn) turn->SetEnabled(true);
  co_await mv::Wait(kWaitSeconds);
  _sc->PlayClockTickTick(false);
  co_await mv::Wait(0.1);
  _sc->PlayClockFinish();
  co_await mv::Wait(0.1);
  if (slide) slide->PlayReverse();
  // Reached 1.2 seconds plus kWaitSeconds after the start, counting all the waits above.
  StartCoroutine("EnablePopup");
}

mv::Routine ANG_capsule::EnablePopup() {
  mv::Ref<mv::ScaleTween> pop = report->GetComponent<mv::ScaleTween>();
  if (!pop) mv::Log::Error("ANG_capsule.EnablePopup: the report '" + report->name + "' has no ScaleTween");
  co_await mv::Wait(0.5);
  _sc->PlayPopupDown();
  if (pop) {
    pop->SetEnabled(true);
    pop->PlayForward();
  }
  co_await mv::Wait(kReportSeconds);
  if (pop) pop->PlayReverse();
  // Leaves half a second after the report starts to close before the next tool is enabled.
  co_await mv::Wait(0.5);
  // The capsule has left slot 4, so the manager slides the slot itself out.
  EnableNext(kNextSlot);
}

}  // namespace medivane
