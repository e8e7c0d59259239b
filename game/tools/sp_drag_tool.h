#pragma once
// The base of the tools of SP_Manager (the preparation and angina scenes):
// family A drag tools bound to the scene's SP_Manager.
//
// How to write one, e.g. a thermometer that goes under the arm:
//
//   class SP_Therm : public SP_DragTool {
//     MV_SCRIPT(SP_Therm)
//    public:
//     static void RegisterMethods(mv::MethodTableBuilder<SP_Therm>& m) {
//       AddDragOperations(m);                       // BeginDrag, Drag, EndDrag, ChangeImages
//       m.Add("ThermBack", &SP_Therm::ThermBack);   // its return step, by its name
//     }
//     mv::Ref<mv::GameObject> therm_collider;       // the target, for the finish particles
//
//     mv::Routine ThermBack() {
//       co_await ReturnStep({.waitBefore = 0.2, .finishOn = therm_collider, .rotateBack = true,
//                            .nextSlot = Constans::GP_NO == 1 ? 3 : 4});
//     }
//
//    protected:
//     std::string_view TargetName() const override { return "ThermCollider"; }
//     int HintIndex() const override { return Constans::GP_NO == 1 ? 2 : 3; }
//     void Snap(mv::GameObject&) override {
//       mv::Tween::MoveLocal(&gameObject(), {-70, -50, 0}, 0.2).Ease(mv::Ease::Linear);
//       mv::Tween::RotateLocal(&gameObject(), 350.f, 0.2).Ease(mv::Ease::Linear);
//     }
//     void Treat(mv::GameObject& target) override {
//       therm_collider = &target;
//       Invoke("ThermTextAnimationStart", 0.2);
//       _sc->PlayTempSound();
//     }
//   };
//
// The drop (tag "Untagged", child of the target, own collider off, Snap,
// hint hidden, Treat) runs when the held tool touches the collider named by
// TargetName(); override OnDrop to order the steps otherwise. PopOnManager()
// starts the manager's "Pop" on the tool. A tool with a Start of its own
// calls SP_DragTool::Start() first (it finds the pictures, the slot, the
// manager and the sound controller). A tool worked while it stays on its
// target returns an empty TargetName() and overrides OnTriggerStay2D /
// OnTriggerExit2D; held() tells whether the player holds it.
#include "game/tools/managed_drag_tool.h"
#include "game/tools/sp_manager.h"

namespace medivane {

class SP_DragTool : public ManagedDragTool<SP_Manager> {
 protected:
  SP_DragTool() : ManagedDragTool<SP_Manager>(kFamilyA) {}
  SP_DragTool(const SP_DragTool&) = default;
};

}  // namespace medivane
