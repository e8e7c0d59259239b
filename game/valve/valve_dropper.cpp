/*
 * Carries the dropper to the valve, lets one press release a drop, then sends the tool home and
 * closes the popup. The tag governs dragging, while isReady and isPressed admit just one press
 * after the drop on the valve. HideDrop and DropprMoveBack then finish the job in turn.
 */
#include "game/valve/valve_dropper.h"

#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void VALVE_Dropper::RegisterMethods(mv::MethodTableBuilder<VALVE_Dropper>& m) {
  AddDragOperations(m);
  m.Add("PointerDown", &VALVE_Dropper::PointerDown);
  m.Add("HideDrop", &VALVE_Dropper::HideDrop);
  m.Add("DropprMoveBack", &VALVE_Dropper::DropprMoveBack);
}

void VALVE_Dropper::SetHolderPulse(bool on) {
  if (auto* pulse = bottom_tray->GetComponent<mv::ScaleTween>()) pulse->SetEnabled(on);
}

void VALVE_Dropper::BeginDrag() {
  // A return still running from a missed drop would pull against the pointer, so it ends before
  // the new drag.
  if (usable() && missReturn_.active()) missReturn_.Cancel();
  VALVE_DragTool::BeginDrag();
  // The pulse is the holder's, not the dropper's.
  if (usable()) SetHolderPulse(false);
}

void VALVE_Dropper::ShowHeldPicture() {
  tray_img->SetEnabled(true);
  bottom_tray->GetComponent<mv::Image>()->sprite = dropperTrayImgLoc1;
}

void VALVE_Dropper::EndDrag() {
  // Read before the base call: OnDrop has untagged a dropper that reached the valve, and only a
  // missed one is sent back here.
  const bool missed = usable();
  VALVE_DragTool::EndDrag();
  if (!missed) return;
  // Unlike the other valve tools, a missed dropper goes back at an even pace.
  missReturn_ = mv::Tween::MoveLocal(&gameObject(), returnPosition, 0.25).Ease(mv::Ease::Linear);
}

void VALVE_Dropper::ChangeImages() {
  bottom_tray->GetComponent<mv::Image>()->sprite = dropperTrayImgLoc2;
  SetHolderPulse(true);
  _manager->DisbaleHint(0);
}

void VALVE_Dropper::OnDrop(mv::GameObject& target) {
  mv::GameObject& self = gameObject();
  isReady = true;
  SwitchCollider(self, false);
  self.tag = tags::kUntagged;
  // From upright, 286 degrees is a turn of 74 the other way (360 - 286).
  SnapTo(kOnValve, kOnValveAngle);
  self.SetParent(&target, true);
  HideToolHint();
}

void VALVE_Dropper::PointerDown(mv::GameObject* image) {
  if (!isReady || isPressed) return;
  if (!image) {
    mv::Log::Error("VALVE_Dropper.PointerDown: no drop was given");
    return;
  }
  isPressed = true;
  mv::GameObject* fall = image->child(0);
  ShowImage(fall, true);
  if (auto* down = fall ? fall->GetComponent<mv::PositionTween>() : nullptr) down->SetEnabled(true);
  StartCoroutine("HideDrop", {mv::Arg(image)});
}

mv::Routine VALVE_Dropper::HideDrop(mv::GameObject* image) {
  mv::Ref<mv::GameObject> drop = image;
  co_await mv::Wait(0.8);
  ShowImage(drop->child(0), false);
  TiltLocal(0, kSnapSeconds, mv::Ease::Linear);
  StartCoroutine("DropprMoveBack");
}

mv::Routine VALVE_Dropper::DropprMoveBack() {
  _sc->particlesEffect();
  co_await mv::Wait(0.5);
  MoveBackIntoSlot(false, 0.25, mv::Ease::OutExpo);
  // The move takes 0.25 s, so the popup closes just after it ends, about 1.56 s after the press
  // (0.8 + 0.5 + 0.26).
  co_await mv::Wait(0.26);
  _manager->ChangeScene();
}

}  // namespace medivane
