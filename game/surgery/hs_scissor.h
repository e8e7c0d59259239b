#pragma once
// The vessel scissors of the heart repair and the transplant (slot 7). Four
// vessel targets on the heart, each a trigger tagged "ScissorColliderTag"
// whose first child is the cut mark (its image off until cut) and whose
// second child is its hint ring. The scissors snap onto a vessel, snip for
// 0.8 s and may be dragged on to the next vessel without going back; the
// fourth cut stops the heart where its beat was, hangs the cut vessels on
// the heart's place in the chest and sends the scissors home, and the tongs
// (slot 8) come in.
//
//   enabled -> held -> cutting (0.5 s wait, 0.8 s snipping) -> free to drag on
//   -> ... fourth cut -> back into the slot -> slid out, slot 8
#include <string_view>
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween_component.h"
#include "game/surgery/heart_animation.h"
#include "game/surgery/hs_drag_tool.h"

namespace medivane {

class HS_Scissor : public HS_DragTool {
  MV_SCRIPT(HS_Scissor)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_Scissor>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> scissor1;                   // the blades of the moving picture,
  mv::Ref<mv::GameObject> scissor2;                   // each turning about the joint
  mv::Ref<mv::GameObject> heartParent;                // takes the cut vessels after the fourth cut
  std::vector<mv::Ref<mv::GameObject>> scissor_hints; // shown while the scissors are held

  // ---- set by code ----
  int cut = 0;                                // vessels cut
  mv::Ref<mv::RotationTween> tween1, tween2;  // the snipping, for one cut
  mv::Ref<mv::GameObject> sCollider_parent;   // the vessels' group, after the fourth cut
  mv::Ref<Heart_Animation> _heart;            // found at start

  void Start() override;

  // A vessel takes the scissors (by the tag of its collider).
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;
  void OnTriggerStay2D(mv::BoxCollider2D& other) override;

  mv::Routine ScissorAnimation(mv::Ref<mv::GameObject> target);
  mv::Routine ScissorBack();

  static constexpr const char* kTargetTag = "ScissorColliderTag";
  static constexpr int kVessels = 4;
  static constexpr int kSlot = 7;
  // The tongs come next, in both gameplays that take the heart out.
  static int NextSlot(int /*gameplay*/) { return 8; }
  static constexpr mv::Vec3 kOnVessel{30, -100, 0};  // local to the vessel

 protected:
  std::string_view TargetName() const override { return {}; }
  // While cutting, the scissors are "Untagged" but their moving picture is
  // tagged again between two cuts: then the finger carries them on.
  bool FollowsPointer() const override;
  void ShowToolHint() override;
  void HideToolHint() override;

 private:
  void TryCut(mv::BoxCollider2D& other);
  void SetHints(bool on);
};

}  // namespace medivane
