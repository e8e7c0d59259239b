/*
 * Shared press, drag and release handling for the tools of this popup. A press marks the start and
 * shows the held look, drags follow the pointer, and a release sends the tool back to
 * stationartyPos. canMove gates all three, so a subclass that clears it on reaching a target takes
 * over the tool's position and pictures.
 */
#include "game/heartrepair/her_grab_tool.h"

#include "engine/core/engine.h"
#include "engine/input/camera.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"

namespace medivane {

void HER_GrabTool::Start() {
  mv::GameObject& self = gameObject();
  _soundController = SoundController::_sc ? SoundController::_sc
                                          : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
  imgOfThis = self.GetComponent<mv::Image>();
  _boxCollider2D = self.GetComponent<mv::BoxCollider2D>();
  _tweenScale = self.GetComponent<mv::ScaleTween>();
}

void HER_GrabTool::SetIdlePulse(bool on) {
  // A tool without a ScaleTween simply has no pulse.
  if (_tweenScale) _tweenScale->SetEnabled(on);
}

void HER_GrabTool::FollowPointer() {
  mv::Vec3 screen = mv::Input::mousePosition();
  // The pointer gives only a screen point; z has to hold the depth at which the camera turns it
  // into a world position.
  screen.z = kPointerDepth;
  transform().SetPosition(mv::Camera::main().ScreenToWorldPoint(screen));
}

void HER_GrabTool::ShowHeld(bool held) {
  if (!twoPictures_) return;
  stationaryGO->SetActive(!held);
  moveableGO->SetActive(held);
}

void HER_GrabTool::ObjectPointerDown() {
  if (!canMove) return;
  isBegin = true;
  // The pulse has to stop first, or it would work against the tween that brings the scale back to
  // 1.
  SetIdlePulse(false);
  hintParent->SetActive(true);
  mv::Tween::Scale(&gameObject(), mv::Vec3::One(), kGrabSeconds).Ease(mv::Ease::Linear);
  ShowHeld(true);
}

void HER_GrabTool::ObjectDrag() {
  // isBegin keeps drags out until a press has been accepted, for instance when canMove is set
  // while a finger is already down.
  if (!canMove || !isBegin) return;
  FollowPointer();
}

void HER_GrabTool::ObjectPointerUp() {
  // A tool placed on its target has canMove clear, so lifting the finger does not pull it off
  // again.
  if (!canMove) return;
  hintParent->SetActive(false);
  mv::Tween::Scale(&gameObject(), mv::Vec3::One(), kGrabSeconds).Ease(mv::Ease::Linear);
  SetIdlePulse(true);
  mv::Tween::MoveLocal(&gameObject(), stationartyPos, kGrabSeconds).Ease(mv::Ease::Linear);
  ShowHeld(false);
}

void HER_GrabTool::NextPipe() {
  SetIdlePulse(true);
  canMove = true;
}

}  // namespace medivane
