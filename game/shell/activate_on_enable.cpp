/*
 * Switches on the listed objects when the component is enabled, directly or through a delayed call
 * by name that disabling cancels.
 */
#include "game/shell/activate_on_enable.h"

#include "engine/core/log.h"

namespace medivane {

void ActivateOnEnable::OnEnable() {
  if (delay > 0)
    Invoke("Activate", delay);
  else
    Activate();
}

void ActivateOnEnable::Activate() {
  for (const auto& o : objects) {
    // An object that is gone is logged and skipped; the rest are still shown.
    if (mv::GameObject* g = o.get())
      g->SetActive(true);
    else
      mv::Log::Warning("ActivateOnEnable on '" + gameObject().name + "': an object to show is gone");
  }
}

}  // namespace medivane
