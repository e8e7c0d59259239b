#pragma once
// Every engine object (game objects and their components) has a generational
// handle in one slot table. A Ref<T> keeps the handle beside the pointer and
// reads as empty the moment its object is gone, so a stale reference never
// touches freed memory: using it throws MissingReference, which the engine
// catches at every callback boundary.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace mv {

struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: the null handle
  constexpr bool operator==(const Handle&) const = default;
  constexpr bool IsNull() const { return generation == 0; }
};

class ObjectRegistry {
 public:
  static Handle Allocate();
  static void Release(Handle h);
  static bool Alive(Handle h) {
    const auto& g = Generations();
    return h.generation != 0 && h.index < g.size() && g[h.index] == h.generation;
  }
  static std::size_t LiveCount();

 private:
  // Inline, so that the per-frame loops that ask Alive of every routine and
  // tween pay no call for it.
  static std::vector<std::uint32_t>& Generations() {
    static std::vector<std::uint32_t> g{0};  // slot 0 stays unused
    return g;
  }
};

class Object {
 public:
  Object() : handle_(ObjectRegistry::Allocate()) {}
  // A copy is a new object with a handle of its own.
  Object(const Object&) : handle_(ObjectRegistry::Allocate()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { ObjectRegistry::Release(handle_); }
  Handle handle() const { return handle_; }
  std::uint64_t InstanceId() const { return (std::uint64_t{handle_.generation} << 32) | handle_.index; }

 private:
  Handle handle_;
};

class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

// While a template is being copied, references that point into the template
// are redirected to the matching part of the copy (see Instantiate).
namespace detail {
struct RefFixup {
  void* ref;
  Object* target;
  void (*patch)(void* ref, Object* newTarget);
};
// Non-null only while an Instantiate is copying components.
std::vector<RefFixup>*& ActiveFixups();
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Object:: names the handle even where a script has a field called handle.
  Ref(T* p) : ptr_(p), handle_(p ? p->Object::handle() : Handle{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  Ref(const Ref& o) : ptr_(o.ptr_), handle_(o.handle_) { NoteCopy(); }
  Ref& operator=(const Ref& o) {
    ptr_ = o.ptr_;
    handle_ = o.handle_;
    return *this;
  }

  T* get() const { return (ptr_ && ObjectRegistry::Alive(handle_)) ? ptr_ : nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  // True when the reference was set once and its object is gone since.
  bool Dangling() const { return ptr_ != nullptr && !ObjectRegistry::Alive(handle_); }

 private:
  T* Checked() const {
    T* p = get();
    if (!p) throw MissingReference(ptr_ ? "reference to a destroyed object" : "reference never set");
    return p;
  }
  void NoteCopy() {
    if (auto* list = detail::ActiveFixups(); list && ptr_) {
      if constexpr (std::is_base_of_v<Object, T>) {
        list->push_back({this, static_cast<Object*>(ptr_), [](void* r, Object* target) {
                           *static_cast<Ref*>(r) = Ref(dynamic_cast<T*>(target));
                         }});
      }
    }
  }

  T* ptr_ = nullptr;
  Handle handle_{};
};

// References to the few objects an event goes to, taken before it is sent (a
// receiver may add or remove others): the first N on the stack, so the events
// of every frame of a drag allocate nothing.
template <class T, std::size_t N = 8>
class FewRefs {
 public:
  void push_back(T* p) {
    if (size_ < N)
      first_[size_] = Ref<T>(p);
    else
      more_.emplace_back(p);
    ++size_;
  }
  std::size_t size() const { return size_; }
  // Null once the object is gone.
  T* operator[](std::size_t i) const { return (i < N ? first_[i] : more_[i - N]).get(); }

 private:
  std::array<Ref<T>, N> first_;
  std::vector<Ref<T>> more_;
  std::size_t size_ = 0;
};

}  // namespace mv
