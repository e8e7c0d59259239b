/*
 * Processes each frame's pointer samples into down, up, click and drag events and delivers them to
 * components. BeginFrame feeds at most one planned frame into PointerQueue, drains the queue and
 * passes each sample through Process to OnDown, OnMove or OnUp; FlushDrag then sends the pending
 * drag. OnDown fixes the targets in press_, and the later steps read them from there until OnUp
 * resets it. Raycast finds the object hit, FindPointerTarget climbs from it to one that handles
 * the event, and Send builds the data and calls that object's receivers.
 */
#include "engine/input/event_system.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/draw_order.h"
#include "engine/ui/button.h"

namespace mv {
namespace {

bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A flag read per component (set when it was added), not a type test: the
// raycast asks this of every component of every drawn object.
bool IsRaycastTarget(const GameObject& g) {
  for (auto& c : g.components())
    if (c->TakesRaycasts()) return true;
  return false;
}

// The object's rectangle (its size, centred on its origin) through its world
// transform. A transform squashed to nothing covers no point.
bool RectContains(const GameObject& g, const Affine2& localToWorld, Vec2 p) {
  const float det = localToWorld.Det();
  // Written as a negated comparison so that a NaN determinant is refused too; the inverse below
  // needs a determinant that is not near zero.
  if (!(std::fabs(det) > 1e-12f)) return false;
  const Vec2 local = localToWorld.Inverse().Apply(p);
  const Vec2 size = g.transform.size();
  // The point is now in the object's own units, so rotation and scale need no further care: a size
  // of 100 x 40 covers x from -50 to 50 and y from -20 to 20, edges included. The absolute values
  // let a negative size cover the same area.
  return std::fabs(local.x) <= std::fabs(size.x) * 0.5f && std::fabs(local.y) <= std::fabs(size.y) * 0.5f;
}

bool ComponentHandles(const Component& c, PointerEventMask mask) {
  if (!c.enabled() || c.destroyPending()) return false;
  if ((mask & MaskOf(PointerEvent::Click)) && dynamic_cast<const Button*>(&c)) return true;
  if (auto* h = dynamic_cast<const PointerHandler*>(&c)) return (h->HandledPointerEvents() & mask) != 0;
  return false;
}

bool Live(const GameObject& g) { return g.activeInHierarchy() && !g.destroyPending(); }

// Runs one receiver's callback so that an exception it reports does not keep the remaining
// receivers from theirs. Behaviours go through Engine::SafeCall; other components get the catch
// below.
template <class Fn>
void Guarded(const Component& c, PointerEvent e, Fn&& fn) {
  if (auto* b = AsBehaviour(&c)) {
    Engine::SafeCall(b, PointerEventName(e), std::forward<Fn>(fn));
    return;
  }
  try {
    fn();
  } catch (const std::exception& ex) {
    Log::Error(std::string("Exception in ") + c.TypeName() + "." + PointerEventName(e) + " on '" + c.gameObject().name +
               "': " + ex.what() + " (rest of the operation skipped)");
  }
}

}  // namespace

GameObject* FindPointerTarget(GameObject* from, PointerEventMask mask) {
  for (GameObject* g = from; g; g = g->parent()) {
    // An object that is not live is passed over, but the climb goes on to its parents.
    if (!Live(*g)) continue;
    for (auto& c : g->components())
      if (ComponentHandles(*c, mask)) return g;
  }
  return nullptr;
}

EventSystem::EventSystem() {
  // A new engine starts with no input left over from an earlier one.
  PointerQueue::Clear();
}

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::Current() { return Engine::Exists() ? Engine::Get().GetSystem<EventSystem>() : nullptr; }

bool EventSystem::SetScreenScale(float pixelsPerCanvasUnit) {
  if (!std::isfinite(pixelsPerCanvasUnit) || pixelsPerCanvasUnit <= 0) {
    Log::Error("EventSystem: the screen scale " + std::to_string(pixelsPerCanvasUnit) +
               " is not a positive number; keeping " + std::to_string(screenScale_));
    return false;
  }
  screenScale_ = pixelsPerCanvasUnit;
  return true;
}

bool EventSystem::SetWindowSize(int width, int height) {
  // A refused size returns here, so the drag threshold keeps its scale just as the camera keeps
  // its size.
  if (!camera_.SetWindowSize(width, height)) return false;
  return SetScreenScale(camera_.pixelsPerUnit());
}

// ---- raycast ---------------------------------------------------------------------

// The walk goes top-most first, so a raycast ends at its hit.
GameObject* EventSystem::Raycast(Vec2 canvas) const {
  GameObject* top = nullptr;
  if (!Engine::Exists() || !Finite(canvas)) return nullptr;
  ForEachTopFirst(Engine::Get(), [&](GameObject& g, const Affine2& m, const ClipRect& clip) {
    if (!(clip.Contains(canvas) && IsRaycastTarget(g) && RectContains(g, m, canvas))) return false;
    top = &g;
    return true;
  });
  return top;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 canvas) const {
  std::vector<GameObject*> hits;
  if (!Engine::Exists() || !Finite(canvas)) return hits;
  ForEachTopFirst(Engine::Get(), [&](GameObject& g, const Affine2& m, const ClipRect& clip) {
    if (clip.Contains(canvas) && IsRaycastTarget(g) && RectContains(g, m, canvas)) hits.push_back(&g);
    // Returning false keeps the walk going, which collects the hits top-most first.
    return false;
  });
  return hits;
}

// ---- the frame ---------------------------------------------------------------------

void EventSystem::AppendPlan(std::vector<PlannedFrame> frames) {
  for (auto& f : frames) plan_.push_back(std::move(f));
}

void EventSystem::BeginFrame() {
  inFrame_ = true;
  if (!plan_.empty()) {
    // An empty planned frame pushes nothing but still uses up its turn, so it acts as a one-frame
    // pause in a gesture.
    for (const PointerSample& s : plan_.front()) PointerQueue::Push(s.action, s.canvas);
    plan_.pop_front();
  }
  PointerQueue::Drain(samples_);
  for (const PointerSample& s : samples_) Process(s);
  // After all samples, so several moves in one frame give a single drag event at the last
  // position.
  FlushDrag();
}

void EventSystem::Render() { inFrame_ = false; }

void EventSystem::Process(const PointerSample& s) {
  if (!Finite(s.canvas)) {
    Log::Error("EventSystem: dropped a pointer sample at a position that is not a number");
    return;
  }
  switch (s.action) {
    case PointerAction::Down:
      if (press_.held) {
        Log::Warning("EventSystem: the pointer went down while it was already down; the first press is let go first");
        // Ends the first press at the last known position, so its targets still get their up and
        // end drag before OnDown overwrites press_.
        OnUp(position_);
      }
      OnDown(s.canvas);
      break;
    case PointerAction::Move:
      OnMove(s.canvas);
      break;
    case PointerAction::Up:
      if (!press_.held) {
        Log::Debug("EventSystem: the pointer was let go while it was not down");
        position_ = s.canvas;
        break;
      }
      OnUp(s.canvas);
      break;
    default:
      Log::Error("EventSystem: dropped a pointer sample of unknown kind " +
                 std::to_string(static_cast<int>(s.action)));
      break;
  }
}

void EventSystem::OnDown(Vec2 p) {
  position_ = p;
  press_ = Press{};
  press_.held = true;
  press_.clickable = true;
  press_.pressPosition = p;
  press_.lastEventPosition = p;
  GameObject* hit = Raycast(p);
  press_.pressed = hit;
  // Every target of this press is chosen now, before any script runs.
  press_.downTarget = FindPointerTarget(hit, MaskOf(PointerEvent::Down));
  press_.upTarget = FindPointerTarget(hit, MaskOf(PointerEvent::Up));
  press_.clickTarget = FindPointerTarget(hit, MaskOf(PointerEvent::Click));
  press_.dragTarget = FindPointerTarget(hit, kDragEvents);
  Send(press_.downTarget, PointerEvent::Down, hit);
}

void EventSystem::OnMove(Vec2 p) {
  // Compared before position_ is overwritten; a repeated sample at the same place must not cause
  // another drag event.
  const bool moved = !(p == position_);
  position_ = p;
  if (!press_.held) return;
  if (!press_.dragging) {
    const Vec2 d = p - press_.pressPosition;
    // Canvas distance turned into window pixels: at a scale of 0.5, a move of 18 units is 9 pixels
    // and stays a click, while 20 units is 10 pixels and starts a drag.
    const float pixels = d.Length() * screenScale_;
    if (pixels >= kDragThresholdPixels) {
      press_.dragging = true;
      press_.clickable = false;
      // Makes the next FlushDrag send a drag right after the begin drag, even if no further move
      // arrives.
      press_.dragMoved = true;
      if (press_.dragTarget) Send(press_.dragTarget, PointerEvent::BeginDrag, Raycast(p));
    }
    return;
  }
  if (moved) press_.dragMoved = true;
}

void EventSystem::FlushDrag() {
  if (!press_.held || !press_.dragging || !press_.dragMoved) return;
  press_.dragMoved = false;
  if (press_.dragTarget) Send(press_.dragTarget, PointerEvent::Drag, Raycast(position_));
}

// The order matters: the final move may turn the press into a drag and so rule out the click, and
// FlushDrag delivers the last drag before the up. Then come up, click and end drag.
void EventSystem::OnUp(Vec2 p) {
  // A release away from the last sample moved the pointer there first.
  if (!(p == position_)) OnMove(p);
  FlushDrag();
  GameObject* hit = Raycast(p);
  // The press as it ends; the callbacks below cannot change whom it reaches.
  const Press ending = press_;
  Send(ending.upTarget, PointerEvent::Up, hit);
  if (ending.clickable && ending.clickTarget) {
    // The hit is resolved again for the release, so letting go over another child of the same
    // click handler still clicks.
    GameObject* releasedOver = FindPointerTarget(hit, MaskOf(PointerEvent::Click));
    if (releasedOver && releasedOver == ending.clickTarget.get()) Send(ending.clickTarget, PointerEvent::Click, hit);
  }
  if (ending.dragging && ending.dragTarget) Send(ending.dragTarget, PointerEvent::EndDrag, hit);
  // Reset only after the last event, because MakeData reads press_ for each of them; during these
  // callbacks pointerHeld() is therefore still true.
  press_ = Press{};
}

PointerEventData EventSystem::MakeData(PointerEvent e, GameObject* hit) {
  PointerEventData d;
  d.event = e;
  d.position = position_;
  // Measured from the last event sent, not the last sample: if that event was at x = 100 and the
  // pointer is now at 130, the delta is 30 even when several moves lay between.
  d.delta = position_ - press_.lastEventPosition;
  d.pressPosition = press_.pressPosition;
  const Vec2 screen = camera_.CanvasToScreen(position_);
  d.screenPosition = screen;
  d.worldPosition = camera_.ScreenToWorldPoint({screen.x, screen.y, Camera::kDepth});
  d.pointerCurrentRaycast = hit;
  d.pointerPress = press_.downTarget;
  d.pointerDrag = press_.dragTarget;
  d.dragging = press_.dragging;
  return d;
}

void EventSystem::Send(const Ref<GameObject>& targetRef, PointerEvent e, GameObject* hit) {
  GameObject* target = targetRef.get();
  if (!target || !Live(*target)) return;
  const PointerEventData data = MakeData(e, hit);
  // Must follow MakeData, which needs the old value for the delta. An event dropped above leaves
  // it alone, so its movement is carried into the next event.
  press_.lastEventPosition = position_;
  // A copy of the receivers: a callback may add or remove components.
  FewRefs<Component> receivers;
  for (auto& c : target->components())
    if (ComponentHandles(*c, MaskOf(e))) receivers.push_back(c.get());
  Ref<GameObject> keep(target);
  for (std::size_t i = 0; i < receivers.size(); ++i) {
    Component* c = receivers[i];
    // An earlier receiver may have destroyed, hidden or switched off this one.
    if (!c || !keep || !Live(*target) || !ComponentHandles(*c, MaskOf(e))) continue;
    // Counts deliveries: one event with two receivers adds two.
    ++eventsSent_;
    // A component that is both a PointerHandler for this kind and a Button is called once, through
    // the handler.
    if (auto* h = dynamic_cast<PointerHandler*>(c); h && h->HandlesPointerEvent(e)) {
      Guarded(*c, e, [&] { h->DispatchPointerEvent(e, data); });
    } else if (auto* b = dynamic_cast<Button*>(c); b && e == PointerEvent::Click) {
      Guarded(*c, e, [&] { b->Click(); });
    }
  }
}

}  // namespace mv
