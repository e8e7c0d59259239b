/*
 * Drives the overlay by cross-fading its image. Each fade first sets the starting alpha with a
 * zero-length cross-fade, then starts the timed one; where the screen ends up clear, a coroutine
 * waits for that length and switches the image off. Start must have run first, as it finds the
 * image.
 */
#include "game/shell/fade.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace medivane {
namespace {
constexpr double kScreenLoadDelay = 1.0;
constexpr double kScreenLoadFade = 2.0;
// CharacterSelManager loads its scene 1 s after FadeIn, so a longer time here would be cut short.
constexpr double kFadeTime = 1.0;
constexpr double kHalfSwap = 0.7;   // clear -> opaque, and back
constexpr double kSwapHold = 0.8;   // from the call to the start of the clearing
constexpr bool kUnscaled = true;
}  // namespace

void Fade::Awake() {
  // Comparing with `this` keeps the live overlay from removing itself as a copy.
  if (_Fade && _Fade.get() != this) {
    mv::Log::Info("Fade: an overlay is already live; removing the copy '" + gameObject().name + "'");
    duplicate_ = true;
    mv::Destroy(&gameObject());
    return;
  }
  _Fade = this;
}

void Fade::Start() {
  // On top of everything else its scene built.
  gameObject().SetAsLastSibling();
  imgOfFade = gameObject().GetComponent<mv::Image>();
  if (delayFadeInStart)
    Invoke("ScreenLoad", kScreenLoadDelay);
  else
    ScreenLoad();
}

void Fade::ScreenLoad() {
  imgOfFade->CrossFadeAlpha(1, 0, kUnscaled);
  imgOfFade->CrossFadeAlpha(0, kScreenLoadFade, kUnscaled);
  StartCoroutine("DisableFadeImage");
}

mv::Routine Fade::DisableFadeImage() {
  co_await mv::Wait(kScreenLoadFade);
  imgOfFade->SetEnabled(false);
}

void Fade::FadeIn() {
  // An earlier fade may have left the image off, and a disabled image would not show the
  // darkening.
  imgOfFade->SetEnabled(true);
  imgOfFade->CrossFadeAlpha(0, 0, kUnscaled);
  imgOfFade->CrossFadeAlpha(1, kFadeTime, kUnscaled);
}

void Fade::FadeOut() {
  imgOfFade->CrossFadeAlpha(1, 0, kUnscaled);
  imgOfFade->CrossFadeAlpha(0, kFadeTime, kUnscaled);
  StartCoroutine("FadeOutE");
}

mv::Routine Fade::FadeOutE() {
  co_await mv::Wait(kFadeTime);
  imgOfFade->SetEnabled(false);
}

void Fade::FadeInFadeOut() {
  imgOfFade->SetEnabled(true);
  StartCoroutine("FadeInThenFadeOutAnimE");
}

mv::Routine Fade::FadeInThenFadeOutAnimE() {
  imgOfFade->CrossFadeAlpha(0, 0, kUnscaled);
  imgOfFade->CrossFadeAlpha(1, kHalfSwap, kUnscaled);
  // Counted from the start of the darkening, so the screen stays opaque for 0.8 - 0.7 = 0.1 s.
  // kSwapHold must not drop below kHalfSwap, or clearing would begin before the screen is covered.
  co_await mv::Wait(kSwapHold);
  imgOfFade->CrossFadeAlpha(0, kHalfSwap, kUnscaled);
  co_await mv::Wait(kHalfSwap);
  imgOfFade->SetEnabled(false);
}

}  // namespace medivane
