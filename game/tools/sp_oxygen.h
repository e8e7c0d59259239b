#pragma once
// The oxygen mask (slot 0 of every preparation and angina scene, hint 0).
// It is held, not just dropped: while the mask stays on the face (the
// collider named "OxygenCollider") the check bar comes in and fills by 0.01
// per physics step of contact, 0.32 s behind it; the first step that finds
// it full puts the mask on the face, the oxygen flows for 3.5 s and the mask
// goes back, and the stethoscope comes in (EnableTool(1)). Lifting the mask
// before the bar is full sends the bar away empty; the player can start over.
//
// Scene parts: a family A tool object (see drag_tool.h) whose second child
// (index 1) is the oxygen flow, a ParticleEffect; `oxygen_collider` is the
// face target's object. The scene's SP_Bar is found at start.
#include <string_view>

#include "game/tools/sp_bar.h"
#include "game/tools/sp_drag_tool.h"

namespace medivane {

class SP_Oxygen : public SP_DragTool {
  MV_SCRIPT(SP_Oxygen)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SP_Oxygen>& m) {
    AddDragOperations(m);
    m.Add("CheckBar", &SP_Oxygen::CheckBar);
    m.Add("OxygenBack", &SP_Oxygen::OxygenBack);
  }

  // ---- scene data ----
  mv::Ref<mv::GameObject> oxygen_collider;  // the face: the mask sits on it when done

  // ---- set by code ----
  mv::Ref<SP_Bar> _bar;      // at start: the one in the scene
  bool hasCollided = false;  // the bar has been brought for this contact
  bool BarLoaded = false;    // the check is done; it never completes twice

  void Start() override;

  // The mask works while it stays on the face (one event per physics step),
  // so there is no drop on enter.
  void OnTriggerStay2D(mv::BoxCollider2D& other) override;
  void OnTriggerExit2D(mv::BoxCollider2D& other) override;

  // Step sequence, one per stay event: 0.31 s later one step of the bar;
  // the first that finds the bar full puts the mask on.
  mv::Routine CheckBar();
  // The return step: the oxygen flows 3.5 s, then the mask goes back.
  mv::Routine OxygenBack();

  static constexpr const char* kTarget = "OxygenCollider";
  static constexpr int kHint = 0;
  static constexpr int kNextSlot = 1;
  static constexpr double kCheckDelay = 0.31;
  static constexpr double kFlowSeconds = 3.5;

 protected:
  // No drop on contact: the stay and leave handlers do the work.
  std::string_view TargetName() const override { return {}; }
  int HintIndex() const override { return kHint; }

 private:
  mv::ParticleEffect* Flow();
};

}  // namespace medivane
