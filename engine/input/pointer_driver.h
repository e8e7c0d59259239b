#pragma once
// Plays pointer gestures the way a finger would: one sample per frame, into
// the pointer queue. Tests and the autopilot drive the real game with it; it
// never calls a script itself.
//
// Blocking form (tests): each call queues its gesture and steps the engine
// until the gesture has been fed, one frame per sample.
//   mv::PointerDriver finger;
//   finger.Drag(*tool, *target, 12);    // press, 12 moves, release: 14 frames
//
// Non-blocking form (coroutines): Queue... only plans the gesture; the event
// system feeds it at the start of the coming frames.
//   finger.QueueDrag(*tool, *target, 12);
//   while (finger.busy()) co_await mv::NextFrame();
//
// Positions are canvas units. Object positions are read when the gesture is
// queued (the centre of the object's rectangle, i.e. its world position).
// Gestures queued one after another play one after another.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/input/event_system.h"

namespace mv {

class PointerDriver {
 public:
  PointerDriver();

  // Blocking: one frame each.
  void Press(Vec2 canvas);
  void PressOn(const GameObject& g);
  void PressOn(const Component& c) { PressOn(c.gameObject()); }
  void MoveTo(Vec2 canvas);
  void Release();
  // Blocking: moves in `frames` equal steps, one per frame (held or not).
  void MoveTo(Vec2 canvas, int frames);
  // Blocking: press, then release on the next frame (two frames).
  void Tap(Vec2 canvas);
  void Tap(const GameObject& g);
  void Tap(const Component& c) { Tap(c.gameObject()); }
  // Blocking: press at `from`, `frames` moves to `to`, release there:
  // frames + 2 frames in all.
  void DragTo(Vec2 from, Vec2 to, int frames);
  void Drag(const GameObject& from, const GameObject& to, int frames);
  // Blocking: frames with no sample.
  void Idle(int frames);

  // Non-blocking forms of the same gestures.
  PointerDriver& QueuePress(Vec2 canvas);
  PointerDriver& QueueMoveTo(Vec2 canvas, int frames = 1);
  PointerDriver& QueueRelease();
  PointerDriver& QueueTap(Vec2 canvas);
  PointerDriver& QueueTap(const GameObject& g);
  PointerDriver& QueueDragTo(Vec2 from, Vec2 to, int frames);
  PointerDriver& QueueDrag(const GameObject& from, const GameObject& to, int frames);
  PointerDriver& QueueIdle(int frames);

  // True while queued samples wait to be fed.
  bool busy() const;
  // Drops what has not been fed yet (a held pointer stays held).
  void Cancel();

  // Where the queued gestures leave the pointer, and whether it is held.
  Vec2 position() const { return cursor_; }
  bool held() const { return held_; }

  static Vec2 CentreOf(const GameObject& g) { return g.transform.position().xy(); }

 private:
  void Queue(std::vector<EventSystem::PlannedFrame> frames);
  void RunQueued(const char* what);
  static int CheckFrames(int frames, const char* what);

  Vec2 cursor_{};
  bool held_ = false;
};

}  // namespace mv
