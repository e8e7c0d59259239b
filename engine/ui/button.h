#pragma once
// A pressable control. Its click is bound to script operations by name.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/script/arg.h"

namespace mv {

// "Call `method` (with `arg`) on the scripts of `target`".
struct CallBinding {
  Ref<GameObject> target;
  std::string method;
  Arg arg{};
  bool hasArg = false;
  void Fire() const;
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
  // A click from the pointer: ignored unless enabled, active and interactable.
  bool Click();
  std::uint64_t clicks() const { return clicks_; }

 private:
  std::uint64_t clicks_ = 0;
};

}  // namespace mv
