#pragma once
// Two lamps that take turns: every 0.025 s the side light grows 0.1 brighter
// and the middle light 0.1 dimmer (side 0 to 0.9, middle 1 to 0.1), then one
// call starts the round over without colouring. A round is 11 calls.
#include "engine/core/behaviour.h"

namespace medivane {

class LightsScript : public mv::Behaviour {
  MV_SCRIPT(LightsScript)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<LightsScript>& m) {
    m.Add("SideLightStart", &LightsScript::SideLightStart);
  }

  // Scene data: objects with images.
  mv::Ref<mv::GameObject> sideLight;
  mv::Ref<mv::GameObject> midLight;
  // Set by the script.
  float alpha = 0;
  float alpha2 = 1;

  void Start() override;
  void SideLightStart();

  static constexpr double kEvery = 0.025;
  static constexpr float kStep = 0.1f;
};

}  // namespace medivane
