#include "game/shell/play_button_scaling.h"

#include "game/shell/added_tween.h"
#include "game/shell/sound_controller.h"

namespace medivane {

void PlayButtonScaling::OnEnable() {
  soundPlay = true;
  // A beat already scheduled from an earlier switch-on gives way to this one,
  // so switching the script off and on never doubles the beat.
  CancelInvoke("PlayScalingPingPongStart");
  InvokeRepeating("PlayScalingPingPongStart", kFirstBeat, kBeatEvery);
}

void PlayButtonScaling::PlayScalingPingPongStart() { StartCoroutine("PlayScalingPingPong", {mv::Arg(&gameObject())}); }

mv::Routine PlayButtonScaling::PlayScalingPingPong(mv::Ref<mv::GameObject> target) {
  co_await mv::Wait(0.01);
  if (soundPlay) SoundController::_sc->PlayButtonHeartBeat();
  AddedTween throb = AddedTween::Add<mv::ScaleTween>(*target, {1, 1, 0}, {kThrobScale, kThrobScale, 0}, kThrobLeg,
                                                     mv::TweenStyle::PingPong);
  co_await mv::Wait(kThrobLength);
  throb.Remove();
}

void PlayButtonScaling::StopSound() { soundPlay = false; }

}  // namespace medivane
