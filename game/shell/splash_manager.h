#pragma once
// The start-up scene: writes the first-launch defaults and moves on to the menu.
#include "engine/core/behaviour.h"

namespace medivane {

class SplashManager : public mv::Behaviour {
  MV_SCRIPT(SplashManager)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SplashManager>& m) { m.Add("ChangeScene", &SplashManager::ChangeScene); }
  void Start() override;
  mv::Routine ChangeScene();
};

}  // namespace medivane
