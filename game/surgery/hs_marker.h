#pragma once
// The surgery's marker (slot 1): it draws the incision line. Dropped on the
// top of the incision (the collider "MarkerCollider") it snaps on, tilted,
// with its tip at the line's start, and the placed marker is then dragged
// downwards (the scene binds drag events on the moving tool to
// "Marker_Drag"). Each drag event that goes down the screen moves the marker
// 3.5 units down and fills the line (filled from the top) by 0.007; upward
// and sideways motion does nothing. Once the line is whole the marker pops,
// the finish particles play at the line's end and the marker goes back and
// out of its slot; the knife (slot 2) comes in.
#include <limits>
#include <string_view>

#include "engine/ui/image.h"
#include "game/surgery/hs_drag_tool.h"

namespace medivane {

class HS_Marker : public HS_DragTool {
  MV_SCRIPT(HS_Marker)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_Marker>& m);

  // ---- scene data ----
  mv::Ref<mv::Image> markerline_img;  // the incision line: a vertically filled image
  mv::Ref<mv::GameObject> hint;

  // ---- set by code ----
  mv::Ref<mv::GameObject> marker_collder;  // on drop
  // The pointer of the previous drag event, in window pixels (y grows down
  // the screen). It starts at the bottom of any screen, so the first event of
  // a stroke only tells where the stroke begins.
  mv::Vec2 LastPosition{0, std::numeric_limits<float>::max()};

  // A drag event on the placed marker.
  void Marker_Drag();
  // Return step.
  mv::Routine MarkerMoveBack();

  static constexpr const char* kTarget = "MarkerCollider";
  static int NextSlot(int /*gameplay*/) { return 2; }
  static constexpr mv::Vec3 kSnap{60, -92, 0};
  static constexpr float kSnapAngle = 30;
  static constexpr float kStep = 3.5f;        // down per counted event
  static constexpr float kFillStep = 0.007f;  // line per counted event

 protected:
  std::string_view TargetName() const override { return kTarget; }
  void OnDrop(mv::GameObject& target) override;
  void ShowToolHint() override { hint->SetActive(true); }
  void HideToolHint() override { hint->SetActive(false); }
};

}  // namespace medivane
