#pragma once
// The pliers (slot 4): they cut the rib piece (the skeleton) free at eleven
// points around it, the targets tagged "PlierColliderTag". Held, they show
// the hints of every point still to cut. On a point they are taken at once
// and snap so that their jaws close on it; 0.3 s later the two arms snip
// (0.2 s each way, 17 degrees each side), the cut mark shows and, 1.1 s
// after the snap, the pliers may be dragged straight on to the next point:
// they never go back between cuts (released, they stay where they are).
// Half a second after the eleventh cut's snipping they go back into their
// slot and leave it, the skeleton may be dragged, and the hand tray comes in
// 0.5 s later.
//
// Scene layout: tool object > moving tool (the held picture) > plier1 and
// plier2 (the two arms that snip). Each cut point's first child is its cut
// mark (inactive until cut), its second child its hint (the image on while
// the pliers are held).
#include <string_view>
#include <vector>

#include "engine/tween/tween_component.h"
#include "game/surgery/hs_drag_tool.h"

namespace medivane {

class HS_Handtray;

class HS_Pliers : public HS_DragTool {
  MV_SCRIPT(HS_Pliers)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_Pliers>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> plier1;                    // the arms of the held picture
  mv::Ref<mv::GameObject> plier2;
  mv::Ref<mv::GameObject> skeleton;                  // the rib piece (HS_Skeleton)
  std::vector<mv::Ref<mv::GameObject>> plier_hints;  // one per cut point

  // ---- set by code ----
  int collision = 0;                      // cuts made
  mv::Ref<mv::RotationTween> tween1;      // the snipping of plier1 / plier2, during a cut
  mv::Ref<mv::RotationTween> tween2;
  mv::Ref<mv::GameObject> pColliderParent;  // the cut points' group, after the last cut
  mv::Ref<HS_Handtray> _tray;             // at start

  void Start() override;

  void Drag() override;
  void EndDrag() override;
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;
  void OnTriggerStay2D(mv::BoxCollider2D& other) override;

  mv::Routine PlierAnimation(mv::Ref<mv::GameObject> target);
  mv::Routine PlierBack();

  static constexpr const char* kTargetTag = "PlierColliderTag";
  static constexpr int kSlot = 4;
  static constexpr int kCuts = 11;
  // The pliers' own work brings in no slot: the skeleton they free does,
  // with slot 5 once it lies on the tray.
  static int NextSlot(int /*gameplay*/) { return 5; }
  static constexpr mv::Vec3 kPlacedAt{0, -100, 0};  // local to the cut point: the jaws on it
  static constexpr float kSnipDegrees = 17;
  static constexpr double kSnipSeconds = 0.2;

 protected:
  std::string_view TargetName() const override { return {}; }
  bool FollowsPointer() const override;
  void ShowToolHint() override;
  void HideToolHint() override;
  void OnPickedUp() override { dragging_ = true; }

 private:
  void Cut(mv::GameObject& target);
  void ShowHints(bool on);

  // True while the finger drags the pliers (from the tray or on from a cut).
  bool dragging_ = false;
};

}  // namespace medivane
