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

std::uint64_t RoutineRunner::Start(Behaviour& owner, Routine r, std::string_view label) {
  if (!r.valid() || r.done()) return 0;
  const std::uint64_t id = nextId_++;
  Entry e{std::move(r), &owner, owner.handle(), label, id, Time::frameCount(), false};
  // It runs at once up to its first wait.
  ++depth_;
  Step(e);
  --depth_;
  const bool finished = e.routine.done();
  if (!finished) (depth_ > 0 ? added_ : entries_).push_back(std::move(e));
  if (depth_ == 0 && anyStopped_) Sweep();
  return finished ? 0 : id;
}

void RoutineRunner::Step(Entry& e) {
  try {
    e.routine.Resume();
    if (e.routine.done()) e.routine.RethrowIfFailed();
  } catch (const std::exception& ex) {
    Engine::ReportCallbackError(ObjectRegistry::Alive(e.ownerHandle) ? e.owner : nullptr, e.label, ex);
    e.routine.Reset();
  }
}

void RoutineRunner::StopAll(const Behaviour& owner) {
  auto mark = [&](std::vector<Entry>& v) {
    for (auto& e : v)
      if (e.owner == &owner && !e.stopped) e.stopped = anyStopped_ = true;
  };
  mark(entries_);
  mark(added_);
  if (depth_ == 0) Sweep();
}

void RoutineRunner::Stop(const Behaviour& owner, std::uint64_t id) {
  for (auto* v : {&entries_, &added_})
    for (auto& e : *v)
      if (e.owner == &owner && e.id == id) e.stopped = anyStopped_ = true;
  if (depth_ == 0) Sweep();
}

std::size_t RoutineRunner::Count(const Behaviour& owner) const {
  std::size_t n = 0;
  for (auto* v : {&entries_, &added_})
    for (auto& e : *v)
      if (e.owner == &owner && !e.stopped && !e.routine.done()) ++n;
  return n;
}

std::size_t RoutineRunner::size() const { return entries_.size() + added_.size(); }

void RoutineRunner::Sweep() {
  // Destroying a frame runs its locals' destructors, which may stop more.
  anyStopped_ = false;
  auto gone = [](const Entry& e) { return e.stopped || e.routine.done() || !ObjectRegistry::Alive(e.ownerHandle); };
  std::erase_if(entries_, gone);
  std::erase_if(added_, gone);
}

void RoutineRunner::RunDue(double gameTime, double realtime, std::uint64_t frame) {
  ++depth_;
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.stopped || e.routine.done()) continue;
    if (!ObjectRegistry::Alive(e.ownerHandle)) {
      e.stopped = anyStopped_ = true;
      continue;
    }
    if (e.frame >= frame) continue;
    const RoutineState& st = e.routine.state();
    bool due = false;
    switch (st.kind) {
      case WaitKind::GameTime: due = gameTime + kEps >= st.target; break;
      case WaitKind::Realtime: due = realtime + kEps >= st.target; break;
      case WaitKind::NextFrame:
      case WaitKind::None: due = true; break;
    }
    if (!due) continue;
    e.frame = frame;
    Step(entries_[i]);
    if (entries_[i].routine.done()) anyStopped_ = true;
  }
  --depth_;
  if (!added_.empty()) {
    for (auto& e : added_) entries_.push_back(std::move(e));
    added_.clear();
  }
  if (anyStopped_) Sweep();
}

}  // namespace mv
