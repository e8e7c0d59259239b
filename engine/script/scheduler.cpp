#include "engine/script/scheduler.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace mv {
namespace {
constexpr double kEps = 1e-9;
}

// ---- delayed and repeating calls -------------------------------------------

void Scheduler::Add(Behaviour& owner, const MethodEntry& method, double delay, double repeatEvery) {
  calls_.push_back(Call{&owner, owner.handle(), &method, Time::time() + std::max(0.0, delay), repeatEvery,
                        Time::frameCount(), false});
}

void Scheduler::Cancel(const Behaviour& owner) {
  for (auto& c : calls_)
    if (c.owner == &owner) c.cancelled = true;
}

void Scheduler::Cancel(const Behaviour& owner, std::string_view method) {
  for (auto& c : calls_)
    if (c.owner == &owner && c.method->name == method) c.cancelled = true;
}

bool Scheduler::IsPending(const Behaviour& owner) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.owner == &owner && !c.cancelled; });
}

bool Scheduler::IsPending(const Behaviour& owner, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return c.owner == &owner && !c.cancelled && c.method->name == method; });
}

void Scheduler::RunDue(double now, std::uint64_t frame) {
  if (running_) return;
  running_ = true;
  // Calls added while these run are appended and wait for a later frame.
  const std::size_t n = calls_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (calls_[i].cancelled) continue;
    if (!ObjectRegistry::Alive(calls_[i].ownerHandle)) {
      calls_[i].cancelled = true;
      continue;
    }
    if (calls_[i].frame >= frame || calls_[i].due > now + kEps) continue;
    Behaviour* owner = calls_[i].owner;
    const MethodEntry* method = calls_[i].method;
    if (calls_[i].every < 0) {
      calls_[i].cancelled = true;
    } else {
      // Keeps the rhythm of the original schedule; a long frame runs it once.
      const double every = std::max(calls_[i].every, 1e-4);
      calls_[i].due += every;
      if (calls_[i].due <= now) calls_[i].due = now + every;
    }
    Engine::SafeCall(owner, method->name.c_str(), [&] {
      if (!method->call(*owner, {}, nullptr)) Log::Error(std::string(owner->TypeName()) + "." + method->name + ": needs an argument");
    });
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
  running_ = false;
}

// ---- step sequences ----------------------------------------------------------

namespace {
// std::push_heap keeps the greatest in front: ordered by "later", the soonest is in front.
struct Later {
  template <class W>
  bool operator()(const W& a, const W& b) const { return a.target > b.target; }
};
}  // namespace

void RoutineRunner::WaitQueue::PushOutOfOrder(const Waiting& w) {
  heap_.push_back(w);
  std::push_heap(heap_.begin(), heap_.end(), Later{});
}

void RoutineRunner::WaitQueue::Grow(std::size_t atLeast) {
  std::size_t n = std::max<std::size_t>(ring_.size(), 16);
  while (n < atLeast) n *= 2;
  if (n == ring_.size()) return;
  // Positions keep their numbers: only where they sit in the ring changes.
  std::vector<Waiting> bigger(n);
  for (std::uint64_t i = head_; i != tail_; ++i) bigger[static_cast<std::size_t>(i) & (n - 1)] = At(i);
  ring_.swap(bigger);
}

void RoutineRunner::WaitQueue::Consumed() {
  if (head_ == tail_) {
    breaks_.clear();
    breakHead_ = 0;
    return;
  }
  // Breaks at or before the front no longer matter.
  while (breakHead_ < breaks_.size() && breaks_[breakHead_] <= head_) ++breakHead_;
  if (breakHead_ == breaks_.size()) {
    breaks_.clear();
    breakHead_ = 0;
  } else if (breakHead_ >= 64 && breakHead_ * 2 >= breaks_.size()) {
    breaks_.erase(breaks_.begin(), breaks_.begin() + static_cast<std::ptrdiff_t>(breakHead_));
    breakHead_ = 0;
  }
}

bool RoutineRunner::WaitQueue::DueRunInStartOrder(double now) const {
  // Targets rise along the run: the first break that matters is due only if
  // its entry is.
  return breakHead_ == breaks_.size() || At(breaks_[breakHead_]).target > now;
}

void RoutineRunner::WaitQueue::TakeDue(double now, std::vector<Waiting>& out) {
  while (head_ != tail_ && At(head_).target <= now) out.push_back(At(head_++));
  Consumed();
  while (!heap_.empty() && heap_.front().target <= now) {
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    out.push_back(heap_.back());
    heap_.pop_back();
  }
}

void RoutineRunner::WaitQueue::Reserve(std::size_t n) {
  Grow(n + 1);
  breaks_.reserve(n);
  heap_.reserve(n);
}

template <class Stale>
void RoutineRunner::WaitQueue::DropIf(Stale stale) {
  // In place and in order: an entry only ever moves towards the front.
  std::uint64_t out = head_;
  for (std::uint64_t i = head_; i != tail_; ++i)
    if (!stale(At(i))) At(out++) = At(i);
  tail_ = out;
  breaks_.clear();
  breakHead_ = 0;
  for (std::uint64_t i = head_ + 1; i < tail_; ++i)
    if (At(i).seq < At(i - 1).seq) breaks_.push_back(i);
  std::erase_if(heap_, stale);
  std::make_heap(heap_.begin(), heap_.end(), Later{});
}

RoutineRunner::RoutineRunner() {
  gone_.kind = WaitKind::Ended;
  gone_.leaf = std::noop_coroutine();
}

RoutineRunner::~RoutineRunner() {
  // Frames may stop or start routines as their locals go: nothing runs now.
  ++depth_;
  for (std::size_t i = 0; i < hot_.size(); ++i) hot_[i].routine.Reset();
}

void RoutineRunner::Reserve(std::size_t n) {
  hot_.reserve(n);
  slots_.reserve(n);
  free_.reserve(n);
  stopped_.reserve(n);
  started_.reserve(n);
  nextFrame_.reserve(n);
  due_.reserve(n);
  // A run being resumed in place must not move under it.
  if (depth_ > 0) return;
  game_.Reserve(n);
  real_.Reserve(n);
}

std::uint32_t RoutineRunner::Acquire() {
  if (!free_.empty()) {
    const std::uint32_t slot = free_.back();
    free_.pop_back();
    return slot;
  }
  const auto slot = static_cast<std::uint32_t>(hot_.size());
  hot_.emplace_back();
  slots_.emplace_back();
  // Each of these holds at most one entry per slot: size them with the slots.
  const std::size_t cap = hot_.capacity();
  free_.reserve(cap);
  stopped_.reserve(cap);
  started_.reserve(cap);
  return slot;
}

std::uint64_t RoutineRunner::Start(Behaviour& owner, Routine r, std::string_view label) {
  if (!r.valid() || r.done()) return 0;
  // Ids whose low bits are 0 are skipped: 0 marks a slot that is not live.
  if (static_cast<std::uint32_t>(nextId_) == 0) ++nextId_;
  const std::uint64_t id = nextId_++;
  const std::uint32_t slot = Acquire();
  Hot& h = hot_[slot];
  h.routine = std::move(r);
  h.owner = owner.handle();
  h.live = static_cast<std::uint32_t>(id);
  h.frame = Time::frameCount();
  slots_[slot] = Slot{id, false, &owner, label};
  ++live_;
  // It runs at once up to its first wait.
  ++depth_;
  hot_[slot].routine.Resume();
  --depth_;
  const bool finished = hot_[slot].routine.done();
  // It goes on in a later frame than this one: filed when a later tick begins.
  if (finished)
    Finish(slot);
  else if (!slots_[slot].stopped)
    started_.push_back({0.0, &hot_[slot].routine.outer(), slot, static_cast<std::uint32_t>(id)});
  if (depth_ == 0 && !stopped_.empty()) Sweep();
  return finished ? 0 : id;
}

void RoutineRunner::Finish(std::uint32_t slot) {
  try {
    hot_[slot].routine.RethrowIfFailed();
  } catch (const std::exception& ex) {
    Engine::ReportCallbackError(ObjectRegistry::Alive(hot_[slot].owner) ? slots_[slot].owner : nullptr, slots_[slot].label, ex);
  }
  Release(slot);
}

void RoutineRunner::AfterStep(std::uint32_t slot) {
  if (hot_[slot].routine.done())
    Finish(slot);
  else if (!slots_[slot].stopped)
    File(slot);
}

void RoutineRunner::File(std::uint32_t slot) {
  const RoutineState& st = hot_[slot].routine.outer();
  const auto seq = static_cast<std::uint32_t>(slots_[slot].id);
  switch (st.kind) {
    case WaitKind::GameTime: game_.Push(st.target, &st, slot, seq); return;
    case WaitKind::Realtime: real_.Push(st.target, &st, slot, seq); return;
    case WaitKind::NextFrame:
    case WaitKind::None:
    case WaitKind::Ended: {
      Waiting& w = nextFrame_.emplace_back();
      w.target = 0;
      w.state = &st;
      w.slot = slot;
      w.seq = seq;
      return;
    }
  }
}

void RoutineRunner::Release(std::uint32_t slot) {
  Routine r = std::move(hot_[slot].routine);
  hot_[slot].live = 0;
  hot_[slot].owner = {};
  slots_[slot] = Slot{};
  free_.push_back(slot);
  --live_;
  // Destroying the frame runs its locals' destructors, which may start or
  // stop routines: the slot is already free.
  r.Reset();
}

void RoutineRunner::MarkStopped(std::uint32_t slot) {
  Slot& s = slots_[slot];
  if (s.stopped) return;
  s.stopped = true;
  hot_[slot].live = 0;
  // Its frame lives on until the sweep; should its entry come due before
  // then, resuming it does nothing and it then waits for nothing, so it
  // drops out of its queue without a resume ever asking whether it was
  // stopped. (If it is running now, its next wait writes over the kind; it
  // is filed, and the sweep points that entry at gone_.)
  RoutineState& st = hot_[slot].routine.outer();
  st.leaf = std::noop_coroutine();
  st.kind = WaitKind::Ended;
  stopped_.push_back(slot);
}

void RoutineRunner::StopAll(const Behaviour& owner) {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].id != 0 && slots_[i].owner == &owner) MarkStopped(static_cast<std::uint32_t>(i));
  if (depth_ == 0 && !stopped_.empty()) Sweep();
}

void RoutineRunner::Stop(const Behaviour& owner, std::uint64_t id) {
  if (id == 0) return;
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].id == id && slots_[i].owner == &owner) MarkStopped(static_cast<std::uint32_t>(i));
  if (depth_ == 0 && !stopped_.empty()) Sweep();
}

std::size_t RoutineRunner::Count(const Behaviour& owner) const {
  std::size_t n = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].id != 0 && slots_[i].owner == &owner && !slots_[i].stopped && !hot_[i].routine.done()) ++n;
  return n;
}

void RoutineRunner::Sweep() {
  // In the order they were stopped; frames that stop more as they go add to the list.
  ++depth_;
  for (std::size_t i = 0; i < stopped_.size(); ++i) {
    const std::uint32_t slot = stopped_[i];
    if (slots_[slot].id == 0 || !slots_[slot].stopped) continue;
    Forget(slot);
    Release(slot);
    ++stale_;  // its place in a queue, if it had one
  }
  stopped_.clear();
  --depth_;
  DropStale();
}

void RoutineRunner::Forget(std::uint32_t slot) {
  // A stopped routine waits in a run under the target of its last wait (a
  // stop writes over the kind, not the target): the runs are sorted by
  // target, so a search finds the stretch where it may be.
  const double target = hot_[slot].routine.outer().target;
  const auto seq = static_cast<std::uint32_t>(slots_[slot].id);
  for (WaitQueue* q : {&game_, &real_}) {
    std::uint64_t lo = q->head_, hi = q->tail_;
    while (lo < hi) {
      const std::uint64_t mid = lo + (hi - lo) / 2;
      if (q->At(mid).target < target)
        lo = mid + 1;
      else
        hi = mid;
    }
    for (; lo != q->tail_ && q->At(lo).target == target; ++lo) {
      Waiting& w = q->At(lo);
      if (w.slot == slot && w.seq == seq) {
        w.state = &gone_;
        return;
      }
    }
  }
}

void RoutineRunner::DropStale() {
  const std::size_t queued = nextFrame_.size() + started_.size() + game_.size() + real_.size();
  if (stale_ < 64 || stale_ * 2 < queued) return;
  auto over = [this](const Waiting& w) { return hot_[w.slot].live != w.seq; };
  std::erase_if(nextFrame_, over);
  std::erase_if(started_, over);
  game_.DropIf(over);
  real_.DropIf(over);
  stale_ = 0;
}

// Resumes the routine of an entry of a run being taken in place. True when it
// waits on the run's clock again, no sooner than `back` (the run's last
// target so far, which it becomes): it stays in the run. Otherwise it went
// where it belongs now (the heap beside the run, another queue, or its end).
// Its frame outlives the step (a routine stopped meanwhile is destroyed only
// once the tick is over): what it waits for next is read there. One stopped
// since it was filed resumes nothing and waits for nothing. Filed even if it
// was stopped during this step: the sweep at the end of the tick points the
// entry at `gone_` before it destroys the frame.
template <WaitKind Kind>
[[gnu::always_inline]] inline bool RoutineRunner::StepInRun(WaitQueue& q, const Waiting& w, double& back) {
  const RoutineState& st = *w.state;
  st.leaf.resume();
  if (st.kind == Kind) [[likely]] {
    if (st.target >= back) [[likely]] {
      back = st.target;
      return true;
    }
    q.PushOutOfOrder({st.target, &st, w.slot, w.seq});
    return false;
  }
  if (w.state != &gone_) AfterStep(w.slot);  // gone: its slot may serve another routine now
  return false;
}

// The due front of one run, in start order, and nothing else is due: each
// routine is resumed where its entry lies, and one that waits on the same
// clock again (most do) goes straight on the back of the same run. Every
// entry taken leaves room for the one filed, so the ring never grows here,
// and nothing else files on this run meanwhile (routines started now wait
// for the next tick, and one that now waits on something else goes to
// another queue): the run's ends are kept in locals.
template <WaitKind Kind>
void RoutineRunner::RunInPlace(double now) {
  WaitQueue& q = Kind == WaitKind::GameTime ? game_ : real_;
  Waiting* const first = q.ring_.data();
  Waiting* const last = first + q.ring_.size();
  const std::size_t mask = q.ring_.size() - 1;
  const std::uint64_t head = q.head_, end = q.tail_;
  Waiting* const take0 = first + (static_cast<std::size_t>(head) & mask);
  Waiting* take = take0;
  // The entries there were when the tick began end where the first is filed.
  Waiting* const put0 = first + (static_cast<std::size_t>(end) & mask);
  Waiting* put = put0;
  double back = first[static_cast<std::size_t>(end - 1) & mask].target;
  // Where the due ones end: the run is sorted by target, so a search finds it
  // and no entry is tested on its own.
  std::uint64_t lo = head + 1, hi = end;  // the front one is due
  while (lo < hi) {
    const std::uint64_t mid = lo + (hi - lo) / 2;
    if (first[static_cast<std::size_t>(mid) & mask].target <= now)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == end) return RunWholeRun<Kind>();
  Waiting* const due = first + (static_cast<std::size_t>(lo) & mask);
  for (;;) {
    if (take == last) take = first;
    if (put == last) put = first;
    if (take == due) break;
    // A stretch in which neither end wraps around the ring.
    Waiting* const stop = take + std::min((take < due ? due : last) - take, last - put);
    for (; take != stop; ++take) {
      // The entry taken is still where it was after the step: the ring
      // always keeps one place free, so nothing is filed over it before this.
      const Waiting* w = take;
      if (!StepInRun<Kind>(q, *w, back)) continue;
      put->state = w->state;
      put->slot = w->slot;
      put->seq = w->seq;
      put->target = back;
      ++put;
    }
  }
  // Fewer than the ring holds were taken or filed (one place stays free): no
  // wrap is lost.
  const auto taken = static_cast<std::uint64_t>(take - take0) & mask;
  const auto filed = static_cast<std::uint64_t>(put - put0) & mask;
  // Those filed here are in start order among themselves; only the first may
  // have started before the entry in front of it.
  if (filed != 0 && taken < end - head &&
      first[static_cast<std::size_t>(end) & mask].seq < first[static_cast<std::size_t>(end - 1) & mask].seq)
    q.breaks_.push_back(end);
  q.head_ = head + taken;
  q.tail_ = end + filed;
  q.Consumed();
}

// Every entry of the run is due, in start order, and nothing else is: the
// steady case of routines that each wait one length again and again. The
// run is taken whole, so each routine files its next wait where its entry
// lay: while none drops out, only its target changes. One that ends, stops,
// waits on something else or out of order leaves a gap, and those behind it
// close up (in start order among themselves, so the run keeps no break).
template <WaitKind Kind>
void RoutineRunner::RunWholeRun() {
  WaitQueue& q = Kind == WaitKind::GameTime ? game_ : real_;
  const std::uint64_t head = q.head_, end = q.tail_;
  const std::size_t size = q.ring_.size(), mask = size - 1;
  Waiting* const ring = q.ring_.data();
  double back = -std::numeric_limits<double>::infinity();
  std::uint64_t pos = head;
  // Nothing has dropped out yet: each stays where it is.
  while (pos != end) {
    Waiting* const b = ring + (static_cast<std::size_t>(pos) & mask);
    Waiting* const e = b + std::min<std::uint64_t>(end - pos, size - (static_cast<std::size_t>(pos) & mask));
    Waiting* w = b;
    for (; w != e; ++w) {
      if (!StepInRun<Kind>(q, *w, back)) [[unlikely]]
        break;
      w->target = back;
    }
    pos += static_cast<std::uint64_t>(w - b);
    if (w != e) break;
  }
  if (pos != end) {
    // The one at pos dropped out: those behind it close up.
    std::uint64_t put = pos;
    for (++pos; pos != end; ++pos) {
      const Waiting& w = ring[static_cast<std::size_t>(pos) & mask];
      if (!StepInRun<Kind>(q, w, back)) continue;
      Waiting& to = ring[static_cast<std::size_t>(put++) & mask];
      to.target = back;
      to.state = w.state;
      to.slot = w.slot;
      to.seq = w.seq;
    }
    q.tail_ = put;
  }
  q.Consumed();
}

void RoutineRunner::RunDue(double gameTime, double realtime, std::uint64_t frame) {
  if (depth_ > 0) return;  // not from inside a routine
  ++depth_;
  // Routines started in an earlier frame join the queues; those of this frame wait.
  if (!started_.empty()) {
    std::size_t keep = 0;
    for (const Waiting& w : started_) {
      if (hot_[w.slot].live != w.seq) continue;  // stopped since
      if (hot_[w.slot].frame >= frame)
        started_[keep++] = w;
      else
        File(w.slot);
    }
    started_.resize(keep);
  }
  const double gameNow = gameTime + kEps, realNow = realtime + kEps;
  const bool gameDue = game_.Due(gameNow), realDue = real_.Due(realNow);
  // Most frames: only waits on one clock are due, all at the front of its run.
  if (nextFrame_.empty() && gameDue != realDue) {
    if (gameDue && !game_.HeapDue(gameNow) && game_.DueRunInStartOrder(gameNow)) {
      RunInPlace<WaitKind::GameTime>(gameNow);
      return Ran();
    }
    if (realDue && !real_.HeapDue(realNow) && real_.DueRunInStartOrder(realNow)) {
      RunInPlace<WaitKind::Realtime>(realNow);
      return Ran();
    }
  }
  // This frame's routines: every one waiting for a frame, and the waits that
  // are over. Later filings go to the queues, for a later frame.
  due_.clear();
  due_.swap(nextFrame_);
  if (gameDue) game_.TakeDue(gameNow, due_);
  if (realDue) real_.TakeDue(realNow, due_);
  // Started earlier, runs earlier (ids count up; their low bits wrap after
  // four billion starts, costing at most one frame's order then).
  auto byStart = [](const Waiting& a, const Waiting& b) { return a.seq < b.seq; };
  if (!std::is_sorted(due_.begin(), due_.end(), byStart)) std::sort(due_.begin(), due_.end(), byStart);
  for (std::size_t i = 0; i < due_.size(); ++i) {
    const std::uint32_t slot = due_[i].slot;
    Hot& h = hot_[slot];
    if (h.live != due_[i].seq) continue;  // ended or stopped since it was filed
    h.routine.Resume();
    AfterStep(slot);
  }
  due_.clear();
  Ran();
}

void RoutineRunner::Ran() {
  --depth_;
  if (!stopped_.empty()) Sweep();
}

}  // namespace mv
