#pragma once
// The surgery's injection (slot 0): the numbing shot that opens the surgery.
// Dropped on the patient's shoulder (the collider "InjectionCollider") it
// snaps on with the needle in, and the placed syringe takes presses (the
// scene binds a click on the moving tool to "InjectionClick"). Five calm
// presses, each more than 0.3 s after the one before, give the injection:
// the first four push the plunger 15 units each, the fifth finishes. A press
// 0.3 s or less after the one before, while one to four are counted, raises
// the slow-down warning and starts over: the plunger springs back to -127
// and the syringe takes presses again 0.3 s later. When it is done the
// syringe goes back and out of its slot, the marker (slot 1) comes in and,
// in the timed gameplays (all but 2), the count-down bar a second later.
//
// Its hint stays up once the syringe has been picked up, until it is placed.
#include <string_view>

#include "game/shell/gp_timer.h"
#include "game/surgery/hs_drag_tool.h"
#include "game/tools/sp_slowdown.h"

namespace medivane {

class HS_Injection : public HS_DragTool {
  MV_SCRIPT(HS_Injection)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_Injection>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> piston;  // the plunger, a child of the moving tool
  mv::Ref<mv::GameObject> hint;    // the arrow to the shoulder

  // ---- set by code ----
  mv::Ref<mv::GameObject> injection_collider;  // on drop
  mv::Ref<SP_Slowdown> _slowdown;              // at start
  mv::Ref<GpTimer> _timer;                     // at start (none in gameplay 2)
  // The time of the previous press starts long ago: the first press is never too soon.
  float previousTime = -1e6f;
  float currentTime = 0;
  int clicks = 0;
  bool done = false;

  void Start() override;

  // A press on the placed syringe.
  void InjectionClick();
  // Step sequences.
  mv::Routine Reset();
  mv::Routine InjectionBack();

  static constexpr const char* kTarget = "InjectionCollider";
  static int NextSlot(int /*gameplay*/) { return 1; }
  // Where the snap puts the syringe on its target (local), and its tilt (world z).
  static constexpr mv::Vec3 kSnap{98, -107, 0};
  static constexpr float kSnapAngle = 30;
  static constexpr float kPistonHomeY = -127;
  static constexpr float kPistonStep = 15;
  static constexpr float kTooSoon = 0.3f;  // a press this soon or sooner after the last warns
  static constexpr int kPresses = 5;

 protected:
  std::string_view TargetName() const override { return kTarget; }
  void OnDrop(mv::GameObject& target) override;
  void ShowToolHint() override;
  void HideToolHint() override;
  // A missed drop leaves the hint up.
  void OnLetGo() override;
};

}  // namespace medivane
