#pragma once
// The drag tool: what every tool of the tray shares.
//
// A tool slot is one object of the tray; its first child is the tool object,
// which carries the tool's script, its tray picture (an Image), a Body with a
// BoxCollider2D, an idle pulse (a looping ScaleTween that the script only
// switches on and off) and an EventTrigger that sends begin drag, drag and
// end drag to "BeginDrag", "Drag" and "EndDrag". The tool object's first
// child is the moving tool: the picture of the tool as held or in use,
// inactive while the tool lies in the tray.
//
// The state of a tool is told by its tag, its parent and its pictures:
//
//   waiting   "Untagged"     in its slot, where the scene put it
//   enabled   "MoveToolTag"  in its slot (the manager slid it in)
//   held      "MoveToolTag"  at the pointer; tray picture hidden, moving tool shown
//   taken     "Untagged"     a child of the target collider's object
//   returned  "Untagged"     back in its slot at returnPosition
//
// The tool is taken the moment its collider touches the target collider of
// the right object name while it is held (a trigger enter, or a stay when it
// was picked up already touching), before the player lets go. A tool let go
// anywhere else tweens back to returnPosition.
//
// Two pointer protocols exist:
//   family A (the preparation, angina and valve tools): BeginDrag hides the
//     tray picture, shows the moving tool, sets canMove, stops the pulse and
//     shows the tool's hint; Drag follows only once canMove is set; EndDrag
//     tweens back in 0.25 s, swaps the pictures back 0.26 s after the release,
//     restarts the pulse and hides the hint.
//   family B (the surgery and heart-block tools): BeginDrag stops the pulse,
//     shows the hint, resets the local scale to (1, 1, 1) and swaps the
//     pictures; Drag always follows; EndDrag restarts the pulse, hides the
//     hint, tweens back in 0.25 s and swaps the pictures back after 0.21 s.
//
// Writing a tool: derive from the manager-bound layer (ManagedDragTool, e.g.
// SP_DragTool for SP_Manager), register AddDragOperations(m) and the tool's
// own step sequences, and say what is the tool's own: TargetName(), Snap(),
// Treat(), HintIndex() and the return step. See sp_drag_tool.h.
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/shell/sound_controller.h"
#include "game/tools/tool_tags.h"

namespace medivane {

class DragTool : public mv::Behaviour {
 public:
  // The timings and rules of a pointer protocol.
  struct Protocol {
    const char* name;
    double missReturnSeconds;      // a missed drop tweens back this long (easeOutExpo)
    double changeImagesDelay;      // ... and the pictures swap back this long after the release
    bool followsOnlyOnceMovable;   // Drag acts only once an accepted BeginDrag set canMove
    bool resetsScaleOnPickUp;      // BeginDrag sets the local scale to PickUpScale()
  };
  static constexpr Protocol kFamilyA{"A", 0.25, 0.26, true, false};
  static constexpr Protocol kFamilyB{"B", 0.25, 0.21, false, true};

  // How the z of a screen point is given before it becomes a world point.
  static constexpr float kPointerDepth = 10.f;

  // ---- scene data ----
  // Local position of the tool object in its slot; every return tweens to it.
  mv::Vec3 returnPosition{};

  // ---- found at start ----
  mv::Ref<mv::Image> tray_img;           // the tool object's own image
  mv::Ref<mv::GameObject> moving_tool;   // the tool object's first child
  mv::Ref<mv::GameObject> bottom_tray;   // the tool object's parent: its slot
  mv::Ref<SoundController> _sc;
  mv::Ref<mv::ScaleTween> idle_pulse;    // the tool object's own ScaleTween
  // Set by an accepted BeginDrag and never cleared; family A's Drag needs it.
  bool canMove = false;

  void Start() override;

  // ---- pointer operations (bound to the tool object's pointer events) ----
  virtual void BeginDrag();
  virtual void Drag();
  virtual void EndDrag();
  // The tool lies in the tray again: tray picture shown, moving tool hidden.
  // Also called by name after a delay.
  virtual void ChangeImages();

  // ---- the drop ----
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;
  void OnTriggerStay2D(mv::BoxCollider2D& other) override;

  // ---- state ----
  // True from an accepted BeginDrag until the release or the drop.
  bool held() const { return held_; }
  // False while the tool object carries "Untagged".
  bool usable() const;
  // The target object that took the tool last (empty before the first drop).
  mv::GameObject* takenOn() const { return takenOn_.get(); }
  const Protocol& protocol() const { return protocol_; }

  // Every tool class registers these four operations under their names.
  template <class T>
  static void AddDragOperations(mv::MethodTableBuilder<T>& m) {
    m.Add("BeginDrag", &DragTool::BeginDrag);
    m.Add("Drag", &DragTool::Drag);
    m.Add("EndDrag", &DragTool::EndDrag);
    m.Add("ChangeImages", &DragTool::ChangeImages);
  }

 protected:
  explicit DragTool(const Protocol& protocol = kFamilyA) : protocol_(protocol) {}
  DragTool(const DragTool&) = default;

  // ---- what a tool says about itself ----
  // The object name of the target collider that takes this tool; empty for a
  // tool that has no drop on contact (it handles its own trigger events).
  virtual std::string_view TargetName() const = 0;
  // The drop, once the tool is held and touches its target. The default runs
  // the common steps in order: TakeOnto, Snap, HideToolHint, Treat. A tool
  // that orders them otherwise overrides it and calls the pieces.
  virtual void OnDrop(mv::GameObject& target);
  // Moves (local, now relative to the target) to the working position.
  virtual void Snap(mv::GameObject& /*target*/) {}
  // Remembers the target in the tool's own field and starts the treatment.
  virtual void Treat(mv::GameObject& /*target*/) {}
  // The tool's hint: shown when it is picked up, hidden when it is let go or taken.
  virtual void ShowToolHint() {}
  virtual void HideToolHint() {}
  // Extra steps after an accepted BeginDrag / EndDrag (the sugar meter's hand popup).
  virtual void OnPickedUp() {}
  virtual void OnLetGo() {}
  // Whether a Drag event moves the tool now.
  virtual bool FollowsPointer() const;
  // The local scale family B gives the tool when it is picked up.
  virtual mv::Vec3 PickUpScale() const { return {1, 1, 1}; }
  // The pictures while held: tray picture hidden, moving tool shown.
  virtual void ShowHeldPicture();

  // ---- pieces ----
  // Puts the tool at the pointer (screen point at depth 10 through the main camera).
  void FollowPointer();
  // Tag "Untagged", child of `target` keeping its world position, own box
  // collider off; remembers the target for takenOn().
  void TakeOnto(mv::GameObject& target);
  void SetIdlePulse(bool on);
  // A missed drop: tween (local) back to returnPosition and swap the pictures
  // back by name after the protocol's delay.
  void ReturnAfterMiss();
  // The return step's move: child of bottom_tray again (world position kept),
  // then (local) to returnPosition in `seconds`, and to z 0 when `rotateBack`.
  void MoveBackIntoSlot(bool rotateBack, double seconds = 0.3, mv::Ease ease = mv::Ease::OutExpo);
  // Tilts the tool (local z) to `degrees` the short way round: to 350 from 0
  // it turns 10 degrees back, to the angle -10, instead of a whole turn.
  void TiltLocal(float degrees, double seconds, mv::Ease ease);

 public:
  // The angle equal to `target` (up to whole turns) that lies nearest `from`.
  static float NearestTurn(float from, float target);

 protected:

 private:
  void TryTake(mv::BoxCollider2D& other);

  Protocol protocol_;
  bool held_ = false;
  mv::Ref<mv::GameObject> takenOn_;
  mv::TweenHandle missReturn_{};
};

}  // namespace medivane
