/*
 * Runs three kinds of animation from one tick: single tween requests, step sequences and tween
 * components. A request waits in waiting_, moves to runs_ when its clock reaches its start, and
 * passes through finished_ when it reaches its target, so that its completion runs after the
 * values are written; hot_, cold_ and done_ hold its data under one slot number. Ending a request
 * or a sequence only marks it, and the code that walks its list later releases the slot with a new
 * generation, which turns old handles stale. That split lets completions and callbacks cancel or
 * create work in the middle of a tick.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"

namespace mv {
namespace {

// Clock readings this close to a target count as having reached it (the
// step sequences use the same margin), so float noise never costs a frame.
constexpr double kEps = 1e-9;
constexpr int kMaxPassesPerTick = 10000;

TweenSystem* g_system = nullptr;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A null link means that no owner was set, which must not count as gone.
bool LinkGone(Handle link) { return !link.IsNull() && !ObjectRegistry::Alive(link); }

// Alive is asked first: once the handle is dead, obj must not be dereferenced. An object waiting
// for its destruction is still alive there but already counts as gone.
bool ObjectGone(const GameObject* obj, Handle h) { return !ObjectRegistry::Alive(h) || obj->destroyPending(); }

Vec3 Read(const GameObject& g, TweenKind kind, bool local) {
  const Transform& t = g.transform;
  switch (kind) {
    case TweenKind::Move: return local ? t.localPosition() : t.position();
    case TweenKind::Scale: return t.localScale();
    case TweenKind::Rotate: return {0, 0, local ? t.localRotation() : t.rotation()};
  }
  return {};
}

void Write(GameObject& g, TweenKind kind, bool local, Vec3 v) {
  Transform& t = g.transform;
  switch (kind) {
    case TweenKind::Move:
      if (local)
        t.SetLocalPosition(v);
      else
        t.SetPosition(v);
      return;
    case TweenKind::Scale: t.SetLocalScale(v); return;
    case TweenKind::Rotate:
      if (local)
        t.SetLocalRotation(v.z);
      else
        t.SetRotation(v.z);
      return;
  }
}

// Evaluate(Ease::OutExpo, t), exact ends included, without the curve switch.
inline float OutExpo(float t) {
  if (!(t > 0.f)) return 0.f;
  if (t >= 1.f) return 1.f;
  // Halves the remaining way with each tenth of the duration: t = 0.1 gives 0.5, t = 0.2 gives
  // 0.75. At t = 1 it would give only about 0.999, hence the exact end above.
  return 1.f - std::exp2(-10.f * t);
}

Vec3 Mix(Vec3 a, Vec3 b, float k) { return {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, a.z + (b.z - a.z) * k}; }

const char* KindName(TweenKind k) {
  switch (k) {
    case TweenKind::Move: return "Move";
    case TweenKind::Scale: return "Scale";
    case TweenKind::Rotate: return "Rotate";
  }
  return "Tween";
}

// A duration or delay from a script: negative or not a number counts as 0.
double CleanSeconds(double s, const char* what) {
  if (std::isfinite(s) && s >= 0) return s;
  Log::Warning(std::string(what) + ": " + std::to_string(s) + " is not a usable number of seconds; using 0");
  return 0;
}

template <class Fn>
void RunCallback(const char* what, const std::string* where, Fn&& fn) {
  // A std::exception from a script callback is logged here and goes no further, so the rest of the
  // tick still runs.
  try {
    fn();
  } catch (const std::exception& e) {
    const bool missing = dynamic_cast<const MissingReference*>(&e) != nullptr;
    Log::Error(std::string(missing ? "MissingReference in " : "Exception in ") + what +
               (where ? " on '" + *where + "'" : std::string()) + ": " + e.what() + " (rest of the operation skipped)");
  }
}

}  // namespace

TweenSystem::TweenSystem() { g_system = this; }

TweenSystem::~TweenSystem() {
  // A component may outlive the system; without this, playing() would stay true and a later
  // AddPlaying would skip it.
  for (TweenComponent* c : components_)
    if (c) c->slot_ = TweenComponent::kNoSlot;
  if (g_system == this) g_system = nullptr;
}

TweenSystem* TweenSystem::Instance() { return g_system; }

void TweenSystem::LateFrame() { Tick(Time::time(), Time::unscaledTime()); }

void TweenSystem::Tick(double gameNow, double unscaledNow) {
  // A completion or callback that ticks again would change the lists the outer tick is walking.
  if (ticking_) {
    Log::Error("TweenSystem: a tween tick was started inside another one; ignored");
    return;
  }
  ticking_ = true;
  // Work made during this tick (by completions and callbacks) starts on the next one.
  const std::size_t sequences = seqOrder_.size();
  const std::size_t components = components_.size();
  // Running tweens first, so that a request starting now reads values of this
  // moment; then the requests that start, which take their first step at once.
  UpdateRunning(gameNow, unscaledNow, 0);
  // Entries from here on are started in this tick; the second update takes only them, so the older
  // ones do not step twice.
  const std::size_t started = runs_.size();
  StartWaiting(gameNow, unscaledNow);
  UpdateRunning(gameNow, unscaledNow, started);
  // Completions wait until both updates are over, because they may destroy objects, cancel tweens
  // or make requests; such new requests stay in waiting_ until the next tick.
  RunCompletions();
  TickComponents(gameNow, unscaledNow, components);
  TickSequences(gameNow, unscaledNow, sequences);
  ticking_ = false;
}

// ---- requests --------------------------------------------------------------------

void TweenSystem::Reserve(std::size_t requests, std::size_t objects) {
  hot_.reserve(requests);
  cold_.reserve(requests);
  done_.reserve(requests);
  free_.reserve(requests);
  waiting_.reserve(requests);
  runs_.reserve(requests);
  finished_.reserve(requests);
  objects_.reserve(objects);
}

// objects_ is indexed by the handle's index, and the generation tells whether the entry still
// belongs to this object. The returned reference holds only until objects_ is resized again.
TweenSystem::PerObject& TweenSystem::Track(const GameObject& obj) {
  const Handle h = obj.handle();
  if (h.index >= objects_.size()) objects_.resize(h.index + 1);
  PerObject& po = objects_[h.index];
  if (po.generation != h.generation) {
    // The slot served an object that is gone; its requests die on their own.
    live_ -= po.count;
    // Retire compares generations, so the old object's requests will not be subtracted from live_
    // a second time.
    po = PerObject{};
    po.generation = h.generation;
  }
  return po;
}

const TweenSystem::PerObject* TweenSystem::Tracked(const GameObject* obj) const {
  if (!obj) return nullptr;
  const Handle h = obj->handle();
  if (h.index >= objects_.size() || objects_[h.index].generation != h.generation) return nullptr;
  return &objects_[h.index];
}

TweenHandle TweenSystem::Request(GameObject* obj, TweenKind kind, bool local, Vec3 to, double duration) {
  if (!obj) {
    Log::Error(std::string("Tween.") + KindName(kind) + ": no object given; ignored");
    return {};
  }
  if (obj->destroyPending()) return {};  // a request on a destroyed object ends silently
  if (!Finite(to)) {
    Log::Error(std::string("Tween.") + KindName(kind) + " of '" + obj->name + "': the target is not a number; ignored");
    return {};
  }
  duration = CleanSeconds(duration, "Tween duration");

  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(hot_.size());
    hot_.emplace_back();
    cold_.emplace_back();
    done_.emplace_back();
    // Every list holds at most one entry per slot: size them with the pool.
    const std::size_t cap = hot_.capacity();
    free_.reserve(cap);
    waiting_.reserve(cap);
    runs_.reserve(cap);
    finished_.reserve(cap);
  }
  PerObject& po = Track(*obj);
  ++po.count;
  ++live_;

  Hot& h = hot_[slot];
  h.obj = obj;
  h.handle = obj->handle();
  h.link = {};
  h.start = 0;
  h.duration = duration;
  h.invDuration = duration > 0 ? 1.0 / duration : 0.0;
  h.from = {};
  h.to = to;
  h.ease = Ease::OutExpo;
  h.kind = kind;
  h.local = local;
  h.unscaled = false;
  h.state = State::Waiting;
  Cold& c = cold_[slot];
  // Both clocks are noted because Unscaled may still be chosen later in the chain.
  c.madeGame = Time::time();
  c.madeUnscaled = Time::unscaledTime();
  c.delay = 0;
  waiting_.push_back(slot);
  return {slot, c.generation};
}

bool TweenSystem::Valid(TweenHandle h) const {
  return !h.IsNull() && h.slot() < cold_.size() && cold_[h.slot()].generation == h.generation();
}

// Ends a request without releasing its slot, since waiting_, runs_ or finished_ may still name it.
// It takes the request out of the counts and the object's running table; calling it again on an
// ended request changes nothing.
void TweenSystem::Retire(std::uint32_t slot) {
  Hot& h = hot_[slot];
  if (h.state != State::Waiting && h.state != State::Running) return;
  if (h.state == State::Running) {
    --runningLive_;
    // Tells UpdateRunning to drop the entry; the array is not shifted here because other requests
    // store their index in it.
    runs_[h.run].over = true;
    h.run = kNone;
  }
  if (h.handle.index < objects_.size()) {
    PerObject& po = objects_[h.handle.index];
    if (po.generation == h.handle.generation) {
      --po.count;
      --live_;
      auto& run = po.running[static_cast<int>(h.kind)];
      // A waiting request of the same kind does not own this entry, and ending it must leave the
      // running one in place.
      if (run == slot) run = kNone;
    }
  }
  h.state = State::Ended;
}

void TweenSystem::Free(std::uint32_t slot) {
  Cold& c = cold_[slot];
  // Generation 0 is the null handle, so the counter skips it when it wraps.
  if (++c.generation == 0) c.generation = 1;
  hot_[slot].state = State::Free;
  hot_[slot].obj = nullptr;
  done_[slot].Reset();
  free_.push_back(slot);
}

void TweenSystem::Cancel(const GameObject* obj) {
  PerObject* po = const_cast<PerObject*>(Tracked(obj));
  if (!po || po->count == 0) return;
  // Retire only marks, so neither list changes length while it is walked, and this may be called
  // from a completion.
  for (std::uint32_t slot : po->running)
    if (slot != kNone) Retire(slot);
  const Handle target = obj->handle();
  for (std::uint32_t slot : waiting_)
    if (hot_[slot].handle == target) Retire(slot);
}

bool TweenSystem::IsTweening(const GameObject* obj) const {
  const PerObject* po = Tracked(obj);
  return po && po->count > 0;
}

// Compacts waiting_ in place: w is where the next request that keeps waiting goes, and those that
// start, end or repeat a running one are left out. The order of the requests is kept, so when two
// different ones of the same kind start on an object in one tick, the later one takes over.
void TweenSystem::StartWaiting(double gameNow, double unscaledNow) {
  std::size_t w = 0;
  for (std::size_t i = 0; i < waiting_.size(); ++i) {
    const std::uint32_t slot = waiting_[i];
    Hot& h = hot_[slot];
    if (h.state != State::Waiting) {  // cancelled
      Free(slot);
      continue;
    }
    if (ObjectGone(h.obj, h.handle) || LinkGone(h.link)) {
      Retire(slot);
      Free(slot);
      continue;
    }
    const Cold& c = cold_[slot];
    // The start lies on the clock, not on the tick: a request made at 10.0 with a delay of 0.5
    // starts at 10.5, and a tick at 10.6 already shows 0.1 s of movement.
    const double start = (h.unscaled ? c.madeUnscaled : c.madeGame) + c.delay;
    if ((h.unscaled ? unscaledNow : gameNow) + kEps < start) {
      waiting_[w++] = slot;
      continue;
    }
    h.start = start;
    PerObject& po = objects_[h.handle.index];
    const std::uint32_t current = po.running[static_cast<int>(h.kind)];
    if (current != kNone) {
      const Hot& r = hot_[current];
      if (r.to == h.to && r.duration == h.duration && r.ease == h.ease && r.local == h.local &&
          r.unscaled == h.unscaled && cold_[current].delay == c.delay) {
        Retire(slot);  // the same request again: the running one goes on
        Free(slot);
        continue;
      }
      // The running one stops where it is at the moment the new one starts,
      // and the new one goes on from there.
      // (Across spaces the object's value of this tick is the one to go on from.)
      if (r.local == h.local) {
        // On a shared clock the handover is taken at the exact start: a linear move from 0 to 10
        // over 1 s that began at 2.0, replaced by one starting at 2.5, hands over 5 even if the
        // tick comes at 2.6. The max covers a new request whose start lies before the running
        // one's. On different clocks the starts cannot be compared, so the running one's current
        // reading is used.
        const double at = r.unscaled == h.unscaled ? std::max(start, r.start) : (r.unscaled ? unscaledNow : gameNow);
        h.from = ValueAt(r, at);
      } else {
        h.from = Read(*h.obj, h.kind, h.local);
      }
      Retire(current);  // the update loop lets it go
    } else {
      h.from = Read(*h.obj, h.kind, h.local);
    }
    h.state = State::Running;
    ++runningLive_;
    po.running[static_cast<int>(h.kind)] = slot;
    h.run = static_cast<std::uint32_t>(runs_.size());
    // The update loop works from this copy instead of hot_, so a setting that can change while
    // running must be changed in both; SetLink does so through linked.
    Run& r = runs_.emplace_back();
    r.start = h.start;
    r.duration = h.duration;
    r.invDuration = h.invDuration;
    r.from = h.from;
    r.to = h.to;
    r.obj = h.obj;
    r.handle = h.handle;
    r.slot = slot;
    r.ease = h.ease;
    r.kind = h.kind;
    r.local = h.local;
    r.unscaled = h.unscaled;
    // Picks out world moves on the default curve, for which UpdateRunning skips the curve and kind
    // switches.
    r.usual = h.ease == Ease::OutExpo && h.kind == TweenKind::Move && !h.local;
    r.linked = !h.link.IsNull();
    r.over = false;
  }
  waiting_.resize(w);
}

Vec3 TweenSystem::ValueAt(const Hot& h, double clock) {
  const double elapsed = clock - h.start;
  if (elapsed + kEps >= h.duration) return h.to;
  return Mix(h.from, h.to, Evaluate(h.ease, static_cast<float>(elapsed * h.invDuration)));
}

// Steps the runs from begin on and closes gaps as it goes: w never passes i, so a kept run is
// copied only into a place already handled. Finished ones leave runs_ but keep their slot until
// RunCompletions has taken the callback.
void TweenSystem::UpdateRunning(double gameNow, double unscaledNow, std::size_t begin) {
  std::size_t w = begin;
  const std::size_t n = runs_.size();
  Run* runs = runs_.data();
  for (std::size_t i = begin; i < n; ++i) {
    const Run& r = runs[i];
    const std::uint32_t slot = r.slot;
    if (r.over) {  // replaced or cancelled
      Free(slot);
      continue;
    }
    if (ObjectGone(r.obj, r.handle) || (r.linked && LinkGone(hot_[slot].link))) {
      Retire(slot);
      Free(slot);
      continue;
    }
    const double elapsed = (r.unscaled ? unscaledNow : gameNow) - r.start;
    // With a duration of 0.3 and 0.2999999999 elapsed, the missing 1e-10 is below kEps and the
    // tween ends now.
    if (elapsed + kEps >= r.duration) {
      Write(*r.obj, r.kind, r.local, r.to);  // exactly the target
      Retire(slot);
      finished_.push_back(slot);
      continue;
    }
    const float t = static_cast<float>(elapsed * r.invDuration);
    if (r.usual) {
      r.obj->transform.SetPosition(Mix(r.from, r.to, OutExpo(t)));
    } else {
      Write(*r.obj, r.kind, r.local, Mix(r.from, r.to, Evaluate(r.ease, t)));
    }
    if (w != i) {  // closes the gap left by the ones that ended
      runs[w] = r;
      // Retire and SetLink find the run through this index, so it has to follow the move.
      hot_[slot].run = static_cast<std::uint32_t>(w);
    }
    ++w;
  }
  runs_.resize(w);
}

void TweenSystem::RunCompletions() {
  for (std::size_t i = 0; i < finished_.size(); ++i) {
    const std::uint32_t slot = finished_[i];
    // The callback and the object pointer are taken out before Free clears them, and Free comes
    // before the call, so the callback can reuse the slot and sees this tween as ended.
    TweenCallback fn = std::move(done_[slot]);
    const Hot& h = hot_[slot];
    // An earlier completion of this frame may have destroyed the object.
    const bool deliver = fn && !ObjectGone(h.obj, h.handle) && !LinkGone(h.link);
    GameObject* obj = h.obj;
    Free(slot);
    if (deliver) RunCallback("a tween completion", &obj->name, fn);
  }
  finished_.clear();
}

void TweenSystem::SetDelay(TweenHandle h, double seconds) {
  if (!Valid(h) || hot_[h.slot()].state != State::Waiting) return;
  cold_[h.slot()].delay = CleanSeconds(seconds, "Tween delay");
}

void TweenSystem::SetEase(TweenHandle h, Ease e) {
  if (!Valid(h) || hot_[h.slot()].state != State::Waiting) return;
  if (static_cast<int>(e) >= kEaseCount) {
    Log::Warning("Tween ease " + std::to_string(static_cast<int>(e)) + " is not a known curve; using easeOutExpo");
    e = Ease::OutExpo;
  }
  hot_[h.slot()].ease = e;
}

void TweenSystem::SetUnscaled(TweenHandle h, bool on) {
  if (!Valid(h) || hot_[h.slot()].state != State::Waiting) return;
  hot_[h.slot()].unscaled = on;
}

void TweenSystem::SetOnComplete(TweenHandle h, TweenCallback fn) {
  if (!Active(h)) return;
  done_[h.slot()] = std::move(fn);
}

void TweenSystem::SetLink(TweenHandle h, const Object* owner) {
  if (!Active(h)) return;
  Hot& hot = hot_[h.slot()];
  hot.link = owner ? owner->handle() : Handle{};
  if (hot.state == State::Running) runs_[hot.run].linked = !hot.link.IsNull();
}

bool TweenSystem::Active(TweenHandle h) const {
  if (!Valid(h)) return false;
  const State s = hot_[h.slot()].state;
  return s == State::Waiting || s == State::Running;
}

void TweenSystem::Cancel(TweenHandle h) {
  if (Active(h)) Retire(h.slot());
}

// ---- sequences -------------------------------------------------------------------

Sequence TweenSystem::CreateSequence() {
  std::uint32_t idx;
  if (!freeSeqs_.empty()) {
    idx = freeSeqs_.back();
    freeSeqs_.pop_back();
  } else {
    idx = static_cast<std::uint32_t>(seqs_.size());
    seqs_.emplace_back();
    freeSeqs_.reserve(seqs_.capacity());
    seqOrder_.reserve(seqs_.capacity());
  }
  Seq& q = seqs_[idx];
  q.steps.clear();
  q.madeGame = Time::time();
  q.madeUnscaled = Time::unscaledTime();
  q.origin = q.cursor = q.lastStart = q.total = 0;
  q.link = {};
  q.firstOpen = 0;
  q.loops = 1;
  q.alive = true;
  q.started = q.unscaled = q.killed = false;
  seqOrder_.push_back(idx);
  ++liveSequences_;
  return {idx, q.generation};
}

TweenSystem::Seq* TweenSystem::FindSeq(Sequence s) {
  if (s.IsNull() || s.slot() >= seqs_.size()) return nullptr;
  Seq& q = seqs_[s.slot()];
  // A killed sequence keeps its slot until the clean-up in TickSequences, but handles stop finding
  // it at once.
  return (q.generation == s.generation() && q.alive && !q.killed) ? &q : nullptr;
}

const TweenSystem::Seq* TweenSystem::FindSeq(Sequence s) const {
  return const_cast<TweenSystem*>(this)->FindSeq(s);
}

void TweenSystem::EndSeq(Seq& q) {
  if (q.killed) return;
  // The steps stay untouched because this can be called from one of their own callbacks.
  q.killed = true;
  --liveSequences_;
}

void TweenSystem::Append(Sequence s, SequenceStep in, bool join) {
  Seq* q = FindSeq(s);
  if (!q) return;
  if (q->started) {
    Log::Warning("Sequence: steps can only be added before it starts; this one is ignored");
    return;
  }
  using T = SequenceStep::Type;
  Step st;
  st.type = in.type;
  st.ease = static_cast<int>(in.ease) < kEaseCount ? in.ease : Ease::OutExpo;
  st.duration = in.type == T::Callback ? 0.0 : CleanSeconds(in.duration, "Sequence step duration");
  st.hasFrom = in.hasFrom;
  st.from = in.from;
  st.to = in.to;
  st.callback = std::move(in.callback);
  if (in.type == T::Fill) {
    st.target = in.image;
  } else if (in.type != T::Interval && in.type != T::Callback) {
    st.target = in.object;
  }
  const bool needsTarget = in.type != T::Interval && in.type != T::Callback;
  if (needsTarget && !st.target) {
    Log::Error("Sequence: a tween step names no object; it only takes its time");
    // Kept as an interval, so the steps after it still start at the planned times.
    st.type = T::Interval;
  } else if (needsTarget && !(Finite(st.to) && Finite(st.from))) {
    Log::Error("Sequence: a tween step's value is not a number; it only takes its time");
    st.type = T::Interval;
    st.target = nullptr;
  }
  if (st.target) st.handle = st.target->handle();
  // With Append 0.5, Append 0.3 and Join 0.6, the starts are 0, 0.5 and 0.5 and the total is 1.1,
  // where the next Append begins. Starts never decrease, which PlaySteps relies on to stop early.
  st.at = join ? q->lastStart : q->total;
  if (!join) q->lastStart = st.at;
  q->total = std::max(q->total, st.at + st.duration);
  q->steps.push_back(std::move(st));
}

void TweenSystem::SetUnscaled(Sequence s, bool on) {
  Seq* q = FindSeq(s);
  if (!q) return;
  if (q->started) {
    Log::Warning("Sequence: the clock can only be chosen before it starts; ignored");
    return;
  }
  q->unscaled = on;
}

void TweenSystem::SetLoops(Sequence s, int n) {
  Seq* q = FindSeq(s);
  if (!q) return;
  if (n == 0 || n < -1) {
    Log::Warning("Sequence: " + std::to_string(n) + " loops makes no sense; playing it once");
    n = 1;
  }
  // The number includes the pass being played: set to 2 in mid-play, one more pass follows the
  // current one.
  q->loops = n;
}

void TweenSystem::SetLink(Sequence s, const Object* owner) {
  if (Seq* q = FindSeq(s)) q->link = owner ? owner->handle() : Handle{};
}

void TweenSystem::Kill(Sequence s) {
  if (Seq* q = FindSeq(s)) EndSeq(*q);
}

bool TweenSystem::Active(Sequence s) const { return FindSeq(s) != nullptr; }

double TweenSystem::Duration(Sequence s) const {
  const Seq* q = FindSeq(s);
  return q ? q->total : 0.0;
}

namespace {

bool StepTargetGone(SequenceStep::Type type, Object* target, Handle h) {
  if (!ObjectRegistry::Alive(h)) return true;
  if (type == SequenceStep::Type::Fill) {
    auto* img = static_cast<Image*>(target);
    return img->destroyPending() || img->gameObject().destroyPending();
  }
  return static_cast<GameObject*>(target)->destroyPending();
}

Vec3 ReadStep(SequenceStep::Type type, Object* target) {
  using T = SequenceStep::Type;
  if (type == T::Fill) {
    const float f = static_cast<Image*>(target)->fillAmount();
    return {f, f, f};
  }
  auto& g = *static_cast<GameObject*>(target);
  switch (type) {
    case T::Move: return Read(g, TweenKind::Move, false);
    case T::MoveLocal: return Read(g, TweenKind::Move, true);
    case T::Scale: return Read(g, TweenKind::Scale, true);
    case T::Rotate: return Read(g, TweenKind::Rotate, false);
    case T::RotateLocal: return Read(g, TweenKind::Rotate, true);
    default: return {};
  }
}

void WriteStep(SequenceStep::Type type, Object* target, Vec3 v) {
  using T = SequenceStep::Type;
  if (type == T::Fill) {
    static_cast<Image*>(target)->SetFillAmount(v.x);
    return;
  }
  auto& g = *static_cast<GameObject*>(target);
  switch (type) {
    case T::Move: Write(g, TweenKind::Move, false, v); return;
    case T::MoveLocal: Write(g, TweenKind::Move, true, v); return;
    case T::Scale: Write(g, TweenKind::Scale, true, v); return;
    case T::Rotate: Write(g, TweenKind::Rotate, false, v); return;
    case T::RotateLocal: Write(g, TweenKind::Rotate, true, v); return;
    default: return;
  }
}

}  // namespace

// Brings one pass of the timeline to s seconds after its start. Steps run in order, so after a
// long frame a later step on the same object reads the end value an earlier one has just written.
// Returns false only when a step's target is gone; after a kill from a callback it returns true
// and leaves the caller to check killed.
bool TweenSystem::PlaySteps(std::uint32_t index, double s) {
  using T = SequenceStep::Type;
  Seq* q = &seqs_[index];
  for (std::size_t j = q->firstOpen; j < q->steps.size(); ++j) {
    Step& st = q->steps[j];  // the step buffer stays put while callbacks run
    // A joined step may finish before the one it was joined to, so done steps can lie beyond
    // firstOpen.
    if (st.done) continue;
    if (s + kEps < st.at) break;  // steps are in order of their start
    if (st.type == T::Callback) {
      st.done = true;
      RunCallback("a sequence callback", nullptr, st.callback);
      q = &seqs_[index];  // callbacks may create sequences
      if (q->killed) return true;
      continue;
    }
    const double elapsed = s - st.at;
    const bool ends = elapsed + kEps >= st.duration;
    if (st.type == T::Interval) {
      st.done = ends;
      continue;
    }
    if (StepTargetGone(st.type, st.target, st.handle)) return false;
    if (!st.begun) {
      st.begun = true;
      if (!st.hasFrom) st.from = ReadStep(st.type, st.target);
    }
    if (ends) {
      WriteStep(st.type, st.target, st.to);
      st.done = true;
    } else {
      const float k = Evaluate(st.ease, static_cast<float>(elapsed / st.duration));
      WriteStep(st.type, st.target, Mix(st.from, st.to, k));
    }
  }
  while (q->firstOpen < q->steps.size() && q->steps[q->firstOpen].done) ++q->firstOpen;
  return true;
}

void TweenSystem::TickSequences(double gameNow, double unscaledNow, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t idx = seqOrder_[i];
    {
      Seq& q = seqs_[idx];
      if (q.killed) continue;
      if (LinkGone(q.link)) {
        EndSeq(q);
        continue;
      }
      if (!q.started) {
        q.started = true;
        q.origin = q.unscaled ? q.madeUnscaled : q.madeGame;
      }
    }
    for (int pass = 0;; ++pass) {
      // seqs_ is indexed anew here, since a callback in PlaySteps may create sequences and move
      // the array.
      const double now = seqs_[idx].unscaled ? unscaledNow : gameNow;
      const double s = now - seqs_[idx].origin;
      if (!PlaySteps(idx, s)) {
        EndSeq(seqs_[idx]);  // an object of a step is gone
        break;
      }
      Seq& q = seqs_[idx];
      if (q.killed || q.firstOpen < q.steps.size() || s + kEps < q.total) break;
      // The pass is over.
      if (q.loops == 1) {
        EndSeq(q);
        break;
      }
      // The count goes 3, 2, 1 and the check above ends it at 1; -1 is left as it is and so
      // repeats.
      if (q.loops > 1) --q.loops;
      // Moving the origin by one whole pass keeps the leftover: at 1.3 s of a 1 s timeline the
      // next round plays on at 0.3 s in the same tick.
      q.origin += q.total;
      q.firstOpen = 0;
      for (Step& st : q.steps) {
        if (st.begun) st.hasFrom = true;  // later passes replay the same values
        st.begun = st.done = false;
      }
      // A timeline of no length plays one pass a tick; a very short one at most a bounded number.
      if (q.total <= kEps) break;
      if (pass + 1 >= kMaxPassesPerTick) {
        // Skips the whole passes that remain: with 3.75 s outstanding on a 0.5 s timeline, the new
        // origin lies 0.25 s before now.
        q.origin = now - std::fmod(now - q.origin, q.total);
        break;
      }
    }
  }
  // Let go of the sequences that ended (none of their callbacks is running now).
  std::size_t w = 0;
  for (std::size_t i = 0; i < seqOrder_.size(); ++i) {
    const std::uint32_t idx = seqOrder_[i];
    Seq& q = seqs_[idx];
    if (!q.killed) {
      seqOrder_[w++] = idx;
      continue;
    }
    q.steps.clear();
    q.alive = false;
    if (++q.generation == 0) q.generation = 1;
    freeSeqs_.push_back(idx);
  }
  seqOrder_.resize(w);
}

// ---- tween components --------------------------------------------------------------

void TweenSystem::AddPlaying(TweenComponent* c) {
  if (c->slot_ != TweenComponent::kNoSlot) return;
  c->slot_ = static_cast<std::uint32_t>(components_.size());
  components_.push_back(c);
}

void TweenSystem::RemovePlaying(TweenComponent* c) {
  const std::uint32_t s = c->slot_;
  c->slot_ = TweenComponent::kNoSlot;
  if (s < components_.size() && components_[s] == c) {
    // Leaves a hole rather than shifting, because TickComponents may be walking the list and other
    // components store their index in it.
    components_[s] = nullptr;
    ++deadComponents_;
  }
}

void TweenSystem::TickComponents(double gameNow, double unscaledNow, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    TweenComponent* c = components_[i];
    if (!c) continue;
    if (!c->Advance(gameNow, unscaledNow)) continue;
    // A Once tween reached its end.
    RemovePlaying(c);
    // It is already off the list, so onFinished can start it again; it is then appended past count
    // and moves on from the next tick.
    if (c->onFinished) Engine::SafeCall(c, "onFinished", [&] { c->onFinished(); });
  }
  // Holes are closed only after the walk, and only when they are many: 33 holes in 65 entries are
  // closed, 33 in 66 are not.
  if (deadComponents_ > 32 && deadComponents_ * 2 > components_.size()) {
    std::size_t w = 0;
    for (TweenComponent* c : components_)
      if (c) {
        c->slot_ = static_cast<std::uint32_t>(w);
        components_[w++] = c;
      }
    components_.resize(w);
    deadComponents_ = 0;
  }
}

}  // namespace mv
