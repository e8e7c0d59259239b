#pragma once
// The stethoscope (slot 1 of every preparation and angina scene, hint 1).
// Held on the chest (the collider named "StethCollider") until the check bar
// has filled, as the oxygen mask (see sp_hold_tool.h); then it is fixed on
// the chest, the bar goes, the ECG monitor comes in 0.5 s later and draws
// its sweeps, and only when the monitor leaves does the stethoscope go back
// ("StethBack", started by the monitor) and the next tool come in
// (EnableTool(2)).
//
// Scene parts: a family A tool object (see drag_tool.h); `steth_collider` is
// the chest target's object. The scene's SP_ECG is found at start.
#include <string_view>

#include "game/tools/sp_ecg.h"
#include "game/tools/sp_hold_tool.h"

namespace medivane {

class SP_Steth : public SP_HoldTool {
  MV_SCRIPT(SP_Steth)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SP_Steth>& m) {
    AddHoldOperations(m);
    m.Add("StethBack", &SP_Steth::StethBack);
  }

  // ---- scene data ----
  mv::Ref<mv::GameObject> steth_collider;  // the chest: the stethoscope is fixed on it

  // ---- set by code ----
  mv::Ref<SP_ECG> _ecg;      // at start

  void Start() override;

  // The return step, started by the monitor as it leaves.
  mv::Routine StethBack();

  static constexpr const char* kTarget = "StethCollider";
  static constexpr mv::Vec3 kFixedAt{-83, -28, 0};
  static int NextSlot(int /*gameplay*/) { return 2; }
  static int HintFor(int /*gameplay*/) { return 1; }

 protected:
  std::string_view HoldTarget() const override { return kTarget; }
  mv::Ref<mv::GameObject>& HoldCollider() override { return steth_collider; }
  mv::Vec3 PutOnAt() const override { return kFixedAt; }
  int HintIndex() const override;
  void OnPutOn() override { _sc->PlayStethoscopeFix(); }
  mv::Routine AfterBarBack() override;
};

}  // namespace medivane
