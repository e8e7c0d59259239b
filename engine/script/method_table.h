#pragma once
// Each script class lists its operations and step sequences by the names the
// game calls them by. Invoke, InvokeRepeating, SendMessage and StartCoroutine
// by name all go through this table.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/script/arg.h"
#include "engine/script/routine.h"

namespace mv {

class Behaviour;

struct MethodEntry {
  std::string name;
  int arity = 0;
  bool isRoutine = false;
  // Calls the method. For a step sequence the new Routine is moved to *out.
  // Returns false when the arguments do not fit.
  std::function<bool(Behaviour&, std::span<const Arg>, Routine* out)> call;
};

class MethodTable {
  // Looked up by a string_view without making a string of it: a call by a
  // name longer than the short-string buffer ("badheartbeat_start") would
  // otherwise allocate every time.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };

 public:
  using Entries = std::unordered_map<std::string, MethodEntry, NameHash, std::equal_to<>>;
  std::string className;
  const MethodEntry* Find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
  }
  const Entries& entries() const { return entries_; }
  void Add(MethodEntry e) {
    std::string key = e.name;
    entries_.insert_or_assign(std::move(key), std::move(e));
  }

 private:
  Entries entries_;
};

namespace detail {
template <class... A, std::size_t... I>
bool ConvertArgs(std::span<const Arg> args, std::tuple<std::decay_t<A>...>& out, std::index_sequence<I...>) {
  return (args[I].To(std::get<I>(out)) && ...);
}
}  // namespace detail

template <class T>
class MethodTableBuilder {
 public:
  explicit MethodTableBuilder(MethodTable& t) : table_(t) {}

  template <class C, class R, class... A>
  MethodTableBuilder& Add(std::string name, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, T>, "method of another class");
    MethodEntry e;
    e.name = std::move(name);
    e.arity = static_cast<int>(sizeof...(A));
    e.isRoutine = std::is_same_v<R, Routine>;
    e.call = [fn](Behaviour& self, std::span<const Arg> args, Routine* out) -> bool {
      if (args.size() < sizeof...(A)) {
        // A call with no argument may still reach a method whose one
        // argument is optional only when it was given one; refuse otherwise.
        return false;
      }
      std::tuple<std::decay_t<A>...> converted{};
      if constexpr (sizeof...(A) > 0) {
        if (!detail::ConvertArgs<A...>(args, converted, std::index_sequence_for<A...>{})) return false;
      }
      auto& obj = static_cast<T&>(self);
      if constexpr (std::is_same_v<R, Routine>) {
        Routine r = std::apply([&](auto&&... a) { return (obj.*fn)(a...); }, converted);
        if (out) *out = std::move(r);
      } else {
        std::apply([&](auto&&... a) { (obj.*fn)(a...); }, converted);
      }
      return true;
    };
    table_.Add(std::move(e));
    return *this;
  }

 private:
  MethodTable& table_;
};

template <class T>
concept HasMethodRegistration = requires(MethodTableBuilder<T>& b) { T::RegisterMethods(b); };

template <class T>
MethodTable BuildMethodTable(const char* className) {
  MethodTable t;
  t.className = className;
  if constexpr (HasMethodRegistration<T>) {
    MethodTableBuilder<T> b(t);
    T::RegisterMethods(b);
  }
  return t;
}

}  // namespace mv

// Declares a script class: its name and its method table.
//   class SplashManager : public mv::Behaviour {
//     MV_SCRIPT(SplashManager)
//     static void RegisterMethods(mv::MethodTableBuilder<SplashManager>& m) { m.Add("ChangeScene", &SplashManager::ChangeScene); }
//   };
#define MV_SCRIPT(T)                                                                     \
 public:                                                                                 \
  static constexpr const char* kScriptName = #T;                                         \
  const char* TypeName() const override { return #T; }                                   \
  const ::mv::MethodTable& Methods() const override {                                    \
    static const ::mv::MethodTable table = ::mv::BuildMethodTable<T>(#T);                \
    return table;                                                                        \
  }                                                                                      \
                                                                                         \
 private:
