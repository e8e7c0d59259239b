#pragma once
// The full-screen overlay through which the game changes scenes and swaps
// popups. Each scene carries its own; the one that wakes first while no other
// is live becomes Fade::_Fade, and callers reach it there (FadeIn before a
// scene load, FadeInFadeOut to cover a popup swap). A second overlay that
// wakes while one is live removes its own object before its start runs.
//
// The opacity is the image's alpha cross-fade on unscaled time, so fades run
// while the game is paused; the step sequences that switch the image off
// again wait on game time. While its image is on, the overlay takes the
// pointer (it blocks every tap below it); once switched off it takes nothing.
#include "engine/core/behaviour.h"
#include "engine/ui/image.h"

namespace medivane {

class Fade : public mv::Behaviour {
  MV_SCRIPT(Fade)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<Fade>& m) {
    m.Add("ScreenLoad", &Fade::ScreenLoad)
        .Add("DisableFadeImage", &Fade::DisableFadeImage)
        .Add("FadeIn", &Fade::FadeIn)
        .Add("FadeOut", &Fade::FadeOut)
        .Add("FadeOutE", &Fade::FadeOutE)
        .Add("FadeInFadeOut", &Fade::FadeInFadeOut)
        .Add("FadeInThenFadeOutAnimE", &Fade::FadeInThenFadeOutAnimE);
  }

  // The live overlay.
  static inline mv::Ref<Fade> _Fade{};

  mv::Ref<mv::Image> imgOfFade;   // set at start: the image of this object
  bool delayFadeInStart = false;  // scene data: hold the scene-start fade for 1 s

  void Awake() override;
  void Start() override;

  // Opaque at once, clear over 2 s, then the image goes off.
  void ScreenLoad();
  mv::Routine DisableFadeImage();
  // Clear at once, opaque over 1 s; it stays opaque.
  void FadeIn();
  // Opaque at once, clear over 1 s, then the image goes off.
  void FadeOut();
  mv::Routine FadeOutE();
  // Clear to opaque in 0.7 s, held to 0.8 s, clear again by 1.5 s, then off:
  // the screen is fully covered from 0.7 to 0.8 s after the call.
  void FadeInFadeOut();
  mv::Routine FadeInThenFadeOutAnimE();

  bool duplicate() const { return duplicate_; }

 private:
  bool duplicate_ = false;
};

}  // namespace medivane
