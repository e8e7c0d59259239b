#pragma once
// The scissors (slot 2, "bottomScissor"): two cuts round the valve. Each
// drop snaps them to one side of the valve (the first cut on the right, the
// second on the left), the blades snip four times, and the scissors go back
// into the slot: after the first cut usable again (tagged "Move", without
// their idle pulse), after the second for good, bringing in the tweezers.
//
//   held -> cut 1 (0.5 s, four snips over 1 s, upright) -> MoveBackScissorTemp
//   -> held -> cut 2 -> MoveBackScissor -> slot 3
#include "game/valve/valve_drag_tool.h"

namespace medivane {

class VALVE_Scissor : public VALVE_DragTool {
  MV_SCRIPT(VALVE_Scissor)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<VALVE_Scissor>& m);

  // ---- set by code ----
  bool isFirstTime = false;                  // the first cut has been made
  mv::Ref<mv::GameObject> scissor_Collider;  // the valve

  // The scissors lie in the tray again after cut `num`: after the first
  // they are tagged "Move" with their collider on, ready for the second.
  // Either way the tray picture shows and the held picture hides.
  void ChangeImages(int num);
  // What a missed drop calls by name 0.26 s after the release: the pictures
  // only (as after the second cut).
  void ChangeImages() override { ChangeImages(2); }

  mv::Routine ScissorAnimation(int num);
  mv::Routine MoveBackScissorTemp(int num);
  mv::Routine MoveBackScissor();

  static constexpr mv::Vec3 kFirstCut{185, 69, 0};
  static constexpr float kFirstCutAngle = 66;
  static constexpr mv::Vec3 kSecondCut{-147, -32, 0};
  static constexpr float kSecondCutAngle = 229;

 protected:
  std::string_view OwnName() const override { return "bottomScissor"; }
  void Snap(mv::GameObject&) override;
  void Treat(mv::GameObject& target) override;

 private:
  void Snip(bool on);
  int cut_ = 0;  // the cut the snap was for
  mv::Routine HomeAgain();
};

}  // namespace medivane
