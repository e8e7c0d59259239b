/*
 * Turns presses, moves, releases and waits into planned frames, hands them to the running event
 * system, and keeps a forecast of where the plan leaves the pointer. The Queue... methods append
 * their frames and return. The blocking forms call them and then step the engine until the plan is
 * empty. Longer gestures are chains of the simple ones, so samples play in call order.
 */
#include "engine/input/pointer_driver.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace mv {
namespace {
using Frames = std::vector<EventSystem::PlannedFrame>;

// One planned frame that carries a single sample; a frame with none is a wait.
EventSystem::PlannedFrame One(PointerAction a, Vec2 p) { return {PointerSample{a, p}}; }

Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
}  // namespace

PointerDriver::PointerDriver() {
  // Start where the real pointer is.
  if (EventSystem* es = EventSystem::Current()) {
    cursor_ = es->pointerPosition();
    held_ = es->pointerHeld();
  }
}

int PointerDriver::CheckFrames(int frames, const char* what) {
  if (frames >= 1) return frames;
  // Raising zero and negative counts to 1 keeps QueueMoveTo's divisor above zero and stops a
  // negative count from turning into a huge size in QueueIdle.
  Log::Warning(std::string("PointerDriver: ") + what + " over " + std::to_string(frames) + " frames; using 1");
  return 1;
}

void PointerDriver::Queue(Frames frames) {
  EventSystem* es = EventSystem::Current();
  if (!es) {
    Log::Error("PointerDriver: no event system is running; the gesture is dropped");
    return;
  }
  es->AppendPlan(std::move(frames));
}

bool PointerDriver::busy() const {
  const EventSystem* es = EventSystem::Current();
  return es && es->plannedFrames() > 0;
}

void PointerDriver::Cancel() {
  EventSystem* es = EventSystem::Current();
  if (!es) return;
  es->CancelPlan();
  // The dropped samples never reach the pointer, so the forecast returns to the state the event
  // system reports now.
  cursor_ = es->pointerPosition();
  held_ = es->pointerHeld();
}

void PointerDriver::RunQueued(const char* what) {
  EventSystem* es = EventSystem::Current();
  if (!es) return;
  if (es->inFrame()) {
    // Stepping the engine from inside a frame would run a frame within a frame.
    Log::Error(std::string("PointerDriver: ") + what +
               " was called inside a frame; it plays on the coming frames instead (use its Queue form there)");
    return;
  }
  Engine& engine = Engine::Get();
  // Waits for the whole plan, so gestures queued earlier are played out here too.
  while (es->plannedFrames() > 0) {
    engine.Step();
    // Fetched again after each step, because the system may have ended during it and the loop
    // condition uses the pointer.
    es = EventSystem::Current();
    if (!es) return;
  }
}

// ---- non-blocking ------------------------------------------------------------------

PointerDriver& PointerDriver::QueuePress(Vec2 canvas) {
  // Only a warning: the Down is queued all the same.
  if (held_) Log::Warning("PointerDriver: press while the pointer is already down");
  cursor_ = canvas;
  held_ = true;
  Queue({One(PointerAction::Down, canvas)});
  return *this;
}

PointerDriver& PointerDriver::QueueMoveTo(Vec2 canvas, int frames) {
  frames = CheckFrames(frames, "a move");
  Frames plan;
  // Starts from the forecast, not from the live pointer, so a move queued behind another begins
  // where that one ends. From x = 0 to 100 over 4 frames the samples are 25, 50, 75 and 100; the
  // start itself is not repeated.
  const Vec2 from = cursor_;
  for (int i = 1; i <= frames; ++i) {
    // The last step lands exactly on the target.
    const Vec2 p = i == frames ? canvas : Lerp(from, canvas, static_cast<float>(i) / static_cast<float>(frames));
    plan.push_back(One(PointerAction::Move, p));
  }
  cursor_ = canvas;
  Queue(std::move(plan));
  return *this;
}

PointerDriver& PointerDriver::QueueRelease() {
  if (!held_) Log::Warning("PointerDriver: release while the pointer is not down");
  held_ = false;
  // The Up lands on the forecast position: the target of the last queued move, or the press point
  // if none came between.
  Queue({One(PointerAction::Up, cursor_)});
  return *this;
}

PointerDriver& PointerDriver::QueueTap(Vec2 canvas) { return QueuePress(canvas).QueueRelease(); }

PointerDriver& PointerDriver::QueueTap(const GameObject& g) { return QueueTap(CentreOf(g)); }

PointerDriver& PointerDriver::QueueDragTo(Vec2 from, Vec2 to, int frames) {
  return QueuePress(from).QueueMoveTo(to, frames).QueueRelease();
}

PointerDriver& PointerDriver::QueueDrag(const GameObject& from, const GameObject& to, int frames) {
  return QueueDragTo(CentreOf(from), CentreOf(to), frames);
}

PointerDriver& PointerDriver::QueueIdle(int frames) {
  frames = CheckFrames(frames, "an idle wait");
  // Each element is an empty frame, so cursor_ and held_ stay as they are.
  Queue(Frames(static_cast<std::size_t>(frames)));
  return *this;
}

// ---- blocking ----------------------------------------------------------------------

void PointerDriver::Press(Vec2 canvas) {
  QueuePress(canvas);
  RunQueued("Press");
}

void PointerDriver::PressOn(const GameObject& g) { Press(CentreOf(g)); }

void PointerDriver::MoveTo(Vec2 canvas) { MoveTo(canvas, 1); }

void PointerDriver::MoveTo(Vec2 canvas, int frames) {
  QueueMoveTo(canvas, frames);
  RunQueued("MoveTo");
}

void PointerDriver::Release() {
  QueueRelease();
  RunQueued("Release");
}

void PointerDriver::Tap(Vec2 canvas) {
  QueueTap(canvas);
  RunQueued("Tap");
}

void PointerDriver::Tap(const GameObject& g) { Tap(CentreOf(g)); }

void PointerDriver::DragTo(Vec2 from, Vec2 to, int frames) {
  QueueDragTo(from, to, frames);
  RunQueued("DragTo");
}

void PointerDriver::Drag(const GameObject& from, const GameObject& to, int frames) {
  // Both centres are read before the first step, so an object that moves during the drag is not
  // followed.
  DragTo(CentreOf(from), CentreOf(to), frames);
}

void PointerDriver::Idle(int frames) {
  QueueIdle(frames);
  RunQueued("Idle");
}

}  // namespace mv
