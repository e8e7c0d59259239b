#include "engine/script/scheduler.h"

#include <algorithm>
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

void RoutineRunner::WaitQueue::TakeDue(double now, std::vector<Waiting>& out) {
  std::size_t end = head_;
  while (end < run_.size() && run_[end].target <= now) ++end;
  if (end != head_) {
    out.insert(out.end(), run_.begin() + static_cast<std::ptrdiff_t>(head_), run_.begin() + static_cast<std::ptrdiff_t>(end));
    head_ = end;
    if (head_ == run_.size()) {
      run_.clear();
      head_ = 0;
    } else if (head_ >= 256 && head_ * 2 >= run_.size()) {
      run_.erase(run_.begin(), run_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
  }
  while (!heap_.empty() && heap_.front().target <= now) {
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    out.push_back(heap_.back());
    heap_.pop_back();
  }
}

void RoutineRunner::WaitQueue::Reserve(std::size_t n) {
  run_.reserve(n);
  heap_.reserve(n);
}

template <class Stale>
void RoutineRunner::WaitQueue::DropIf(Stale stale) {
  run_.erase(run_.begin(), run_.begin() + static_cast<std::ptrdiff_t>(head_));
  head_ = 0;
  std::erase_if(run_, stale);
  std::erase_if(heap_, stale);
  std::make_heap(heap_.begin(), heap_.end(), Later{});
}

RoutineRunner::~RoutineRunner() {
  // Frames may stop or start routines as their locals go: nothing runs now.
  ++depth_;
  for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].routine.Reset();
}

void RoutineRunner::Reserve(std::size_t n) {
  slots_.reserve(n);
  cold_.reserve(n);
  free_.reserve(n);
  stopped_.reserve(n);
  started_.reserve(n);
  nextFrame_.reserve(n);
  due_.reserve(n);
  game_.Reserve(n);
  real_.Reserve(n);
}

std::uint32_t RoutineRunner::Acquire() {
  if (!free_.empty()) {
    const std::uint32_t slot = free_.back();
    free_.pop_back();
    return slot;
  }
  const auto slot = static_cast<std::uint32_t>(slots_.size());
  slots_.emplace_back();
  cold_.emplace_back();
  // Each of these holds at most one entry per slot: size them with the slots.
  const std::size_t cap = slots_.capacity();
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
  Slot& s = slots_[slot];
  s.routine = std::move(r);
  s.ownerHandle = owner.handle();
  s.id = id;
  s.live = static_cast<std::uint32_t>(id);
  s.frame = Time::frameCount();
  s.stopped = false;
  cold_[slot] = Cold{&owner, label};
  ++live_;
  // It runs at once up to its first wait.
  ++depth_;
  Step(slot);
  --depth_;
  const bool finished = slots_[slot].routine.done();
  // It goes on in a later frame than this one: filed when a later tick begins.
  if (finished)
    Release(slot);
  else if (!slots_[slot].stopped)
    started_.push_back({0.0, slot, static_cast<std::uint32_t>(id)});
  if (depth_ == 0 && !stopped_.empty()) Sweep();
  return finished ? 0 : id;
}

[[gnu::always_inline]] inline void RoutineRunner::Step(std::uint32_t slot) {
  try {
    // The slot table may grow while the routine runs: no reference is kept across the step.
    slots_[slot].routine.Resume();
    Routine& r = slots_[slot].routine;
    if (r.done()) r.RethrowIfFailed();
  } catch (const std::exception& ex) {
    const Slot& s = slots_[slot];
    Engine::ReportCallbackError(ObjectRegistry::Alive(s.ownerHandle) ? cold_[slot].owner : nullptr, cold_[slot].label, ex);
    slots_[slot].routine.Reset();
  }
}

[[gnu::always_inline]] inline void RoutineRunner::File(std::uint32_t slot) {
  const Slot& s = slots_[slot];
  const RoutineState& st = s.routine.state();
  switch (st.kind) {
    case WaitKind::GameTime: game_.Push(st.target, slot, static_cast<std::uint32_t>(s.id)); return;
    case WaitKind::Realtime: real_.Push(st.target, slot, static_cast<std::uint32_t>(s.id)); return;
    case WaitKind::NextFrame:
    case WaitKind::None: {
      Waiting& w = nextFrame_.emplace_back();
      w.target = 0;
      w.slot = slot;
      w.seq = static_cast<std::uint32_t>(s.id);
      return;
    }
  }
}

void RoutineRunner::Release(std::uint32_t slot) {
  Routine r = std::move(slots_[slot].routine);
  Slot& s = slots_[slot];
  s.id = 0;
  s.live = 0;
  s.stopped = false;
  s.ownerHandle = {};
  cold_[slot] = Cold{};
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
  s.live = 0;
  stopped_.push_back(slot);
}

void RoutineRunner::StopAll(const Behaviour& owner) {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].id != 0 && cold_[i].owner == &owner) MarkStopped(static_cast<std::uint32_t>(i));
  if (depth_ == 0 && !stopped_.empty()) Sweep();
}

void RoutineRunner::Stop(const Behaviour& owner, std::uint64_t id) {
  if (id == 0) return;
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].id == id && cold_[i].owner == &owner) MarkStopped(static_cast<std::uint32_t>(i));
  if (depth_ == 0 && !stopped_.empty()) Sweep();
}

std::size_t RoutineRunner::Count(const Behaviour& owner) const {
  std::size_t n = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].id != 0 && cold_[i].owner == &owner && !slots_[i].stopped && !slots_[i].routine.done()) ++n;
  return n;
}

void RoutineRunner::Sweep() {
  // In the order they were stopped; frames that stop more as they go add to the list.
  ++depth_;
  for (std::size_t i = 0; i < stopped_.size(); ++i) {
    const std::uint32_t slot = stopped_[i];
    if (slots_[slot].id == 0 || !slots_[slot].stopped) continue;
    Release(slot);
    ++stale_;  // its place in a queue, if it had one
  }
  stopped_.clear();
  --depth_;
  DropStale();
}

void RoutineRunner::DropStale() {
  const std::size_t queued = nextFrame_.size() + started_.size() + game_.size() + real_.size();
  if (stale_ < 64 || stale_ * 2 < queued) return;
  auto over = [this](const Waiting& w) { return slots_[w.slot].live != w.seq; };
  std::erase_if(nextFrame_, over);
  std::erase_if(started_, over);
  game_.DropIf(over);
  real_.DropIf(over);
  stale_ = 0;
}

void RoutineRunner::RunDue(double gameTime, double realtime, std::uint64_t frame) {
  if (depth_ > 0) return;  // not from inside a routine
  ++depth_;
  // This frame's routines: every one waiting for a frame, and the waits that
  // are over. Later filings go to the queues, for a later frame.
  // Routines started in an earlier frame join the queues; those of this frame wait.
  if (!started_.empty()) {
    std::size_t keep = 0;
    for (const Waiting& w : started_) {
      const Slot& s = slots_[w.slot];
      if (s.live != w.seq) continue;  // stopped since
      if (s.frame >= frame)
        started_[keep++] = w;
      else
        File(w.slot);
    }
    started_.resize(keep);
  }
  due_.clear();
  due_.swap(nextFrame_);
  game_.TakeDue(gameTime + kEps, due_);
  real_.TakeDue(realtime + kEps, due_);
  // Started earlier, runs earlier (ids count up; their low bits wrap after
  // four billion starts, costing at most one frame's order then).
  auto byStart = [](const Waiting& a, const Waiting& b) { return a.seq < b.seq; };
  if (!std::is_sorted(due_.begin(), due_.end(), byStart)) std::sort(due_.begin(), due_.end(), byStart);
  for (std::size_t i = 0; i < due_.size(); ++i) {
    const std::uint32_t slot = due_[i].slot;
    const Slot& s = slots_[slot];
    if (s.live != due_[i].seq) continue;  // ended or stopped since it was filed
    if (!ObjectRegistry::Alive(s.ownerHandle)) {
      MarkStopped(slot);
      continue;
    }
    Step(slot);
    const Slot& after = slots_[slot];
    if (after.routine.done())
      Release(slot);
    else if (!after.stopped)
      File(slot);
  }
  due_.clear();
  --depth_;
  if (!stopped_.empty()) Sweep();
}

}  // namespace mv
