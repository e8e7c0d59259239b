#pragma once
// A move-only void() callable with room for 48 bytes of captures in place, so
// that the usual completion (a lambda holding `this`, a Ref or two and a few
// numbers, or a std::function) costs no heap allocation. Larger captures
// still work; they go to the heap.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace mv {

class TweenCallback {
 public:
  static constexpr std::size_t kInlineSize = 48;

  TweenCallback() noexcept = default;
  TweenCallback(std::nullptr_t) noexcept {}

  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, TweenCallback> && std::is_invocable_v<D&>>>
  TweenCallback(F&& f) {  // NOLINT: implicit on purpose, like std::function
    if constexpr (std::is_pointer_v<D>) {
      if (f == nullptr) return;
    } else if constexpr (requires(const D& d) { d.operator bool(); }) {
      if (!static_cast<bool>(f)) return;  // an empty std::function
    }
    if constexpr (FitsInline<D>()) {
      ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
      ops_ = &InlineOps<D>;
    } else {
      *reinterpret_cast<D**>(buf_) = new D(std::forward<F>(f));
      ops_ = &HeapOps<D>;
    }
  }

  TweenCallback(TweenCallback&& o) noexcept { MoveFrom(o); }
  TweenCallback& operator=(TweenCallback&& o) noexcept {
    if (this != &o) {
      Reset();
      MoveFrom(o);
    }
    return *this;
  }
  TweenCallback(const TweenCallback&) = delete;
  TweenCallback& operator=(const TweenCallback&) = delete;
  ~TweenCallback() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }
  void operator()() {
    if (ops_) ops_->call(buf_);
  }
  void Reset() noexcept {
    if (ops_) ops_->destroy(buf_);
    ops_ = nullptr;
  }
  // True when the callable lives in the inline buffer (no heap).
  bool isInline() const noexcept { return ops_ && ops_->isInline; }

 private:
  struct Ops {
    void (*call)(void*);
    void (*move)(void* dst, void* src) noexcept;  // move-constructs dst, destroys src
    void (*destroy)(void*) noexcept;
    bool isInline;
  };

  template <class D>
  static constexpr bool FitsInline() {
    return sizeof(D) <= kInlineSize && alignof(D) <= alignof(std::max_align_t) &&
           std::is_nothrow_move_constructible_v<D>;
  }

  template <class D>
  static constexpr Ops InlineOps{
      [](void* p) { (*static_cast<D*>(p))(); },
      [](void* dst, void* src) noexcept {
        ::new (dst) D(std::move(*static_cast<D*>(src)));
        static_cast<D*>(src)->~D();
      },
      [](void* p) noexcept { static_cast<D*>(p)->~D(); },
      true,
  };

  template <class D>
  static constexpr Ops HeapOps{
      [](void* p) { (**static_cast<D**>(p))(); },
      [](void* dst, void* src) noexcept { *static_cast<D**>(dst) = *static_cast<D**>(src); },
      [](void* p) noexcept { delete *static_cast<D**>(p); },
      false,
  };

  void MoveFrom(TweenCallback& o) noexcept {
    if (!o.ops_) return;
    o.ops_->move(buf_, o.buf_);
    ops_ = o.ops_;
    o.ops_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char buf_[kInlineSize];
  const Ops* ops_ = nullptr;
};

}  // namespace mv
