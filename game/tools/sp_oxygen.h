#pragma once
// The oxygen mask (slot 0 of every preparation and angina scene, hint 0).
// It is held on the face (the collider named "OxygenCollider") until the
// check bar has filled (see sp_hold_tool.h); then the mask sits on the face,
// the oxygen flows for 3.5 s and the mask goes back, and the stethoscope
// comes in (EnableTool(1)).
//
// Scene parts: a family A tool object (see drag_tool.h) whose second child
// (index 1) is the oxygen flow, a ParticleEffect; `oxygen_collider` is the
// face target's object.
#include <string_view>

#include "game/tools/sp_hold_tool.h"

namespace medivane {

class SP_Oxygen : public SP_HoldTool {
  MV_SCRIPT(SP_Oxygen)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SP_Oxygen>& m) {
    AddHoldOperations(m);
    m.Add("OxygenBack", &SP_Oxygen::OxygenBack);
  }

  // ---- scene data ----
  mv::Ref<mv::GameObject> oxygen_collider;  // the face: the mask sits on it when done

  void Start() override;

  // The return step: the oxygen flows 3.5 s, then the mask goes back.
  mv::Routine OxygenBack();

  static constexpr const char* kTarget = "OxygenCollider";
  // The slot it brings in when done, and its hint, in every gameplay.
  static int NextSlot(int /*gameplay*/) { return 1; }
  static int HintFor(int /*gameplay*/) { return 0; }

 protected:
  std::string_view HoldTarget() const override { return kTarget; }
  mv::Ref<mv::GameObject>& HoldCollider() override { return oxygen_collider; }
  int HintIndex() const override;
  void OnBarBrought() override { _sc->PlayOxygenMaskSound(); }
  void OnHoldBroken() override { _sc->StopOxygenMaskSound(); }
  void OnPutOn() override;

 private:
  mv::ParticleEffect* Flow();
};

}  // namespace medivane
