#pragma once
// The heart-block popup's dropper: dropped on a clot of the close-up
// (tagged "DropperColliderTag") it settles above it, and a press on it
// squeezes out a drop that grows at its tip, falls onto the clot and fades
// while the clot dissolves (0.61 s); then the dropper goes home and can be
// dragged to the second clot. After the second the close-up closes half a
// second later (PopupBack of the artery chooser). Each clot takes the
// dropper once.
//
// Its moving tool's children: the squeezed dropper picture (first, its
// image off) and the drop (second, at scale 0 at the tip, (-54, -74)). The
// press and release are bound to pointer down and up on the moving tool,
// which is tagged "MoveToolTag" only while the dropper sits on a clot
// waiting for its press.
#include <vector>

#include "engine/ui/image.h"
#include "game/heartblock/hb_drag_tool.h"

namespace medivane {

class HB_Artery;

class HB_Dropper : public HB_DragTool {
  MV_SCRIPT(HB_Dropper)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HB_Dropper>& m);

  // ---- scene data ----
  std::vector<mv::Ref<mv::GameObject>> dropper_hints;  // its two hint objects

  // ---- set by code ----
  mv::Ref<mv::GameObject> dropper_pressed;  // at start: the moving tool's first child
  mv::Ref<mv::GameObject> drop;             // at start: the moving tool's second child
  int collision_no = 0;                     // clots treated
  mv::Ref<mv::Image> this_collider;         // the clot being treated
  mv::Ref<HB_Artery> _artery;               // at start

  void Start() override;
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;

  void DropperPress();
  void DropperUnpress();
  mv::Routine DropperAnimation();
  void DropperBack();

  static constexpr int kClots = 2;
  // Where the dropper sits on its clot (local to the clot).
  static constexpr mv::Vec3 kOnClot{60, 150, 0};
  // The drop's resting place at the tip and how far it falls (local y).
  static constexpr mv::Vec3 kDropRest{-54, -74, 0};
  static constexpr float kDropFallY = -150;

 protected:
  std::vector<mv::Ref<mv::GameObject>>& OwnHints() override { return dropper_hints; }
};

}  // namespace medivane
