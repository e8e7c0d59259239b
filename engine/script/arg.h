/*
 * Carries one value of a kind known only at run time into a typed parameter. The implicit
 * constructors pick the stored kind; the method table then calls To for the parameters, and a
 * refusal stops the call.
 */
#pragma once
// An argument of a call by name: nothing, a bool, a number, a string or an object.
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/object.h"

namespace mv {

class GameObject;

class Arg {
 public:
  using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;
  Arg() = default;
  Arg(bool b) : v_(b) {}
  Arg(int i) : v_(i) {}
  Arg(float f) : v_(f) {}
  Arg(double d) : v_(static_cast<float>(d)) {}
  // Without this overload a string literal would become a bool, as pointer-to-bool beats the
  // conversion to std::string.
  Arg(const char* s) : v_(std::string(s)) {}
  Arg(std::string s) : v_(std::move(s)) {}
  Arg(GameObject* g) : v_(Ref<GameObject>(g)) {}
  Arg(Ref<GameObject> g) : v_(std::move(g)) {}

  bool empty() const { return std::holds_alternative<std::monostate>(v_); }
  const Value& value() const { return v_; }

  // Converts to a parameter type; false when the kinds do not match.
  template <class A>
  bool To(A& out) const {
    using D = std::decay_t<A>;
    // Comes before the integral branch, which would also match bool; an int 2 reads as true.
    if constexpr (std::is_same_v<D, bool>) {
      if (auto* b = std::get_if<bool>(&v_)) return out = *b, true;
      if (auto* i = std::get_if<int>(&v_)) return out = *i != 0, true;
    } else if constexpr (std::is_integral_v<D>) {
      // A float is refused, not truncated: 2.0f does not fit an int parameter.
      if (auto* i = std::get_if<int>(&v_)) return out = static_cast<D>(*i), true;
    } else if constexpr (std::is_floating_point_v<D>) {
      if (auto* f = std::get_if<float>(&v_)) return out = static_cast<D>(*f), true;
      if (auto* i = std::get_if<int>(&v_)) return out = static_cast<D>(*i), true;
    } else if constexpr (std::is_same_v<D, std::string>) {
      if (auto* s = std::get_if<std::string>(&v_)) return out = *s, true;
    } else if constexpr (std::is_same_v<D, GameObject*>) {
      // A null from get() fails, with out already overwritten; the Ref branch below accepts the
      // same argument.
      if (auto* g = std::get_if<Ref<GameObject>>(&v_)) return out = g->get(), out != nullptr;
    } else if constexpr (std::is_same_v<D, Ref<GameObject>>) {
      if (auto* g = std::get_if<Ref<GameObject>>(&v_)) return out = *g, true;
    }
    return false;
  }

  std::string Describe() const;

 private:
  Value v_;
};

}  // namespace mv
