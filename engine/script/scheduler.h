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

// The step sequences of every script. A routine waits in one of three places:
// the routines due next frame, the game-time waits and the real-time waits,
// each kept in order of its targets, so a frame takes the due ones from the
// front and never looks at a routine that is still waiting. Routines due in
// the same frame run in the order they were started.
class RoutineRunner {
 public:
  RoutineRunner() = default;
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner();

  std::uint64_t Start(Behaviour& owner, Routine r, std::string_view label);
  void StopAll(const Behaviour& owner);
  void Stop(const Behaviour& owner, std::uint64_t id);
  std::size_t Count(const Behaviour& owner) const;
  std::size_t size() const { return live_; }
  // Resumes every routine whose wait is over.
  void RunDue(double gameTime, double realtime, std::uint64_t frame);
  void Reserve(std::size_t n);

 private:
  // A routine's place in a queue (16 bytes). `seq` (the low bits of its id)
  // tells an entry whose routine has ended, its slot free or serving
  // another routine, from a live one, and orders routines by their start.
  struct Waiting {
    double target;
    std::uint32_t slot;
    std::uint32_t seq;
  };

  // Waits in order of their targets. Waits of one length filed frame after
  // frame come in order and go on the back of a sorted run; a shorter wait
  // filed behind longer ones goes on a heap beside it.
  class WaitQueue {
   public:
    void Push(double target, std::uint32_t slot, std::uint32_t seq) {
      // The run is never left empty-but-consumed (TakeDue clears it), so its
      // last entry is a live one.
      if (!run_.empty() && target < run_.back().target) {
        PushOutOfOrder({target, slot, seq});
        return;
      }
      // Written field by field: no copy through the stack on the way.
      Waiting& w = run_.emplace_back();
      w.target = target;
      w.slot = slot;
      w.seq = seq;
    }
    // Moves every wait whose target is at or before `now` to `out`.
    void TakeDue(double now, std::vector<Waiting>& out);
    std::size_t size() const { return run_.size() - head_ + heap_.size(); }
    void Reserve(std::size_t n);
    // Drops the entries `stale` says are over.
    template <class Stale>
    void DropIf(Stale stale);

   private:
    void PushOutOfOrder(const Waiting& w);
    std::vector<Waiting> run_;   // sorted by target from head_ on
    std::size_t head_ = 0;
    std::vector<Waiting> heap_;  // min-heap on target
  };

  struct Slot {  // read on every resume
    Routine routine;
    Handle ownerHandle{};
    std::uint32_t live = 0;   // the low bits of its id while it may be resumed; 0 once stopped or free
    bool stopped = false;
    std::uint64_t id = 0;     // 0: free
    std::uint64_t frame = 0;  // the frame it started in
  };
  struct Cold {
    Behaviour* owner = nullptr;
    std::string_view label;
  };

  std::uint32_t Acquire();
  void Step(std::uint32_t slot);
  void File(std::uint32_t slot);     // after a step: into the queue of what it waits for
  void Release(std::uint32_t slot);  // destroys the frame, frees the slot
  void MarkStopped(std::uint32_t slot);
  void Sweep();
  void DropStale();

  std::vector<Slot> slots_;
  std::vector<Cold> cold_;
  std::vector<std::uint32_t> free_;
  std::vector<Waiting> nextFrame_;  // in the order they were filed
  // Started since the last tick began: filed when a tick of a later frame begins.
  std::vector<Waiting> started_;
  WaitQueue game_, real_;
  std::vector<Waiting> due_;        // the routines of the frame being run
  std::vector<std::uint32_t> stopped_;  // destroyed once no routine is running
  std::size_t live_ = 0;
  std::size_t stale_ = 0;  // queue entries of routines that ended
  int depth_ = 0;          // > 0 while some routine is running
  std::uint64_t nextId_ = 1;
};

}  // namespace mv
