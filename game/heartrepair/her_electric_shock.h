#pragma once
// One of the heart-repair popup's two shock paddles (step 6). Put on its
// own spot of the heart (the object named colliderName, HER_ShockCollider),
// it sits there at collidedPos (local to its parent, not a child of the
// spot), pops, and tells the manager "ElectricShockDone"; the manager
// shocks the heart once both are on. After the shock the manager sends
// "MoveBack": the paddle goes home, and it cannot be taken again.
// Pressing a paddle plays the tool sound first, whether it may move or not.
#include <string>

#include "game/heartrepair/her_grab_tool.h"

namespace medivane {

class HER_ElectricShock : public HER_GrabTool {
  MV_SCRIPT(HER_ElectricShock)
 public:
  HER_ElectricShock() : HER_GrabTool(kOnePicture) {}
  static void RegisterMethods(mv::MethodTableBuilder<HER_ElectricShock>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> manager;  // carries HER_SubManager
  std::string colliderName;         // the name of this paddle's spot
  mv::Vec3 collidedPos{};           // the paddle's local position once placed

  void ObjectPointerDown() override;
  void ObjectPointerUp() override;
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;
  void MoveBack();

  mv::Routine PopE();
 private:
  // The finger holds the tool now: only a held tool takes a target, so one
  // let go and sliding home takes none on its way.
  bool held_ = false;
};

}  // namespace medivane
