/*
 * Opening and closing of the pause popup around the global time scale: PauseBtnMethod sets it to
 * 0, and both Resume and Home put it back to 1.
 */
#include "game/shell/pause_btn.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "game/shell/overlay_support.h"

namespace medivane {

void PauseBtn::RegisterMethods(mv::MethodTableBuilder<PauseBtn>& m) {
  m.Add("PauseBtnMethod", &PauseBtn::PauseBtnMethod);
  m.Add("Resume", &PauseBtn::Resume);
  m.Add("ResumeE", &PauseBtn::ResumeE);
  m.Add("Home", &PauseBtn::Home);
  m.Add("Quit", &PauseBtn::Quit);
}

void PauseBtn::PauseBtnMethod() {
  mv::Time::SetTimeScale(0);
  pausePopup->SetActive(true);
  // Unscaled, because a tween on game time would stand still at time scale 0.
  mv::Tween::Scale(&overlay::ChildOf(*pausePopup, 1, "PauseBtn.PauseBtnMethod"), mv::Vec3{1, 1, 1}, 0.15)
      .Ease(mv::Ease::Linear)
      .Unscaled();
}

void PauseBtn::Resume() {
  mv::Time::SetTimeScale(1);
  StartCoroutine("ResumeE");
}

mv::Routine PauseBtn::ResumeE() {
  mv::Tween::Scale(&overlay::ChildOf(*pausePopup, 1, "PauseBtn.ResumeE"), mv::Vec3{0, 0, 0}, 0.2)
      .Ease(mv::Ease::Linear)
      .Unscaled();
  // The wait outlasts the 0.2 s shrink, so the popup is hidden with its panel already at scale 0,
  // which is where the next opening grows from.
  co_await mv::Wait(0.3);
  pausePopup->SetActive(false);
  overlay::TopSmartBanner("PauseBtn.ResumeE");
}

void PauseBtn::Home(std::string scene) {
  mv::Time::SetTimeScale(1);
  mv::SceneManager::LoadScene(scene);
}

void PauseBtn::Quit() { mv::Engine::Get().Quit(); }

}  // namespace medivane
