/*
 * Shows a short warning made of an alarm, a blinking background and a text that scales in.
 * ShowPopup starts all three, and the blink coroutine ends by closing the text, so the
 * background's timing decides how long the text stays.
 */
#include "game/tools/sp_slowdown.h"

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "game/shell/overlay_support.h"

namespace medivane {

void SP_Slowdown::Start() {
  bg_img = &overlay::ComponentOf<mv::Image>(gameObject(), "SP_Slowdown", "Image (the background)");
  // Invisible at once, whatever the time scale.
  bg_img->CrossFadeAlpha(0, 0, true);
  text = &overlay::ChildOf(gameObject(), 0, "SP_Slowdown");
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
}

void SP_Slowdown::ShowPopup() {
  _sc->PlayAlarm();
  StartCoroutine("BG_Blink");
  mv::Tween::Scale(text.operator->(), mv::Vec3{1, 1, 1}, kTextSeconds).Ease(mv::Ease::OutBack);
}

mv::Routine SP_Slowdown::BG_Blink() {
  bg_img->SetEnabled(true);
  int flashes = 0;
  co_await mv::Wait(0.2);
  for (;;) {
    bg_img->CrossFadeAlpha(1, kFadeSeconds, true);
    co_await mv::Wait(0.2);
    bg_img->CrossFadeAlpha(0, kFadeSeconds, true);
    ++flashes;
    if (flashes < kFlashes) {
      co_await mv::Wait(0.2);
    } else {
      // Just longer than the 0.15 s fade, so the background is invisible before it is switched
      // off. The waits add up to 0.2 + 4 x 0.2 + 3 x 0.2 + 0.16 = 1.76 s.
      co_await mv::Wait(0.16);
      break;
    }
  }
  bg_img->SetEnabled(false);
  ClosePopup();
}

void SP_Slowdown::ClosePopup() {
  mv::Tween::Scale(text.operator->(), mv::Vec3{0, 0, 0}, kTextSeconds).Ease(mv::Ease::InBack);
}

}  // namespace medivane
