#pragma once
// The blood-pressure cuff (slot 2 in gameplays 2 to 5, hint 2; slot 3 in
// gameplay 1, hint 3). Dropped on the arm (the collider named "BPCollider")
// it snaps on by patient, its moving tool takes presses ("ClickToolTag") and
// the machine slides in; the machine sends it back ("BPBack") once the
// reading is taken. In gameplays 2 to 5 the thermometer comes next
// (EnableTool(3)); in gameplay 1 the report popup scales in for 5 s first
// and the capsule follows (EnableTool(4)).
//
// Scene parts: a family A tool object (see drag_tool.h); `bp_collider` is
// the arm target's object; `report` (gameplay 1) is the report popup with a
// switched-off ScaleTween from its hidden to its shown scale. The scene's
// SP_BPMachine is found at start.
#include <string_view>

#include "game/tools/sp_bpmachine.h"
#include "game/tools/sp_drag_tool.h"

namespace medivane {

class SP_BP : public SP_DragTool {
  MV_SCRIPT(SP_BP)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SP_BP>& m) {
    AddDragOperations(m);
    m.Add("BPBack", &SP_BP::BPBack);
    m.Add("EnablePopup", &SP_BP::EnablePopup);
  }

  // ---- scene data ----
  mv::Ref<mv::GameObject> report;       // gameplay 1's report popup (a ScaleTween on it)
  mv::Ref<mv::GameObject> bp_collider;  // the arm: the finish particles play on it

  // ---- found at start ----
  mv::Ref<SP_BPMachine> _bpmachine;

  void Start() override;

  // The return step, started by the machine once the reading is taken.
  mv::Routine BPBack();
  // Gameplay 1: the report popup in for 5 s, then the capsule.
  mv::Routine EnablePopup();

  // Where the cuff sits on the arm of patient `charNo` (local to the
  // target); false for a patient number the game does not have.
  static bool SnapFor(int charNo, mv::Vec3& at);

  static constexpr const char* kTarget = "BPCollider";
  // The slot after the cuff's and its hint, by gameplay: gameplay 1 takes the
  // pressure after the temperature and goes on to the capsule.
  static int NextSlot(int gameplay) { return gameplay == 1 ? 4 : 3; }
  static int HintFor(int gameplay) { return gameplay == 1 ? 3 : 2; }
  static constexpr double kReportSeconds = 5.0;

 protected:
  std::string_view TargetName() const override { return kTarget; }
  int HintIndex() const override;
  void OnDrop(mv::GameObject& target) override;
};

}  // namespace medivane
