/*
 * Runs the entrance as one coroutine, restarted at each enable, that holds a single tween in
 * `tween_` at a time; OnDisable can therefore drop whichever leg is running.
 */
#include "game/shell/play_button_moving_in.h"

namespace medivane {

void PlayButtonMovingIn::Awake() {
  if (!audioSource) audioSource = gameObject().GetComponent<mv::AudioSource>();
  if (!playButtonScaling) playButtonScaling = gameObject().GetComponent<PlayButtonScaling>();
}

void PlayButtonMovingIn::OnEnable() { StartCoroutine("ButtonMoveIn"); }

mv::Routine PlayButtonMovingIn::ButtonMoveIn() {
  mv::Transform& t = transform();
  co_await mv::Wait(0.1);
  mv::Vec3 p = t.localPosition();
  tween_ = AddedTween::Add<mv::PositionTween>(gameObject(), p, {kOvershootX, p.y, p.z}, kLeg);
  audioSource->Play();
  co_await mv::Wait(kLeg);
  tween_.Remove();
  co_await mv::Wait(0.01);
  // Read again so that the second leg starts where the first really left the button, and ends at
  // local x 0.
  p = t.localPosition();
  tween_ = AddedTween::Add<mv::PositionTween>(gameObject(), p, {0, p.y, p.z}, kLeg);
  co_await mv::Wait(kLeg);
  tween_.Remove();
  playButtonScaling->SetEnabled(true);
}

}  // namespace medivane
