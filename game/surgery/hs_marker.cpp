/*
 * Grows the incision line from downward drags, with the moving tool's tag as the gate. OnDrop
 * seats the marker and sets the tag that lets Marker_Drag count. The event that fills the line
 * clears the tag and starts MarkerMoveBack, which brings in slot 2.
 */
#include "game/surgery/hs_marker.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void HS_Marker::RegisterMethods(mv::MethodTableBuilder<HS_Marker>& m) {
  AddDragOperations(m);
  m.Add("Marker_Drag", &HS_Marker::Marker_Drag);
  m.Add("MarkerMoveBack", &HS_Marker::MarkerMoveBack);
}

void HS_Marker::OnDrop(mv::GameObject& target) {
  mv::Log::Info("Marker Collision!");
  HideToolHint();
  TakeOnto(target);
  mv::Tween::MoveLocal(&gameObject(), kSnap, 0.1).Ease(mv::Ease::OutExpo);
  mv::Tween::Rotate(&gameObject(), kSnapAngle, 0.1).Ease(mv::Ease::OutExpo);
  moving_tool->tag = tags::kMoveTool;
  marker_collder = &target;
  _sc->PlayCollisionSound();
}

void HS_Marker::Marker_Drag() {
  const mv::Vec3 pointer = mv::Input::mousePosition();
  // Lower on the screen is a larger pixel y.
  if (!moving_tool->CompareTag(tags::kUntagged) && pointer.y > LastPosition.y && markerline_img->fillAmount() < 1) {
    const mv::Vec3 at = transform().localPosition();
    transform().SetLocalPosition({at.x, at.y - kStep, 0});
    // From an empty line, 143 counted events fill it (143 x 0.007 = 1.001) and carry the marker
    // about 500 units down.
    markerline_img->SetFillAmount(markerline_img->fillAmount() + kFillStep);
    if (markerline_img->fillAmount() >= 1) {
      moving_tool->tag = tags::kUntagged;
      StartCoroutine("MarkerMoveBack");
      PopOnManager();
      Finish(marker_collder.get(), 0, -250);
    }
  }
  // Stored for uncounted events too, so after an upward move the next downward one counts at once.
  LastPosition = {pointer.x, pointer.y};
}

mv::Routine HS_Marker::MarkerMoveBack() {
  co_await mv::Wait(1.0);
  MoveBackIntoSlot(true, 0.25);
  Invoke("ChangeImages", 0.25);
  SlideOut(0.26, 0.25);
  EnableNext(2);
}

}  // namespace medivane
