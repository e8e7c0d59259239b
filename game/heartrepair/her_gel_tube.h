#pragma once
// The heart-repair popup's gel tube (step 4): put on a wound of the heart
// wall (tagged "_TubeDirt", HER_TubeInjury), it lies down on it nozzle
// first, squeezes once and the wound is covered with paste; then it goes
// back into the tray, ready for the next wound (without its idle pulse).
// After the third wound it tells the manager "GelDirtRemoved".
//
//   snap (0.3 s) -> 0.3 s -> pop (1.2 and back, 0.56 s) -> paste, squeezed
//   0.3 s -> 0.2 s -> back home (0.3 s) -> 0.5 s -> usable / "GelDirtRemoved"
#include "game/heartrepair/her_grab_tool.h"

namespace medivane {

class HER_GelTube : public HER_GrabTool {
  MV_SCRIPT(HER_GelTube)
 public:
  HER_GelTube() : HER_GrabTool(kTwoPictures) {}
  static void RegisterMethods(mv::MethodTableBuilder<HER_GelTube>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> manager;           // carries HER_SubManager
  mv::Ref<mv::GameObject> stationaryParent;  // the tray object the tube returns to
  mv::Ref<mv::GameObject> simpleMoveable;    // the held tube, unsqueezed
  mv::Ref<mv::GameObject> pressedMoveable;   // the held tube, squeezed

  // ---- set by code ----
  mv::Ref<mv::GameObject> otherGO;  // the wound being treated
  int count = 0;                    // wounds treated

  void ObjectPointerDown() override;
  void ObjectPointerUp() override;
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;

  mv::Routine PopE();
  mv::Routine MoveBackE();

  static constexpr const char* kTargetTag = "_TubeDirt";
  static constexpr int kWounds = 3;
  // Where the tube lies on a wound (local to it).
  static constexpr mv::Vec3 kOnWound{-64.5f, 86.4f, 0};
  static constexpr float kOnWoundAngle = 248.4f;
 private:
  // The finger holds the tool now: only a held tool takes a target, so one
  // let go and sliding home takes none on its way.
  bool held_ = false;
};

}  // namespace medivane
