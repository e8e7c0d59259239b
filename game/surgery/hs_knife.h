#pragma once
// The surgery's knife (slot 2): it cuts along the incision line. Dropped on
// the top of the incision (the collider "KnifeCollider") it snaps on with its
// blade at the line's start, the cut and the blood along it show (empty),
// and the placed knife is then dragged downwards (the scene binds drag
// events on the moving tool to "KnifeDrag"). Each drag event that goes down
// the screen moves the knife 3.5 units down and fills the blood by 0.0061
// and the cut by 0.0055; upward and sideways motion does nothing. Two such
// events less than 0.005 s apart (a stroke faster than the game's frames)
// raise the slow-down warning, and the knife takes no stroke for 2 s. Once
// the blood is whole the knife pops, the finish particles play at the cut's
// end and the knife goes back and out of its slot; the tissue (slot 3) comes
// in.
#include <limits>
#include <string_view>

#include "engine/ui/image.h"
#include "game/surgery/hs_drag_tool.h"
#include "game/tools/sp_slowdown.h"

namespace medivane {

class HS_Knife : public HS_DragTool {
  MV_SCRIPT(HS_Knife)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_Knife>& m);

  // ---- scene data ----
  mv::Ref<mv::Image> blood_image;  // the blood along the cut: vertically filled, off until the drop
  mv::Ref<mv::Image> cut_image;    // the cut itself: vertically filled, off until the drop
  mv::Ref<mv::GameObject> hint;

  // ---- set by code ----
  mv::Ref<mv::GameObject> knife_collider;  // on drop
  mv::Ref<SP_Slowdown> _slowdown;          // at start
  float previousTime = 0;
  float currentTime = 0;
  // The pointer of the previous drag event, in window pixels (y grows down
  // the screen); it starts at the bottom of any screen (see HS_Marker).
  mv::Vec2 LastPosition{0, std::numeric_limits<float>::max()};

  void Start() override;

  // A drag event on the placed knife.
  void KnifeDrag();
  // Called by name 2 s after a slow-down: the knife takes strokes again.
  void EnableKnife();
  // Return step.
  mv::Routine KnifeMoveBack();

  static constexpr const char* kTarget = "KnifeCollider";
  static int NextSlot(int /*gameplay*/) { return 3; }
  static constexpr mv::Vec3 kSnap{44, -30, 0};
  static constexpr float kStep = 3.5f;
  static constexpr float kBloodStep = 0.0061f;
  static constexpr float kCutStep = 0.0055f;
  static constexpr float kTooFast = 0.005f;  // drag events closer than this warn
  static constexpr double kLockSeconds = 2.0;

 protected:
  std::string_view TargetName() const override { return kTarget; }
  void OnDrop(mv::GameObject& target) override;
  void ShowToolHint() override { hint->SetActive(true); }
  void HideToolHint() override { hint->SetActive(false); }
};

}  // namespace medivane
