#pragma once
// The counts of one artery close-up of the heart-block popup: how many of
// its clots the laser burns and the vacuum sucks out. The dropper always
// treats two clots; its count is kept for the scene only. Each clot's
// collider is a grandchild of its close-up (close-up > clots > clot), so a
// tool finds the counts on its target's parent's parent.
#include "engine/core/behaviour.h"

namespace medivane {

class HB_PopupInfo : public mv::Behaviour {
  MV_SCRIPT(HB_PopupInfo)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HB_PopupInfo>&) {}

  int laser_coll = 0;
  int sucker_coll = 0;
  int dropper_coll = 0;

  // The counts of the close-up that holds `clot` (its parent's parent), or
  // null (logged) when the clot lies anywhere else.
  static HB_PopupInfo* Of(const mv::GameObject& clot);
};

}  // namespace medivane
