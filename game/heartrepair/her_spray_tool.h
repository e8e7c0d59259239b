#pragma once
// The heart-repair popup's spray can (step 5): put on a dirt spot of the
// heart wall (tagged "_SprayDirt", HER_SprayDirt), it moves to its place
// beside the spot, on the right of "spray1" spraying leftwards and on the
// left of "spray2" turned round (mirrored) spraying rightwards, and sprays
// three puffs; the dirt fades. Then it goes home turned back, and after the
// second spot it tells the manager "SprayDirtRemoved".
//
//   the spot's hint goes -> 0.3 s -> pop (0.56 s) -> three puffs of 0.3 s +
//   0.2 s -> the dirt fades -> home (0.3 s) -> 0.5 s -> "SprayDirtRemoved",
//   or after another 0.5 s usable again (without its idle pulse)
//
// The can is never made a child of the spot: its places are local to its
// stationary parent, (220, 340) for "spray1" and (-220, 340) for "spray2",
// so the scene lays the spots round that parent. Turned round is a local
// rotation of 180 degrees about the vertical axis (localYaw); it is drawn
// by mirroring the held picture (moveableGO, which holds the can and its
// mist), so the can's own scale stays free for its pop.
#include "game/heartrepair/her_grab_tool.h"

namespace medivane {

class HER_SprayTool : public HER_GrabTool {
  MV_SCRIPT(HER_SprayTool)
 public:
  HER_SprayTool() : HER_GrabTool(kTwoPictures) {}
  static void RegisterMethods(mv::MethodTableBuilder<HER_SprayTool>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> manager;           // carries HER_SubManager
  mv::Ref<mv::GameObject> stationaryParent;  // the tray object the can returns to
  mv::Ref<mv::GameObject> simpleMoveable;    // the held can, at rest
  mv::Ref<mv::GameObject> pressedMoveable;   // the held can, pressed
  mv::Ref<mv::GameObject> particle;          // the spray mist (inactive)

  // ---- set by code ----
  mv::Ref<mv::GameObject> otherGO;  // the spot being sprayed
  int count = 0;                    // spots sprayed
  float localYaw = 0;               // the turn about the vertical axis: 0 or 180 (mirrored)

  void ObjectPointerDown() override;
  void ObjectPointerUp() override;
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;

  mv::Routine PopE();
  mv::Routine MoveBackE();

  // The local rotation (0, yaw, z): yaw 180 mirrors the can.
  void SetLocalRotation(float yaw, float z);

  static constexpr const char* kTargetTag = "_SprayDirt";
  static constexpr int kSpots = 2;
  static constexpr mv::Vec3 kBySpray1{220, 340, 0};
  static constexpr mv::Vec3 kBySpray2{-220, 340, 0};
 private:
  // The finger holds the tool now: only a held tool takes a target, so one
  // let go and sliding home takes none on its way.
  bool held_ = false;
};

}  // namespace medivane
