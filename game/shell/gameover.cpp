/*
 * Runs the game-over popup: Start looks up the parts, ShowPopup uses them to raise the alarm and
 * the panel, and HomeClick ends the blinking and leaves for another scene. The blink loop has no
 * exit of its own, so it runs until its coroutine is stopped.
 */
#include "game/shell/gameover.h"

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "game/shell/overlay_support.h"
#include "game/shell/sound_controller.h"

namespace medivane {

void Gameover::RegisterMethods(mv::MethodTableBuilder<Gameover>& m) {
  m.Add("ShowPopup", &Gameover::ShowPopup);
  m.Add("BG_Blink", &Gameover::BG_Blink);
  m.Add("ClosePopup", &Gameover::ClosePopup);
  m.Add("HomeClick", &Gameover::HomeClick);
  m.Add("HomeClick_E", &Gameover::HomeClick_E);
}

void Gameover::Start() {
  bg_img = &overlay::ComponentOf<mv::Image>(gameObject(), "Gameover", "Image (the background)");
  // A zero duration makes the background transparent at once, so the first blink fades up from
  // nothing.
  bg_img->CrossFadeAlpha(0, 0, true);
  text = &overlay::ChildOf(gameObject(), 0, "Gameover");
  _sc = mv::FindObjectOfType<SoundController>();
}

void Gameover::ShowPopup() {
  _sc->PlayAlarm();
  home->SetActive(true);
  StartCoroutine("BG_Blink");
  mv::Tween::Scale(&*text, mv::Vec3{1, 1, 1}, 0.3).Ease(mv::Ease::OutBack);
}

mv::Routine Gameover::BG_Blink() {
  bg_img->SetEnabled(true);
  for (;;) {
    co_await mv::Wait(0.2);
    bg_img->CrossFadeAlpha(1, 0.15, true);
    co_await mv::Wait(0.2);
    bg_img->CrossFadeAlpha(0, 0.15, true);
  }
}

void Gameover::ClosePopup() { mv::Tween::Scale(&*text, mv::Vec3{0, 0, 0}, 0.3).Ease(mv::Ease::InBack); }

void Gameover::HomeClick() {
  // Ends the endless blink before the leaving routine starts; in the other order HomeClick_E would
  // be stopped as well.
  StopAllCoroutines();
  StartCoroutine("HomeClick_E");
}

mv::Routine Gameover::HomeClick_E() {
  overlay::FadeInFadeOut("Gameover.HomeClick_E");
  co_await mv::Wait(0.7);
  mv::SceneManager::LoadScene(kHomeScene);
}

}  // namespace medivane
