#pragma once
// The play button's heartbeat: while the script is on, a double throb (two
// quick grows to 1.15 and back) every 2 s, each with the heartbeat cue.
// The first beat comes 0.21 s after the script is switched on.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace medivane {

class PlayButtonScaling : public mv::Behaviour {
  MV_SCRIPT(PlayButtonScaling)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<PlayButtonScaling>& m) {
    m.Add("PlayScalingPingPongStart", &PlayButtonScaling::PlayScalingPingPongStart)
        .Add("PlayScalingPingPong", &PlayButtonScaling::PlayScalingPingPong)
        .Add("StopSound", &PlayButtonScaling::StopSound);
  }

  bool soundPlay = true;

  void OnEnable() override;
  void PlayScalingPingPongStart();
  mv::Routine PlayScalingPingPong(mv::Ref<mv::GameObject> target);
  // The throb goes on without the sound.
  void StopSound();

  static constexpr double kFirstBeat = 0.2;
  static constexpr double kBeatEvery = 2.0;
  static constexpr double kThrobLeg = 0.1;
  static constexpr double kThrobLength = 0.4;
  static constexpr float kThrobScale = 1.15f;
};

}  // namespace medivane
