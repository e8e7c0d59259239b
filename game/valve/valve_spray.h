#pragma once
// The spray (slot 0, "bottomSpray"): taken by the valve, it tilts towards it
// and sprays three puffs (press, release, ...), then goes back into its slot
// and brings the clip in.
//
//   held -> on the valve (snap 0.2 s) -> 0.5 s, six phases of 0.2 s -> upright
//   -> SprayBack: 1 s, finish particles, home in 0.3 s, slot 1
#include <string>

#include "game/valve/valve_drag_tool.h"

namespace medivane {

class VALVE_Spray : public VALVE_DragTool {
  MV_SCRIPT(VALVE_Spray)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<VALVE_Spray>& m);

  // ---- scene data ----
  // The held can's two pictures: + "1" at rest, + "2" pressed.
  std::string movingSprayLoc;

  // ---- set by code ----
  mv::Ref<mv::GameObject> spray_Collider;  // the valve it was used on

  mv::Routine SprayAnimation();
  mv::Routine SprayBack();

  static constexpr mv::Vec3 kOnValve{234, 83, 0};
  static constexpr float kTilt = 33;
  static constexpr double kPhaseSeconds = 0.2;

 protected:
  std::string_view OwnName() const override { return "bottomSpray"; }
  void Snap(mv::GameObject&) override { SnapTo(kOnValve, kTilt); }
  void Treat(mv::GameObject& target) override;

 private:
  // One phase of the puffs: the can pressed (with its mist) or at rest.
  void Press(bool pressed, bool sound);
};

}  // namespace medivane
