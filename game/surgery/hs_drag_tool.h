#pragma once
// The base of the surgery's tools: family B drag tools (see drag_tool.h)
// bound to the scene's HS_Tools.
//
// Family B: BeginDrag stops the idle pulse, shows the tool's hint, resets
// the local scale to (1, 1, 1) and swaps the pictures (tray picture hidden,
// moving tool shown); Drag always follows the pointer; EndDrag restarts the
// pulse, hides the hint, tweens back in 0.25 s and swaps the pictures back
// after 0.21 s. Every operation does nothing while the tool is "Untagged".
//
// A surgery tool says which target takes it (TargetName, by the collider
// object's name; tools taken by tag override OnTriggerEnter2D), snaps and
// treats in Snap / Treat, and leaves its slot in its own return step, which
// ends with the slide out and the literal next slot:
//
//   mv::Routine MarkerMoveBack() {
//     co_await mv::Wait(1.0);
//     MoveBackIntoSlot(true, 0.25);
//     Invoke("ChangeImages", 0.25);
//     SlideOut();
//     EnableNext(2);
//   }
#include <string>

#include "engine/tween/tween.h"
#include "game/surgery/hs_tools.h"
#include "game/tools/managed_drag_tool.h"

namespace medivane {

class HS_DragTool : public ManagedDragTool<HS_Tools> {
 public:
  // Where a used tool waits, off to the right of its slot (local x).
  static constexpr float kSlideOutX = 500;

 protected:
  HS_DragTool() : ManagedDragTool<HS_Tools>(kFamilyB) {}
  HS_DragTool(const HS_DragTool&) = default;

  // The slide out of a used tool: (local) to (500, 0, 0) in `seconds`,
  // easeInBack, after `delay`.
  void SlideOut(double delay = 0.26, double seconds = 0.25) {
    mv::Tween::MoveLocal(&gameObject(), {kSlideOutX, 0, 0}, seconds).Delay(delay).Ease(mv::Ease::InBack);
  }
  // The manager's finish particles at local (x, y, -10) under `target`.
  void Finish(mv::GameObject* target, float x, float y) { _manager->PlayFinishParticles(target, x, y, -10); }
};

}  // namespace medivane
