#include "game/surgery/hs_sew.h"

#include "engine/input/camera.h"
#include "engine/input/input.h"

namespace medivane {

void HS_Sew::RegisterMethods(mv::MethodTableBuilder<HS_Sew>& m) { AddDragOperations(m); }

void HS_Sew::ShowHints(bool on) {
  for (const mv::Ref<mv::GameObject>& hint : TurnHints())
    if (hint) hint->SetActive(on);
}

void HS_Sew::BeginDrag() {
  if (!usable()) return;
  // Picked up again while the needle was still flying back: the hand has it.
  if (needleBack_.active()) needleBack_.Cancel();
  CancelInvoke("ChangeImages");
  SetIdlePulse(false);
  moving_tool->SetActive(true);
  ShowHints(true);
}

void HS_Sew::Drag() {
  if (!usable()) return;
  mv::Vec3 screen = mv::Input::mousePosition();
  screen.z = kPointerDepth;
  moving_tool->transform.SetPosition(mv::Camera::main().ScreenToWorldPoint(screen));
}

void HS_Sew::EndDrag() {
  // Sewing already (the first stitch untagged the tool): the release is the needle's.
  if (!usable()) return;
  SetIdlePulse(true);
  needleBack_ = mv::Tween::MoveLocal(moving_tool.get(), returnPosition, 0.25).Ease(mv::Ease::OutExpo);
  Invoke("ChangeImages", 0.21);
  ShowHints(false);
}

}  // namespace medivane
