/*
 * Runs the syringe through two phases that share the same drag events. While canMove is set, a
 * drag carries the tool; once it has met an injury, canMove is off and, after PopE sets canInject,
 * a drag only measures how far the pointer climbs. ObjectDrag closes that phase when the gauge
 * passes 0.7 and starts MoveBackE, which either resets everything for another injury or reports to
 * the manager. The two flags are not set together, so each event handler tests them first.
 */
#include "game/heartrepair/her_injection_tool_drag.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/camera.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"

namespace medivane {

void HER_InjectionToolDrag::RegisterMethods(mv::MethodTableBuilder<HER_InjectionToolDrag>& m) {
  m.Add("ObjectBeginDrag", &HER_InjectionToolDrag::ObjectBeginDrag);
  m.Add("ObjectDrag", &HER_InjectionToolDrag::ObjectDrag);
  m.Add("ObjectEndDrag", &HER_InjectionToolDrag::ObjectEndDrag);
  m.Add("ObjectPointerDown", &HER_InjectionToolDrag::ObjectPointerDown);
  m.Add("ObjectPointerUp", &HER_InjectionToolDrag::ObjectPointerUp);
  m.Add("CanMove", &HER_InjectionToolDrag::CanMove);
  m.Add("EnableTween", &HER_InjectionToolDrag::EnableTween);
  m.Add("PopE", &HER_InjectionToolDrag::PopE);
  m.Add("MoveBackE", &HER_InjectionToolDrag::MoveBackE);
}

void HER_InjectionToolDrag::Start() {
  mv::GameObject& self = gameObject();
  _soundController = SoundController::_sc ? SoundController::_sc
                                          : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
  _boxCollider2D = self.GetComponent<mv::BoxCollider2D>();
  _tweenScaleOfTool = self.GetComponent<mv::ScaleTween>();
  // The plunger's rest position is kept because each injection step lowers it by 1; MoveBackE puts
  // it back from here.
  if (mv::GameObject* handle = injectionHandle.get()) handlePos = handle->transform.localPosition();
  if (mv::GameObject* gauge = syrumGO.get()) imgOfSyrum = gauge->GetComponent<mv::Image>();
}

void HER_InjectionToolDrag::SetIdlePulse(bool on) {
  if (_tweenScaleOfTool) _tweenScaleOfTool->SetEnabled(on);
}

void HER_InjectionToolDrag::FollowPointer(float raise) {
  // Window pixels run downwards: raised is less.
  mv::Vec3 screen = mv::Input::mousePosition();
  screen.y -= raise;
  screen.z = kPointerDepth;
  transform().SetPosition(mv::Camera::main().ScreenToWorldPoint(screen));
}

float HER_InjectionToolDrag::PointerHeight() {
  return static_cast<float>(mv::Camera::main().windowHeight()) - mv::Input::mousePosition().y;
}

void HER_InjectionToolDrag::CanMove() {
  SetIdlePulse(true);
  canMove = true;
}

void HER_InjectionToolDrag::EnableTween() { SetIdlePulse(true); }

void HER_InjectionToolDrag::ObjectBeginDrag() {
  if (!canMove) return;
  isBegin = true;
  FollowPointer(0);
  stationaryGO->SetActive(false);
  moveableGO->SetActive(true);
  _boxCollider2D->SetEnabled(true);
  SetIdlePulse(false);
  hint->SetActive(true);
  transform().SetLocalScale({0.8f, 0.8f, 0.8f});
}

void HER_InjectionToolDrag::ObjectDrag() {
  // isBegin must come from a fresh ObjectBeginDrag. MoveBackE clears it, so a finger still
  // dragging from the last injection does not pick the syringe up again when canMove returns.
  if (canMove) {
    if (isBegin) FollowPointer(kAboveFinger);
    return;
  }
  if (!canInject) return;
  currentY = PointerHeight();
  currentTime = static_cast<float>(mv::Time::time());
  // previousY moves on only after a counted step, so it holds the highest point reached since the
  // press. With a step at 400, dropping to 380 and climbing to 395 adds nothing; 401 counts again.
  if (!(currentY > previousY)) return;
  timeDifference = currentTime - previousTime;
  // A quick step is only logged; it still counts in full.
  if (timeDifference < 0.015f) mv::Log::Info("SLOW DOWN");
  fillAmountSyrum += 0.01f;
  // The injury fades at the rate the gauge fills. From an alpha of 1, about 0.3 is left when the
  // gauge passes 0.7, and the finishing branch below clears that remainder.
  const float alpha = imgOfother->color.a - 0.01f;
  imgOfother->color = mv::Color{1, 1, 1, alpha};
  mv::Vec3 h = injectionHandle->transform.localPosition();
  injectionHandle->transform.SetLocalPosition({h.x, h.y - 1, h.z});
  imgOfSyrum->SetFillAmount(fillAmountSyrum);
  if (fillAmountSyrum > 0.7f) {
    canInject = false;
    imgOfother->color = mv::Color{1, 1, 1, 0};
    mv::SendMessage(imgOfother->gameObject(), "EnableParticle");
    StartCoroutine("MoveBackE");
  }
  previousY = currentY;
  previousTime = currentTime;
}

void HER_InjectionToolDrag::ObjectPointerDown() {
  // Each press during the injection sets a new baseline, so the player can lift the finger, start
  // lower and swipe up again without first having to reach the old height.
  if (!isCollided || !canInject) return;
  previousY = PointerHeight();
  previousTime = static_cast<float>(mv::Time::time());
}

void HER_InjectionToolDrag::ObjectPointerUp() {
  // After contact canMove is off, so letting go leaves the syringe in the injury.
  if (!canMove) return;
  gameObject().SetParent(stationaryParent.operator->());
  mv::Tween::MoveLocal(&gameObject(), stationartyPos, 0.3).Ease(mv::Ease::Linear);
  moveableGO->SetActive(false);
  stationaryGO->SetActive(true);
  _boxCollider2D->SetEnabled(false);
  SetIdlePulse(true);
  hint->SetActive(false);
}

void HER_InjectionToolDrag::OnTriggerEnter2D(mv::BoxCollider2D& other) {
  mv::GameObject& injury = other.gameObject();
  if (!injury.CompareTag(kInjuryTag)) return;
  hint->SetActive(false);
  imgOfother = injury.GetComponent<mv::Image>();
  // The parent changes before the move starts because MoveLocal's target is local: (-87, 98) is an
  // offset from the injury, not from the tray.
  gameObject().SetParent(&injury);
  _boxCollider2D->SetEnabled(false);
  canMove = false;
  mv::Tween::MoveLocal(&gameObject(), {-87, 98, 0}, 0.5).Ease(mv::Ease::Linear);
  mv::Tween::RotateLocal(&gameObject(), 221.f, 0.5).Ease(mv::Ease::Linear);
  ++count;
  _soundController->PlayCollisionSound();
  isCollided = true;
  StartCoroutine("PopE");
}

// Two scale tweens give the pop. The waits of 0.13 s are slightly shorter than the 0.15 s tweens,
// and canInject opens after 0.26 s in all.
mv::Routine HER_InjectionToolDrag::PopE() {
  mv::Tween::Scale(&gameObject(), {1.1f, 1.1f, 1.1f}, 0.15).Ease(mv::Ease::Linear);
  co_await mv::Wait(0.13);
  mv::Tween::Scale(&gameObject(), {0.8f, 0.8f, 0.8f}, 0.15).Ease(mv::Ease::Linear);
  co_await mv::Wait(0.13);
  canInject = true;
}

mv::Routine HER_InjectionToolDrag::MoveBackE() {
  canMove = false;
  moveableGO->SetActive(false);
  stationaryGO->SetActive(true);
  gameObject().SetParent(stationaryParent.operator->());
  mv::Tween::RotateLocal(&gameObject(), 0.f, 0.5).Ease(mv::Ease::OutExpo);
  mv::Tween::MoveLocal(&gameObject(), stationartyPos, 0.3).Ease(mv::Ease::Linear);
  // One second outlasts both the 0.3 s move and the 0.5 s turn, so the syringe is at rest before
  // it can be grabbed again.
  co_await mv::Wait(1.0);
  _boxCollider2D->SetEnabled(false);
  isCollided = false;
  SetIdlePulse(false);
  canMove = false;
  // count went up on contact, so 1 and 2 lead to a reset and 3 ends the step. The reset must
  // restore the plunger, gauge and flags together, or the next dose would start partly given.
  if (count < 3) {
    canInject = false;
    isBegin = false;
    injectionHandle->transform.SetLocalPosition(handlePos);
    SetIdlePulse(true);
    _boxCollider2D->SetEnabled(true);
    fillAmountSyrum = 0;
    imgOfSyrum->SetFillAmount(0);
    canMove = true;
  } else {
    mv::SendMessage(*manager, "InjectionDone");
  }
}

}  // namespace medivane
