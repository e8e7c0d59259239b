#pragma once
// The shape of the tools that are held on their target until the check bar
// has filled (the oxygen mask on the face, the stethoscope on the chest).
//
// While the held tool stays on the collider named by HoldTarget() the check
// bar comes in and, 0.31 s behind each physics step of contact, fills by
// 0.01. The first step that finds the bar full puts the tool on the target:
// hint off, "Untagged", a child of the target, moved to PutOnAt() in 0.2 s,
// a pop; 0.5 s later the bar leaves, and AfterBarBack() goes on with the
// tool's own treatment. Lifting the tool before the bar is full sends the
// bar away empty; the player can start over. The check never completes twice.
//
//   class SP_Oxygen : public SP_HoldTool {
//     static void RegisterMethods(mv::MethodTableBuilder<SP_Oxygen>& m) {
//       AddHoldOperations(m);                           // the drag operations and "CheckBar"
//       m.Add("OxygenBack", &SP_Oxygen::OxygenBack);
//     }
//     std::string_view HoldTarget() const override { return "OxygenCollider"; }
//     mv::Ref<mv::GameObject>& HoldCollider() override { return oxygen_collider; }
//     void OnPutOn() override { StartCoroutine("OxygenBack"); }
//   };
//
// The scene's SP_Bar is found at start.
#include <string_view>

#include "game/tools/sp_bar.h"
#include "game/tools/sp_drag_tool.h"

namespace medivane {

class SP_HoldTool : public SP_DragTool {
 public:
  template <class T>
  static void AddHoldOperations(mv::MethodTableBuilder<T>& m) {
    AddDragOperations(m);
    m.Add("CheckBar", &SP_HoldTool::CheckBar);
  }

  // ---- set by code ----
  mv::Ref<SP_Bar> _bar;      // at start: the one in the scene
  bool hasCollided = false;  // the bar has been brought for this contact
  bool BarLoaded = false;    // the check is done; it never completes twice

  void Start() override;

  // The tool works while it stays on its target (one event per physics
  // step), so there is no drop on enter.
  void OnTriggerStay2D(mv::BoxCollider2D& other) override;
  void OnTriggerExit2D(mv::BoxCollider2D& other) override;

  // Step sequence, one per stay event: 0.31 s later one step of the bar;
  // the first that finds the bar full puts the tool on.
  mv::Routine CheckBar();

 protected:
  SP_HoldTool() = default;
  SP_HoldTool(const SP_HoldTool&) = default;

  // The object name of the target the tool is held on.
  virtual std::string_view HoldTarget() const = 0;
  // The tool's scene field for that target (set on the first contact when
  // the scene left it empty).
  virtual mv::Ref<mv::GameObject>& HoldCollider() = 0;
  // Where the tool sits on the target once put on (local to the target).
  virtual mv::Vec3 PutOnAt() const { return {0, 0, 0}; }
  // The bar came in for a new contact / the contact broke before it filled.
  virtual void OnBarBrought() {}
  virtual void OnHoldBroken() {}
  // Right after the tool was taken onto the target.
  virtual void OnPutOn() {}
  // After the bar has left.
  virtual mv::Routine AfterBarBack();

  // No drop on contact: the stay and leave handlers do the work.
  std::string_view TargetName() const override { return {}; }
};

}  // namespace medivane
