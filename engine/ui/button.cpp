/*
 * A click passes the button's state checks, then fires the bindings in order, then the listeners.
 */
#include "engine/ui/button.h"

#include "engine/core/log.h"

namespace mv {

void CallBinding::LogGoneTarget(const std::string& script) { Log::Error("Button: the " + script + " it calls is gone"); }

void CallBinding::Fire() const {
  // A typed binding checks its own script reference, so target is not consulted here.
  if (direct) {
    direct();
    return;
  }
  GameObject* g = target.get();
  if (!g) {
    Log::Error("Button: the object for " + method + " is gone");
    return;
  }
  if (hasArg)
    SendMessage(*g, method, arg);
  else
    SendMessage(*g, method);
}

bool Button::Click() {
  if (!interactable || !enabled() || !gameObject().activeInHierarchy()) return false;
  // Counted before the handlers run, because members are out of reach once one destroys the
  // button.
  ++clicks_;
  // Copies: a handler may change the bindings or destroy the button.
  auto bindings = onClick;
  auto fns = listeners;
  for (auto& b : bindings) b.Fire();
  for (auto& f : fns) f();
  return true;
}

}  // namespace mv
