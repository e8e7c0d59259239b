#include "game/tools/drag_tool.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/camera.h"
#include "engine/input/input.h"

namespace medivane {

void DragTool::Start() {
  mv::GameObject& self = gameObject();
  tray_img = self.GetComponent<mv::Image>();
  moving_tool = self.child(0);
  bottom_tray = self.parent();
  idle_pulse = self.GetComponent<mv::ScaleTween>();
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
  // A tool class that forgot to register its pointer operations would never
  // hear the events the scene binds to them.
  for (const char* op : {"BeginDrag", "Drag", "EndDrag", "ChangeImages"})
    if (!HasMethod(op))
      mv::Log::Error(std::string(TypeName()) + " on '" + self.name + "' does not register " + op +
                     " (AddDragOperations in its RegisterMethods)");
}

bool DragTool::usable() const { return !gameObject().CompareTag(tags::kUntagged); }

bool DragTool::FollowsPointer() const { return usable() && (!protocol_.followsOnlyOnceMovable || canMove); }

void DragTool::ShowHeldPicture() {
  tray_img->SetEnabled(false);
  moving_tool->SetActive(true);
}

void DragTool::ChangeImages() {
  tray_img->SetEnabled(true);
  moving_tool->SetActive(false);
}

void DragTool::SetIdlePulse(bool on) {
  if (idle_pulse) idle_pulse->SetEnabled(on);
}

void DragTool::BeginDrag() {
  if (!usable()) return;
  // Picked up again while a missed drop was still on its way back: the hand
  // has it now, so the way back and the late picture swap are called off.
  if (missReturn_.active()) missReturn_.Cancel();
  CancelInvoke("ChangeImages");
  held_ = true;
  if (!protocol_.resetsScaleOnPickUp) {
    // Family A.
    ShowHeldPicture();
    canMove = true;
    SetIdlePulse(false);
    ShowToolHint();
  } else {
    // Family B: no canMove flag.
    SetIdlePulse(false);
    ShowToolHint();
    transform().SetLocalScale(PickUpScale());
    ShowHeldPicture();
  }
  OnPickedUp();
}

void DragTool::Drag() {
  if (!FollowsPointer()) return;
  FollowPointer();
}

void DragTool::FollowPointer() {
  mv::Vec3 screen = mv::Input::mousePosition();
  screen.z = kPointerDepth;
  transform().SetPosition(mv::Camera::main().ScreenToWorldPoint(screen));
}

void DragTool::EndDrag() {
  held_ = false;
  // Taken during the drag: the tag is "Untagged" and the release changes nothing.
  if (!usable()) return;
  if (!protocol_.resetsScaleOnPickUp) {
    // Family A.
    ReturnAfterMiss();
    SetIdlePulse(true);
    HideToolHint();
  } else {
    // Family B.
    SetIdlePulse(true);
    HideToolHint();
    ReturnAfterMiss();
  }
  OnLetGo();
}

void DragTool::ReturnAfterMiss() {
  missReturn_ = mv::Tween::MoveLocal(&gameObject(), returnPosition, protocol_.missReturnSeconds).Ease(mv::Ease::OutExpo);
  Invoke("ChangeImages", protocol_.changeImagesDelay);
}

void DragTool::OnTriggerEnter2D(mv::BoxCollider2D& other) { TryTake(other); }
void DragTool::OnTriggerStay2D(mv::BoxCollider2D& other) { TryTake(other); }

void DragTool::TryTake(mv::BoxCollider2D& other) {
  // Only a held tool is taken; the tag check keeps a used tool from being
  // taken twice (its collider is off by then anyway).
  if (!held_ || !usable()) return;
  const std::string_view target = TargetName();
  if (target.empty() || other.gameObject().name != target) return;
  held_ = false;
  OnDrop(other.gameObject());
}

void DragTool::OnDrop(mv::GameObject& target) {
  TakeOnto(target);
  Snap(target);
  HideToolHint();
  Treat(target);
}

void DragTool::TakeOnto(mv::GameObject& target) {
  mv::GameObject& self = gameObject();
  self.tag = tags::kUntagged;
  self.SetParent(&target, true);
  if (auto* own = self.GetComponent<mv::BoxCollider2D>()) own->SetEnabled(false);
  takenOn_ = &target;
}

void DragTool::MoveBackIntoSlot(bool rotateBack, double seconds, mv::Ease ease) {
  mv::GameObject& self = gameObject();
  self.SetParent(bottom_tray.operator->(), true);
  mv::Tween::MoveLocal(&self, returnPosition, seconds).Ease(ease);
  if (rotateBack) mv::Tween::RotateLocal(&self, 0.f, seconds).Ease(ease);
}

void DragTool::TiltLocal(float degrees, double seconds, mv::Ease ease) {
  mv::GameObject& self = gameObject();
  mv::Tween::RotateLocal(&self, NearestTurn(self.transform.localRotation(), degrees), seconds).Ease(ease);
}

float DragTool::NearestTurn(float from, float target) {
  float d = std::fmod(target - from, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d < -180.f) d += 360.f;
  return from + d;
}

}  // namespace medivane
