#pragma once
// The injection of the preparation scene: picking it up the first time brings
// a close-up popup in; on the arm in the close-up (the collider
// "InjectionCollider") the plunger takes presses. Four calm presses push the
// plunger up and empty the barrel, a fifth calm one finishes; a press 0.3 s
// or less after the previous one (while at most five are counted) raises the
// slow-down warning and starts the injection over. When it is done the tool
// goes back, the popup leaves and the manager is asked by name for
// "ToolsBack". Hint 4. The tool orders of SP_Manager give it no slot.
//
// The scene binds presses on the plunger (its EventTrigger, pointer down) to
// this tool's "InjectionClick".
#include <string_view>

#include "game/tools/sp_drag_tool.h"
#include "game/tools/sp_slowdown.h"

namespace medivane {

class SP_Injection : public SP_DragTool {
  MV_SCRIPT(SP_Injection)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SP_Injection>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> injection_popup;  // sent away to local kPopupAway
  mv::Ref<mv::GameObject> piston;           // the plunger; reset to local kPistonHome
  mv::Ref<mv::GameObject> medicine;         // the liquid; reset to scale kMedicineFull

  // ---- set by code ----
  bool hasPopup = false;
  int clicks = 0;
  bool done = false;
  float previousTime = 0;
  float currentTime = 0;
  mv::Ref<SP_Slowdown> _slowdown;
  mv::Ref<mv::GameObject> injection_collider;

  void Start() override;

  void InjectionClick();
  mv::Routine Reset();
  mv::Routine InjectionBack();

  static constexpr mv::Vec3 kPopupAway{0, 800, 0};
  static constexpr mv::Vec3 kPistonHome{0, -157, 0};
  static constexpr mv::Vec3 kMedicineFull{1, 0.8f, 1};
  static constexpr float kPistonStep = 20;
  static constexpr float kMedicineStep = 0.08f;
  static constexpr double kTooFast = 0.3;   // a gap this short or shorter warns
  static constexpr double kCalm = 0.35;     // a gap this long or longer may finish
  static constexpr int kPresses = 5;

 protected:
  std::string_view TargetName() const override { return "InjectionCollider"; }
  int HintIndex() const override { return 4; }
  void OnPickedUp() override;
  void OnDrop(mv::GameObject& target) override;
};

}  // namespace medivane
