#pragma once
// A pressable control. Its click is bound to script operations: by name
// where the game calls an operation by its name, else by member pointer, so
// a misspelt handler fails to compile.
//
//   button->Bind(screen, &MainScreen::QuitClicked);
//   button->Bind(screen, &MainScreen::PlayClicked, playObject);
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/script/arg.h"

namespace mv {

// "Call `method` (with `arg`) on the scripts of `target`", or, for a typed
// binding, call `direct` (`method` then only names it in messages).
struct CallBinding {
  Ref<GameObject> target;
  std::string method;
  Arg arg{};
  bool hasArg = false;
  std::function<void()> direct{};
  void Fire() const;

  // A call of `fn` on `script`, skipped with an error once the script is gone.
  // The script is held by Ref, so a copy made by Instantiate calls the copy.
  template <class T, class... P, class... A>
  static CallBinding To(T* script, void (T::*fn)(P...), A&&... args) {
    static_assert(sizeof...(P) == sizeof...(A), "a typed binding takes exactly the handler's arguments");
    CallBinding b;
    b.target = script ? Ref<GameObject>(&script->gameObject()) : Ref<GameObject>();
    b.method = script ? script->TypeName() : "script";
    b.direct = [ref = Ref<T>(script), fn, name = b.method, ... bound = std::decay_t<P>(std::forward<A>(args))] {
      if (T* s = ref.get())
        (s->*fn)(bound...);
      else
        LogGoneTarget(name);
    };
    return b;
  }
  static void LogGoneTarget(const std::string& script);
};

class Button : public Component {
 public:
  const char* TypeName() const override { return "Button"; }
  bool interactable = true;
  std::vector<CallBinding> onClick;
  std::vector<std::function<void()>> listeners;  // engine-side listeners

  void Bind(GameObject* target, std::string method) { onClick.push_back({Ref<GameObject>(target), std::move(method), {}, false}); }
  void Bind(GameObject* target, std::string method, Arg arg) {
    onClick.push_back({Ref<GameObject>(target), std::move(method), std::move(arg), true});
  }
  // Typed: `fn` of `script`, with the given arguments bound.
  template <class T, class... P, class... A>
  void Bind(T* script, void (T::*fn)(P...), A&&... args) {
    onClick.push_back(CallBinding::To(script, fn, std::forward<A>(args)...));
  }
  // A click from the pointer: ignored unless enabled, active and interactable.
  bool Click();
  std::uint64_t clicks() const { return clicks_; }

 private:
  std::uint64_t clicks_ = 0;
};

}  // namespace mv
