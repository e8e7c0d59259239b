#pragma once
// The event system turns the raw pointer samples of a frame into pointer
// events for the objects under the pointer.
//
// Frame hook: BeginFrame, the first thing of every frame (before the fixed
// steps, so a drag moves a tool before the trigger pass sees it). It runs on
// unscaled time: a paused game (time scale 0) still takes clicks.
//
// Raycast: the top-most drawn Image or Text (see draw_order.h) whose component
// is enabled, whose raycastTarget is set and whose rectangle contains the
// pointer (Component::TakesRaycasts: a flag noted when the component was added,
// not a type test, since the raycast asks it of every component it passes). The rectangle is the transform's size, centred on the object's
// position, scaled and rotated with it. Transparency does not matter: a clear
// picture that takes raycasts still blocks what lies below it; raycastTarget
// is the switch. A picture under a RectMask (engine/ui/rect_mask.h) is hit
// only inside the mask's rectangle (the intersection, for nested masks): what
// sticks out of a panel is not there for the pointer, as it is not drawn.
//
// Targets: from the object hit, the walk goes up its parents to the first
// object with an enabled component that handles the event (a PointerHandler
// naming that kind, or a Button for clicks). All handling components of that
// object receive it, in component order. The targets are chosen when the
// pointer goes down:
//   down        the first down handler from the object pressed;
//   up          the first up handler from the object pressed (wherever the
//               pointer is let go);
//   click       the first click handler from the object pressed, if the press
//               never became a drag and the first click handler from the
//               object under the release is the same object;
//   begin drag, drag, end drag
//               the first object handling any of the three from the object
//               pressed; they keep going to it wherever the pointer goes.
// A press becomes a drag once it has moved 10 screen pixels from where it
// began (measured through SetScreenScale), whether or not anything takes drag
// events. Begin drag comes at that moment; drag comes once in every frame in
// which the pointer moved while dragging, with the latest position (the frame
// of the begin drag included); end drag comes on release, after up and click.
//
// A Button counts as a click handler while its component is enabled, even
// when it is not interactable: such a button swallows the click (Button::Click
// refuses it) and nothing behind it hears it.
//
// An event due to an object that is being destroyed or is inactive at that
// moment is dropped, so an object that destroys itself in one callback (or
// that an earlier receiver of the same event destroyed) hears nothing more;
// the same goes for a handler component that was removed or switched off.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/camera.h"
#include "engine/input/pointer_event.h"
#include "engine/input/pointer_queue.h"

namespace mv {

class EventSystem : public EngineSystem {
 public:
  static constexpr float kDragThresholdPixels = 10.f;

  EventSystem();
  ~EventSystem() override;

  // The running engine's event system, or null (with no engine, or before it
  // was added).
  static EventSystem* Current();

  void BeginFrame() override;
  void Render() override;

  // Window pixels per canvas unit, for the drag threshold (default 1). A value
  // that is not a positive finite number is logged and ignored.
  bool SetScreenScale(float pixelsPerCanvasUnit);
  float screenScale() const { return screenScale_; }
  // The platform's resize: the camera's window size and the screen scale of
  // its letterbox, together.
  bool SetWindowSize(int width, int height);

  Camera& camera() { return camera_; }
  const Camera& camera() const { return camera_; }

  // The top-most raycast target under a canvas point, or null.
  GameObject* Raycast(Vec2 canvas) const;
  // Every raycast target under the point, top-most first.
  std::vector<GameObject*> RaycastAll(Vec2 canvas) const;

  // The pointer as the events of this frame left it.
  Vec2 pointerPosition() const { return position_; }
  bool pointerHeld() const { return press_.held; }
  bool dragging() const { return press_.dragging; }
  // The object that takes the drag events of the current press, or null.
  GameObject* pointerDrag() const { return press_.dragTarget.get(); }
  // True between this system's BeginFrame and Render: inside a frame.
  bool inFrame() const { return inFrame_; }

  // Planned input: frames of samples fed to the pointer queue, one frame's
  // samples at the start of each coming frame, before the queue is drained
  // (this is how the pointer driver plays a gesture without blocking).
  using PlannedFrame = std::vector<PointerSample>;
  void AppendPlan(std::vector<PlannedFrame> frames);
  std::size_t plannedFrames() const { return plan_.size(); }
  void CancelPlan() { plan_.clear(); }

  // Events sent so far (for tests and the log).
  std::uint64_t eventsSent() const { return eventsSent_; }

 private:
  struct Press {
    bool held = false;
    bool dragging = false;
    bool clickable = false;
    bool dragMoved = false;  // moved since the last drag event
    Vec2 pressPosition{};
    Vec2 lastEventPosition{};
    Ref<GameObject> pressed;      // the object hit by the press
    Ref<GameObject> downTarget, upTarget, clickTarget, dragTarget;
  };

  void Process(const PointerSample& s);
  void OnDown(Vec2 p);
  void OnMove(Vec2 p);
  void OnUp(Vec2 p);
  void FlushDrag();
  PointerEventData MakeData(PointerEvent e, GameObject* hit);
  void Send(const Ref<GameObject>& target, PointerEvent e, GameObject* hit);

  Camera camera_{};
  float screenScale_ = 1.f;
  Vec2 position_{};
  Press press_{};
  std::vector<PointerSample> samples_;
  std::deque<PlannedFrame> plan_;
  std::uint64_t eventsSent_ = 0;
  bool inFrame_ = false;
};

// The first object from `from` up its parents with an enabled component that
// handles one of the kinds in `mask`, or null.
GameObject* FindPointerTarget(GameObject* from, PointerEventMask mask);

}  // namespace mv
