#pragma once
// The stethoscope (slot 1 of every preparation and angina scene, hint 1).
// Held on the chest (the collider named "StethCollider") until the check bar
// has filled, as the oxygen mask; then it is fixed on the chest, the bar
// goes, the ECG monitor comes in 0.5 s later and draws its sweeps, and only
// when the monitor leaves does the stethoscope go back ("StethBack", started
// by the monitor) and the next tool come in (EnableTool(2)).
//
// Scene parts: a family A tool object (see drag_tool.h); `steth_collider` is
// the chest target's object. The scene's SP_Bar and SP_ECG are found at start.
#include <string_view>

#include "game/tools/sp_bar.h"
#include "game/tools/sp_drag_tool.h"
#include "game/tools/sp_ecg.h"

namespace medivane {

class SP_Steth : public SP_DragTool {
  MV_SCRIPT(SP_Steth)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SP_Steth>& m) {
    AddDragOperations(m);
    m.Add("CheckBar", &SP_Steth::CheckBar);
    m.Add("StethBack", &SP_Steth::StethBack);
  }

  // ---- scene data ----
  mv::Ref<mv::GameObject> steth_collider;  // the chest: the stethoscope is fixed on it

  // ---- set by code ----
  mv::Ref<SP_Bar> _bar;      // at start
  mv::Ref<SP_ECG> _ecg;      // at start
  bool hasCollided = false;  // the bar has been brought for this contact
  bool BarLoaded = false;    // the check is done; it never completes twice

  void Start() override;

  void OnTriggerStay2D(mv::BoxCollider2D& other) override;
  void OnTriggerExit2D(mv::BoxCollider2D& other) override;

  // Step sequence, one per stay event (see SP_Oxygen::CheckBar); on
  // completion the bar goes and the ECG comes.
  mv::Routine CheckBar();
  // The return step, started by the monitor as it leaves.
  mv::Routine StethBack();

  static constexpr const char* kTarget = "StethCollider";
  static constexpr int kHint = 1;
  static constexpr int kNextSlot = 2;
  static constexpr double kCheckDelay = 0.31;
  static constexpr mv::Vec3 kFixedAt{-83, -28, 0};

 protected:
  std::string_view TargetName() const override { return {}; }
  int HintIndex() const override { return kHint; }
};

}  // namespace medivane
