#pragma once
// Shows some objects when its own object is shown, at once or after a delay
// (game time): a scene's way of bringing a part in later than the rest.
#include <vector>

#include "engine/core/behaviour.h"

namespace medivane {

class ActivateOnEnable : public mv::Behaviour {
  MV_SCRIPT(ActivateOnEnable)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<ActivateOnEnable>& m) {
    m.Add("Activate", &ActivateOnEnable::Activate);
  }

  std::vector<mv::Ref<mv::GameObject>> objects;  // scene data
  double delay = 0;

  void OnEnable() override;
  void OnDisable() override { CancelInvoke("Activate"); }
  void Activate();
};

}  // namespace medivane
