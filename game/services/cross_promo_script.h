#pragma once
// A cross-promotion icon: it throbs twice every few seconds and opens the
// store page of another of the maker's games when tapped.
//
// The throbs run on the unscaled clock, both the throb itself and the wait
// between throbs, so an icon on a paused screen keeps throbbing. They start
// `startWait` seconds after the icon is shown, repeat every `repeatDelay`
// seconds, and stop when it is hidden.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/tween/easing.h"
#include "engine/tween/sequence.h"

namespace medivane {

class CrossPromoScript : public mv::Behaviour {
  MV_SCRIPT(CrossPromoScript)
 public:
  // ---- scene data ----
  float defaultScale = 1.0f;    // resting uniform scale
  float enlargedScale = 1.15f;  // scale at the peak of a throb
  mv::Ease anim = mv::Ease::OutQuad;
  float startWait = 6;
  float repeatDelay = 6;

  static constexpr double kThrobStep = 0.15;  // each of the four scale tweens

  CrossPromoScript() = default;
  // A copy takes the scene data; its throbs are its own.
  CrossPromoScript(const CrossPromoScript& o)
      : mv::Behaviour(o),
        defaultScale(o.defaultScale),
        enlargedScale(o.enlargedScale),
        anim(o.anim),
        startWait(o.startWait),
        repeatDelay(o.repeatDelay) {}

  static void RegisterMethods(mv::MethodTableBuilder<CrossPromoScript>& m) {
    m.Add("AnimateIcon", &CrossPromoScript::AnimateIcon);
    m.Add("GoToLink", &CrossPromoScript::GoToLink);
    m.Add("RepeatThrobs", &CrossPromoScript::RepeatThrobs);
  }

  void OnEnable() override;
  void OnDisable() override;
  // Two throbs: up, down, up, down, 0.15 s each with the ease `anim`.
  void AnimateIcon();
  // Logs the cross-promotion tap, then opens the other game's store page.
  void GoToLink();
  // The repeating call of AnimateIcon, on the unscaled clock.
  mv::Routine RepeatThrobs();

 private:
  std::uint64_t repeat_ = 0;  // the routine of RepeatThrobs
  mv::Sequence throb_;
};

}  // namespace medivane
