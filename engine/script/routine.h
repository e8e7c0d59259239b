#pragma once
// Step sequences as C++20 coroutines.
//
//   Routine Blink() {
//     co_await Wait(0.5f);          // game time: holds while timeScale is 0
//     co_await WaitRealtime(0.1f);  // unscaled time
//     co_await NextFrame();
//     co_await Other();             // a nested sequence, run to its end
//   }
//
// A Routine is started suspended; the runner resumes it at once up to its
// first wait. Its frame (and with it every nested frame) is destroyed with the
// Routine object, so locals' destructors run and nothing resumes afterwards.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <new>
#include <utility>

#include "engine/core/time.h"
#include "engine/script/frame_pool.h"

namespace mv {

// Ended: the outermost routine has run to its end (or failed).
enum class WaitKind : std::uint8_t { None, GameTime, Realtime, NextFrame, Ended };

// What the outermost routine waits for, shared by all its nested frames.
struct RoutineState {
  WaitKind kind = WaitKind::None;
  double target = 0;
  std::coroutine_handle<> leaf{};   // the innermost frame: the one to resume
  int depth = 0;                    // nested routines running inside the outermost
};

// The clocks a wait reads.
struct RoutineClock {
  static double GameTime() { return Time::time(); }
  static double Realtime() { return Time::unscaledTime(); }
  static std::uint64_t Frame() { return Time::frameCount(); }
};

class Routine {
 public:
  struct promise_type;
  using handle_type = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(handle_type h) noexcept {
      auto cont = h.promise().continuation;
      if (cont) {
        h.promise().state->leaf = cont;
        --h.promise().state->depth;
        return cont;
      }
      // The outermost one: whoever resumed it reads this instead of asking done().
      h.promise().own.kind = WaitKind::Ended;
      return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineState own{};
    RoutineState* state = &own;
    std::coroutine_handle<> continuation{};
    // What escaped the routine, if anything did. Held out of the frame, so the
    // frame has nothing to destroy and a resume keeps to the fewest registers.
    std::exception_ptr* error = nullptr;

    Routine get_return_object() {
      own.leaf = handle_type::from_promise(*this);
      return Routine(handle_type::from_promise(*this));
    }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept {
      if (!error) error = new (std::nothrow) std::exception_ptr(std::current_exception());
    }

    static void* operator new(std::size_t n) { return FramePool::Allocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { FramePool::Free(p, n); }
  };

  Routine() = default;
  explicit Routine(handle_type h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  void Reset() {
    if (h_) {
      delete h_.promise().error;
      h_.destroy();
    }
    h_ = {};
  }

  // Runs the routine up to its next wait (or its end).
  // The innermost frame is the one to go on with (the routine itself when
  // nothing is nested).
  void Resume() { h_.promise().own.leaf.resume(); }
  // Once done: rethrows what escaped the routine, if anything did.
  void RethrowIfFailed() {
    if (!h_ || !h_.done() || !h_.promise().error) return;
    std::exception_ptr* e = std::exchange(h_.promise().error, nullptr);
    const std::exception_ptr failure = std::move(*e);
    delete e;
    std::rethrow_exception(failure);
  }
  const RoutineState& state() const { return *h_.promise().state; }
  // What the routine waits for when it is the outermost one (as every routine
  // its runner holds is): the same as state(), one load less.
  const RoutineState& outer() const { return h_.promise().own; }
  RoutineState& outer() { return h_.promise().own; }

  // co_await of a nested routine: it runs with the parent's state and hands
  // control back to the parent when it ends.
  struct NestedAwaiter {
    handle_type child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      child.promise().state = parent.promise().state;
      child.promise().continuation = parent;
      child.promise().state->leaf = child;
      ++child.promise().state->depth;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(*child.promise().error);
    }
  };
  NestedAwaiter operator co_await() & { return NestedAwaiter{h_}; }
  NestedAwaiter operator co_await() && { return NestedAwaiter{h_}; }

 private:
  handle_type h_{};
};

template <WaitKind Kind>
struct WaitAwaiter {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {  // NOLINT
    // The frame to resume (st.leaf) is already this one: nested routines set
    // it when they start and when they hand back to their parent.
    auto& st = *h.promise().state;
    st.kind = Kind;
    if constexpr (Kind == WaitKind::Realtime) st.target = RoutineClock::Realtime() + seconds;
    if constexpr (Kind == WaitKind::GameTime) st.target = RoutineClock::GameTime() + seconds;
  }
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time (stopped while timeScale is 0).
inline WaitAwaiter<WaitKind::GameTime> Wait(double seconds) { return {seconds}; }
// Waits `seconds` of unscaled time.
inline WaitAwaiter<WaitKind::Realtime> WaitRealtime(double seconds) { return {seconds}; }
// Waits until the next frame.
inline WaitAwaiter<WaitKind::NextFrame> NextFrame() { return {0.0}; }

}  // namespace mv
