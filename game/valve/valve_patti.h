#pragma once
// The new pipe (slot 4, "bottomNewPipe"): carried onto the valve it goes
// into the empty valve seat for good, the two clips come off, and the
// needle is brought in at once. There is no return step: the pipe stays
// in the seat and its slot is not slid out.
#include <vector>

#include "game/valve/valve_drag_tool.h"

namespace medivane {

class VALVE_Patti : public VALVE_DragTool {
  MV_SCRIPT(VALVE_Patti)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<VALVE_Patti>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> emptyValve;                  // the seat that receives the pipe
  std::vector<mv::Ref<mv::GameObject>> attachedClips;  // the two clips, taken off now

  // ---- set by code ----
  mv::Ref<mv::GameObject> valve_Collider;  // the target touched

  static constexpr mv::Vec3 kInSeat{3.1f, 1.6f, 0};
  static constexpr float kInSeatAngle = 357;

 protected:
  std::string_view OwnName() const override { return "bottomNewPipe"; }
  void OnDrop(mv::GameObject& target) override;
};

}  // namespace medivane
