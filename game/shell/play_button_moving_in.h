#pragma once
// The play button's entrance: each time it is shown it zips to 20 units right
// of its place with its own whoosh, settles back on its place, and then its
// heartbeat (PlayButtonScaling) is switched on.
#include "engine/core/behaviour.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/audio_source.h"
#include "game/shell/added_tween.h"
#include "game/shell/play_button_scaling.h"

namespace medivane {

class PlayButtonMovingIn : public mv::Behaviour {
  MV_SCRIPT(PlayButtonMovingIn)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<PlayButtonMovingIn>& m) {
    m.Add("ButtonMoveIn", &PlayButtonMovingIn::ButtonMoveIn);
  }

  // Scene data, or found on the object when left empty.
  mv::Ref<mv::AudioSource> audioSource;
  mv::Ref<PlayButtonScaling> playButtonScaling;

  void Awake() override;
  void OnEnable() override;
  // Hidden half-way: the button stays where the slide had it, without the tween.
  void OnDisable() override { tween_.Remove(); }
  mv::Routine ButtonMoveIn();

  // The position tween running now, if any.
  mv::TweenComponent* currentTween() const { return tween_.get(); }

  static constexpr float kOvershootX = 20.f;
  static constexpr double kLeg = 0.1;

 private:
  AddedTween tween_;
};

}  // namespace medivane
