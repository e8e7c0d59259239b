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
  RoutineRunner();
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
  // A routine's place in a queue (24 bytes). `seq` (the low bits of its id)
  // tells an entry whose routine has ended, its slot free or serving
  // another routine, from a live one, and orders routines by their start.
  // `state` is what the routine waits for, in its frame: a routine waiting
  // in a sorted run is resumed and asked what it waits for next straight
  // from its entry. No entry of a run outlives its frame: when a stopped
  // routine's frame is destroyed, its entry there is pointed at `gone_`.
  // (Entries elsewhere are taken through their slot, once `seq` says the
  // routine is still live.)
  struct Waiting {
    double target;
    const RoutineState* state;
    std::uint32_t slot;
    std::uint32_t seq;
  };

  // Waits in order of their targets. Waits of one length filed frame after
  // frame come in order and go on the back of a sorted run (a ring, so taking
  // from its front and filing on its back never moves the rest); a shorter
  // wait filed behind longer ones goes on a heap beside it. The run also
  // notes where it stops being in the order of the routines' starts, so a
  // frame whose due waits are all in one stretch of the run in start order
  // runs them where they lie.
  class WaitQueue {
   public:
    void Push(double target, const RoutineState* state, std::uint32_t slot, std::uint32_t seq) {
      if (head_ != tail_) {
        const Waiting& back = At(tail_ - 1);
        if (target < back.target) {
          PushOutOfOrder({target, state, slot, seq});
          return;
        }
        if (seq < back.seq) breaks_.push_back(tail_);
      }
      // One place is always left free, so a full ring and an empty one differ.
      if (tail_ - head_ + 1 >= ring_.size()) Grow(tail_ - head_ + 2);
      // Written field by field: no copy through the stack on the way.
      Waiting& w = At(tail_++);
      w.target = target;
      w.state = state;
      w.slot = slot;
      w.seq = seq;
    }
    // Moves every wait whose target is at or before `now` to `out`.
    void TakeDue(double now, std::vector<Waiting>& out);
    bool Due(double now) const { return RunDue(now) || HeapDue(now); }
    bool RunDue(double now) const { return head_ != tail_ && At(head_).target <= now; }
    bool HeapDue(double now) const { return !heap_.empty() && heap_.front().target <= now; }
    // Whether the due front of the run is in start order.
    bool DueRunInStartOrder(double now) const;
    std::size_t size() const { return static_cast<std::size_t>(tail_ - head_) + heap_.size(); }
    void Reserve(std::size_t n);
    // Drops the entries `stale` says are over.
    template <class Stale>
    void DropIf(Stale stale);

   private:
    friend class RoutineRunner;
    Waiting& At(std::uint64_t i) { return ring_[static_cast<std::size_t>(i) & (ring_.size() - 1)]; }
    const Waiting& At(std::uint64_t i) const { return ring_[static_cast<std::size_t>(i) & (ring_.size() - 1)]; }
    void PushOutOfOrder(const Waiting& w);
    void Grow(std::size_t atLeast);
    void Consumed();  // after taking from the front: forgets the breaks passed
    // The run: positions head_..tail_ (they only count up; a position's entry
    // is ring_[position mod the ring's size], a power of two), sorted by target.
    std::vector<Waiting> ring_;
    std::uint64_t head_ = 0, tail_ = 0;
    // Positions p in the run whose entry started before the one at p - 1, in
    // the order they were filed (those at or before head_ no longer matter).
    std::vector<std::uint64_t> breaks_;
    std::size_t breakHead_ = 0;
    std::vector<Waiting> heap_;  // min-heap on target
  };

  // A script's routines end with it: the engine stops them (StopAll) before
  // the script is gone, so a resume never asks whether its owner still lives.
  struct Hot {  // read on every resume (32 bytes: an entry is found with a shift)
    Routine routine;
    Handle owner{};           // to name the script in a failure report
    std::uint32_t live = 0;   // the low bits of its id while it may be resumed; 0 once stopped or free
    std::uint64_t frame = 0;  // the frame it started in
  };
  struct Slot {
    std::uint64_t id = 0;  // 0: free
    bool stopped = false;
    Behaviour* owner = nullptr;
    std::string_view label;
  };

  std::uint32_t Acquire();
  void AfterStep(std::uint32_t slot);  // done: reports a failure and releases it; else files it
  void Finish(std::uint32_t slot);
  void File(std::uint32_t slot);     // after a step: into the queue of what it waits for
  void Release(std::uint32_t slot);  // destroys the frame, frees the slot
  void MarkStopped(std::uint32_t slot);
  void Sweep();
  void Forget(std::uint32_t slot);  // before its frame goes: its entry in a run no longer points at it
  void DropStale();  // drops the queue entries of routines that ended or were stopped, once there are many
  void Ran();  // the end of a tick
  template <WaitKind Kind>
  void RunInPlace(double now);
  template <WaitKind Kind>
  void RunWholeRun();
  template <WaitKind Kind>
  bool StepInRun(WaitQueue& q, const Waiting& w, double& back);

  std::vector<Hot> hot_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<Waiting> nextFrame_;  // in the order they were filed
  // Started since the last tick began: filed when a tick of a later frame begins.
  std::vector<Waiting> started_;
  WaitQueue game_, real_;
  std::vector<Waiting> due_;        // the routines of the frame being run, when they come from more than one place
  std::vector<std::uint32_t> stopped_;  // destroyed once no routine is running
  std::size_t live_ = 0;
  std::size_t stale_ = 0;  // queue entries of routines that ended or were stopped
  // What a stopped routine's entry in a run points at once its frame is
  // gone: resuming it does nothing, and it waits for nothing.
  RoutineState gone_;
  int depth_ = 0;          // > 0 while some routine is running
  std::uint64_t nextId_ = 1;
};

}  // namespace mv
