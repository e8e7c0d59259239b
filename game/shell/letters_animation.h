#pragma once
// The hopping title: every 2.2 s (first after 1 s) the letters hop 12 units
// up and back to local y = 0, one after another, with the title's own sound.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/audio_source.h"
#include "game/shell/added_tween.h"

namespace medivane {

class LettersAnimation : public mv::Behaviour {
  MV_SCRIPT(LettersAnimation)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<LettersAnimation>& m) {
    m.Add("playAnimationStart", &LettersAnimation::playAnimationStart)
        .Add("playAnimation", &LettersAnimation::playAnimation);
  }

  std::vector<mv::Ref<mv::GameObject>> letters;  // scene data, in order
  mv::Ref<mv::AudioSource> audioSource;          // set at start: this object's own

  void Start() override;
  void playAnimationStart();
  mv::Routine playAnimation();

  static constexpr float kHop = 12.f;
  static constexpr double kLeg = 0.05;
  static constexpr double kFirst = 1.0;
  static constexpr double kEvery = 2.2;
};

}  // namespace medivane
