/*
 * Lets the rib piece be dragged and settles it on one of two places, the hand tray or the chest.
 * BeginDrag saves the pose that EndDrag restores, so the two belong together. A trigger touch
 * during the drag ends it: OnTray or OnBack untags the piece, makes it a child of the place,
 * tweens it into position, sends the tray away and starts NextTool. From then on the drag methods
 * and triggers do nothing until other code tags the piece again.
 */
#include "game/surgery/hs_skeleton.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/camera.h"
#include "engine/input/input.h"
#include "engine/script/arg.h"
#include "engine/tween/tween.h"
#include "game/surgery/hs_handtray.h"
#include "game/surgery/hs_tools.h"
#include "game/tools/drag_tool.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void HS_Skeleton::RegisterMethods(mv::MethodTableBuilder<HS_Skeleton>& m) {
  m.Add("BeginDrag", &HS_Skeleton::BeginDrag);
  m.Add("Drag", &HS_Skeleton::Drag);
  m.Add("EndDrag", &HS_Skeleton::EndDrag);
  m.Add("NextTool", &HS_Skeleton::NextTool);
  m.Add("HideSkeletonOnTray", &HS_Skeleton::HideSkeletonOnTray);
}

void HS_Skeleton::Start() {
  _tray = mv::FindObjectOfType<HS_Handtray>();
  _manager = mv::FindObjectOfType<HS_Tools>();
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
  if (!_manager) mv::Log::Error("HS_Skeleton on '" + gameObject().name + "': the scene has no HS_Tools");
}

bool HS_Skeleton::usable() const { return !gameObject().CompareTag(tags::kUntagged); }

void HS_Skeleton::TurnTo(float degrees, double seconds) {
  // The target angle is taken relative to the current one, for the short way round: from 0 to 295
  // degrees that is 65 backwards, not 295 forwards.
  mv::GameObject& self = gameObject();
  mv::Tween::RotateLocal(&self, DragTool::NearestTurn(self.transform.localRotation(), degrees), seconds)
      .Ease(mv::Ease::OutExpo);
}

void HS_Skeleton::BeginDrag() {
  if (!usable()) return;
  // The pose is saved before TurnTo starts, since the turn to upright changes the very angle
  // EndDrag has to restore.
  returnPosition = transform().localPosition();
  returnRotation = transform().localRotation();
  mv::Log::Info("Rotation " + std::to_string(returnRotation));
  TurnTo(0, 0.25);
  canMove = true;
}

void HS_Skeleton::Drag() {
  // canMove starts false and is set by BeginDrag, so a Drag that comes without one moves nothing.
  if (!usable() || !canMove) return;
  mv::Vec3 screen = mv::Input::mousePosition();
  screen.z = DragTool::kPointerDepth;
  transform().SetPosition(mv::Camera::main().ScreenToWorldPoint(screen));
}

void HS_Skeleton::EndDrag() {
  // After a drop the piece is already "Untagged", so letting go does not pull it away from the
  // place it is settling on.
  if (!usable()) return;
  TurnTo(returnRotation, 0.25);
  mv::Tween::MoveLocal(&gameObject(), returnPosition, 0.25).Ease(mv::Ease::OutExpo);
}

void HS_Skeleton::OnTriggerEnter2D(mv::BoxCollider2D& other) {
  // Only a piece that may be dragged is taken (it is "Untagged" while the
  // pliers work and once it lies in a place).
  if (!usable()) return;
  if (other.gameObject().name == kTrayName)
    OnTray(other.gameObject());
  else if (other.gameObject().name == kBackName)
    OnBack(other.gameObject());
}

// A touch that began while the piece was "Untagged" is ignored on entry; repeating the check lets
// it count once the piece is usable. The first take untags the piece, so further calls do nothing.
void HS_Skeleton::OnTriggerStay2D(mv::BoxCollider2D& other) { OnTriggerEnter2D(other); }

void HS_Skeleton::OnTray(mv::GameObject& tray) {
  mv::Log::Info("Skeleton Hand Tray Collision");
  mv::GameObject& self = gameObject();
  self.tag = tags::kUntagged;
  if (auto* own = self.GetComponent<mv::BoxCollider2D>()) own->SetEnabled(false);
  // The position and angle tweened to below are local to the tray, so the parent is set first.
  self.SetParent(&tray, true);
  mv::Tween::Scale(&self, {kOnTrayScale, kOnTrayScale, kOnTrayScale}, kSettleSeconds).Ease(mv::Ease::OutExpo);
  mv::Tween::MoveLocal(&self, kOnTray, kSettleSeconds).Ease(mv::Ease::OutExpo);
  TurnTo(kOnTrayAngle, kSettleSeconds);
  // Remembered for OnBack, which is handed the place on the chest and has no other way to reach
  // the tray.
  _tray = tray.GetComponent<HS_Handtray>();
  _tray->StartCoroutine("TrayBack", {mv::Arg(0.7f)});
  // Runs well after NextTool's 0.8 s wait has ended and the next slot has been enabled.
  Invoke("HideSkeletonOnTray", 5.0);
  plier_colliders->SetActive(false);
  _sc->PlayMetalSound();
  StartCoroutine("NextTool", {mv::Arg(NextSlot(0))});
}

void HS_Skeleton::OnBack(mv::GameObject& place) {
  mv::Log::Info("Skeleton Back Collision");
  mv::GameObject& self = gameObject();
  self.tag = tags::kUntagged;
  // The place is switched off as well as the piece; OnTray leaves the tray's own collider on.
  if (auto* coll = place.GetComponent<mv::BoxCollider2D>()) coll->SetEnabled(false);
  if (auto* own = self.GetComponent<mv::BoxCollider2D>()) own->SetEnabled(false);
  self.SetParent(&place, true);
  // Undoes the shrinking to 0.75 done on the tray.
  mv::Tween::Scale(&self, {1, 1, 1}, kSettleSeconds).Ease(mv::Ease::OutExpo);
  mv::Tween::MoveLocal(&self, kBackAt, kSettleSeconds).Ease(mv::Ease::OutExpo);
  TurnTo(0, kSettleSeconds);
  _tray->StartCoroutine("TrayBack", {mv::Arg(0.5f)});
  StartCoroutine("NextTool", {mv::Arg(kSlotAfterBack)});
  plier_colliders->SetActive(true);
}

// The 0.8 s delay outlasts the 0.6 s settling, so the piece is at rest before the next slot is
// enabled.
mv::Routine HS_Skeleton::NextTool(int slot) {
  co_await mv::Wait(kNextToolDelay);
  _manager->EnableTool(slot);
}

void HS_Skeleton::HideSkeletonOnTray() { gameObject().SetActive(false); }

}  // namespace medivane
