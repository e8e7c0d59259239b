#include "game/valve/valve_tweezer.h"

#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void VALVE_Tweezer::RegisterMethods(mv::MethodTableBuilder<VALVE_Tweezer>& m) {
  AddDragOperations(m);
  m.Add("MoveOutTray", &VALVE_Tweezer::MoveOutTray);
}

bool VALVE_Tweezer::holding() const { return gameObject().CompareTag(tags::kRespawn); }

void VALVE_Tweezer::BeginDrag() {
  // Holding the valve, they are carried on as they are (Drag still follows).
  if (holding()) return;
  VALVE_DragTool::BeginDrag();
}

void VALVE_Tweezer::Drag() {
  carried_ = FollowsPointer();
  VALVE_DragTool::Drag();
}

void VALVE_Tweezer::EndDrag() {
  carried_ = false;
  if (holding()) {
    mv::Tween::MoveLocal(&gameObject(), kParked, 0.25).Ease(mv::Ease::OutExpo);
    return;
  }
  VALVE_DragTool::EndDrag();
}

void VALVE_Tweezer::OnTriggerEnter2D(mv::BoxCollider2D& other) {
  // The side tray takes the tweezers by name (it is out of their reach until it slides in).
  if (other.gameObject().name == kSideTrayName) {
    if (carried_ && usable() && gameObject().name == OwnName()) IntoTray(other.gameObject());
    return;
  }
  VALVE_DragTool::OnTriggerEnter2D(other);
}

void VALVE_Tweezer::OnTriggerStay2D(mv::BoxCollider2D& other) {
  // Picked up again while lying over the tray: the tray takes them as they move.
  if (other.gameObject().name == kSideTrayName) {
    OnTriggerEnter2D(other);
    return;
  }
  VALVE_DragTool::OnTriggerStay2D(other);
}

void VALVE_Tweezer::OnDrop(mv::GameObject& liftPoint) {
  mv::GameObject& self = gameObject();
  self.tag = tags::kRespawn;
  SwitchCollider(liftPoint, false);
  tray_img->sprite = tweezerLoc;
  // The cut valve leaves the heart with the tweezers.
  ShowImage(liftPoint.parent(), false);
  if (auto* in = sideTray->GetComponent<mv::PositionTween>()) in->SetEnabled(true);
  tweezer_Collider = &liftPoint;
  ShowImage(emptyValve.get(), true);
  HideToolHint();
  _sc->PlayTweezerPick();
}

void VALVE_Tweezer::IntoTray(mv::GameObject& tray) {
  mv::GameObject& self = gameObject();
  self.tag = tags::kUntagged;
  _sc->PlayMetalSound();
  SwitchCollider(self, false);
  self.SetParent(&tray, true);
  ShowImage(sideTray->child(0), false);
  SnapTo(kInTray, kInTrayAngle);
  StartCoroutine("MoveOutTray");
  _sc->PlayMetalSound();
}

mv::Routine VALVE_Tweezer::MoveOutTray() {
  co_await mv::Wait(0.8);
  if (auto* in = sideTray->GetComponent<mv::PositionTween>()) in->PlayReverse();
  EnableNext(4);
}

}  // namespace medivane
