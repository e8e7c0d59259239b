#pragma once
// Entrance and pulse animations of a panel's parts. Each time the object is
// shown, every entrance entry takes its start scale at once and grows (or
// shrinks) to its end scale after its wait, on unscaled time, so panels open
// the same way while the game is paused; an entry's sound plays after the
// wait on game time, when the effects switch is on. From 3 s after showing,
// every 1.5 s, each repeat entry pulses (to its start scale and back to its
// end scale) with the heartbeat cue. Hiding the object stops the pulses.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/tween/easing.h"
#include "engine/ui/audio_source.h"

namespace medivane {

struct DoTweenAnim {
  std::string name;
  mv::Ref<mv::GameObject> objectToAnimate;
  float endval = 1;
  float initval = 0;
  mv::Ease anim = mv::Ease::OutBack;
  float wait = 0;
  float duration = 0.3f;
  mv::Ref<mv::AudioSource> sound;  // optional
};

// Same fields; the sound is not used by the repeat.
struct DoTweenAnimRepeat : DoTweenAnim {};

class UIAnimation : public mv::Behaviour {
  MV_SCRIPT(UIAnimation)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<UIAnimation>& m) {
    m.Add("AnimationTweenRepeat", &UIAnimation::AnimationTweenRepeat);
  }

  std::vector<DoTweenAnim> doTweenAnim;
  std::vector<DoTweenAnimRepeat> doTweenAnimRepeat;

  void OnEnable() override;
  void OnDisable() override;

  void AnimationTween(const DoTweenAnim& entry, float wait);
  mv::Routine PlaySound(mv::Ref<mv::AudioSource> sound, float wait);
  void AnimationTweenRepeat();
  mv::Routine AnimTweenRepeatFunc(DoTweenAnimRepeat entry, float wait);

  static constexpr double kRepeatFirst = 3.0;
  static constexpr double kRepeatEvery = 1.5;
};

}  // namespace medivane
