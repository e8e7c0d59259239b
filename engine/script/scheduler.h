#pragma once
// Delayed and repeating calls by name. They run on game time, survive their
// object being hidden, and end only when cancelled or with their script.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/script/routine.h"

namespace mv {

class Behaviour;
struct MethodEntry;

class Scheduler {
 public:
  void Add(Behaviour& owner, const MethodEntry& method, double delay, double repeatEvery);
  void Cancel(const Behaviour& owner);
  void Cancel(const Behaviour& owner, std::string_view method);
  bool IsPending(const Behaviour& owner) const;
  bool IsPending(const Behaviour& owner, std::string_view method) const;
  // Runs every call due at game time `now` that was set before `frame`.
  void RunDue(double now, std::uint64_t frame);
  std::size_t size() const { return calls_.size(); }
  void Reserve(std::size_t n) { calls_.reserve(n); }

 private:
  struct Call {
    Behaviour* owner;
    Handle ownerHandle;
    const MethodEntry* method;
    double due;
    double every;  // < 0: once
    std::uint64_t frame;
    bool cancelled;
  };
  std::vector<Call> calls_;
  bool running_ = false;
};

class RoutineRunner {
 public:
  std::uint64_t Start(Behaviour& owner, Routine r, std::string_view label);
  void StopAll(const Behaviour& owner);
  void Stop(const Behaviour& owner, std::uint64_t id);
  std::size_t Count(const Behaviour& owner) const;
  std::size_t size() const;
  // Resumes every routine whose wait is over.
  void RunDue(double gameTime, double realtime, std::uint64_t frame);
  void Reserve(std::size_t n) {
    entries_.reserve(n);
    added_.reserve(n);
  }

 private:
  struct Entry {
    Routine routine;
    Behaviour* owner;
    Handle ownerHandle;
    std::string_view label;
    std::uint64_t id;
    std::uint64_t frame;  // the frame it last ran in: it runs again in a later one
    bool stopped;
  };
  void Step(Entry& e);
  void Sweep();
  std::vector<Entry> entries_;
  std::vector<Entry> added_;   // started while routines were running
  int depth_ = 0;              // > 0 while some routine is running
  std::uint64_t nextId_ = 1;
  bool anyStopped_ = false;
};

}  // namespace mv
