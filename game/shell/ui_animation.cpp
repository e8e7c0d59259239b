/*
 * Scales a panel's parts from two lists: one runs when the object is enabled, the other on a
 * repeating invoke that OnDisable cancels by the same name. Tweens go into sequences, while
 * coroutines carry the delayed sounds and the pulses.
 */
#include "game/shell/ui_animation.h"

#include "engine/core/log.h"
#include "engine/tween/sequence.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/shell/sound_controller.h"

namespace medivane {

void UIAnimation::OnEnable() {
  for (const DoTweenAnim& e : doTweenAnim) AnimationTween(e, e.wait);
  InvokeRepeating("AnimationTweenRepeat", kRepeatFirst, kRepeatEvery);
}

void UIAnimation::OnDisable() { CancelInvoke("AnimationTweenRepeat"); }

void UIAnimation::AnimationTween(const DoTweenAnim& entry, float wait) {
  mv::GameObject* obj = entry.objectToAnimate.get();
  if (!obj) {
    mv::Log::Warning("UIAnimation on '" + gameObject().name + "': entry '" + entry.name + "' has no object to animate");
    return;
  }
  const float from = entry.initval;
  // Set before the interval, or the part would show at its old scale until the wait ran out.
  obj->transform.SetLocalScale({from, from, from});
  mv::Sequence::Create()
      .AppendInterval(wait)
      .Append(mv::ScaleStep(obj, entry.endval, entry.duration, entry.anim).From(from))
      .SetUnscaled();
  if (entry.sound) StartCoroutine(PlaySound(entry.sound, wait), "PlaySound");
}

mv::Routine UIAnimation::PlaySound(mv::Ref<mv::AudioSource> sound, float wait) {
  co_await mv::Wait(wait);
  // The switch is read after the wait, so a change made meanwhile still counts.
  if (MyUtils::GetBool(MyConstants::SFX_KEY_SOUND)) sound->Play();
}

void UIAnimation::AnimationTweenRepeat() {
  for (const DoTweenAnimRepeat& e : doTweenAnimRepeat) StartCoroutine(AnimTweenRepeatFunc(e, e.wait), "AnimTweenRepeatFunc");
}

mv::Routine UIAnimation::AnimTweenRepeatFunc(DoTweenAnimRepeat entry, float wait) {
  SoundController::_sc->PlayHeartBeat();
  mv::GameObject* obj = entry.objectToAnimate.get();
  if (!obj) {
    mv::Log::Warning("UIAnimation on '" + gameObject().name + "': repeat entry '" + entry.name + "' has no object to animate");
    co_return;
  }
  // With the default duration of 0.3, a pulse lasts its wait plus 0.6 s, so a wait below 0.9 ends
  // it before the next.
  mv::Sequence::Create()
      .AppendInterval(wait)
      .AppendScale(obj, entry.initval, entry.duration, entry.anim)
      .AppendScale(obj, entry.endval, entry.duration, entry.anim)
      .SetUnscaled();
  co_return;
}

}  // namespace medivane
