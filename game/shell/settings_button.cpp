/*
 * Drives the gear fan, the music switch and the pause panel from button handlers registered by
 * name. Start caches the icon image, the gear's scale and the sound controller, so it has to run
 * before the handlers that use them. A gear press flips `settingClick`, starts the tweens and
 * schedules its own unlocking. The music handler keeps icon, stored switch and track in step, and
 * resuming mirrors pausing through time scale, banner, popup flag and panel.
 */
#include "game/shell/settings_button.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/services/analytics_events.h"
#include "game/services/links.h"
#include "game/services/open_link.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/shell/overlay_support.h"
#include "game/shell/sound_controller.h"
#include "game/common/scene_names.h"

namespace medivane {

void SettingsButton::RegisterMethods(mv::MethodTableBuilder<SettingsButton>& m) {
  m.Add("SettingButtonClick", &SettingsButton::SettingButtonClick);
  // SettingButtonClick passes this same string to Invoke, so the two must be renamed together.
  m.Add("EnableSettingsButton", &SettingsButton::EnableSettingsButton);
  m.Add("MusicBtnClick", &SettingsButton::MusicBtnClick);
  m.Add("HomeButtonClick", &SettingsButton::HomeButtonClick);
  m.Add("Mainmenu", &SettingsButton::Mainmenu);
  m.Add("RateButtonClick", &SettingsButton::RateButtonClick);
  m.Add("PauseClicked", &SettingsButton::PauseClicked);
  m.Add("ResumeClicked", &SettingsButton::ResumeClicked);
}

void SettingsButton::Start() {
  musicOnSprite = musicOnLocation;
  musicOffSprite = musicOffLocation;
  if (musicOnSprite.empty() || musicOffSprite.empty())
    mv::Log::Warning("SettingsButton on '" + gameObject().name + "': a music icon has no resource name");
  musicBtnImage = &overlay::ComponentOf<mv::Image>(*music, "SettingsButton", "Image (the music icon)");
  // The off icon is the default; the next line replaces it only when the stored switch is on.
  musicBtnImage->sprite = musicOffSprite;
  if (MyUtils::GetBool(MyConstants::KEY_SOUND)) musicBtnImage->sprite = musicOnSprite;
  const mv::Vec3 s = setting->transform.localScale();
  // z is set to 1 whatever the scene holds, matching the targets in BumpGear.
  setting_size = {s.x, s.y, 1};
  _sc = mv::FindObjectOfType<SoundController>();
}

void SettingsButton::SetGearInteractable(bool on) {
  overlay::ComponentOf<mv::Button>(*setting, "SettingsButton", "Button (the gear)").interactable = on;
}

void SettingsButton::BumpGear(mv::Vec3 settle) {
  mv::GameObject* gear = &*setting;
  mv::Tween::Scale(gear, mv::Vec3{settle.x + 0.1f, settle.y + 0.1f, 1}, 0.2).Ease(mv::Ease::OutBack);
  // The delay starts this tween 0.01 s after the first ends, so the two do not drive the scale
  // together: from a settle of 1.0 the gear reaches 1.1 at 0.20 s and is back at 0.31 s.
  mv::Tween::Scale(gear, mv::Vec3{settle.x, settle.y, 1}, 0.1).Ease(mv::Ease::Linear).Delay(0.21);
}

void SettingsButton::SettingButtonClick() {
  if (_sc) _sc->PlaySettingButtonClickedSound();
  SetGearInteractable(false);
  if (settingClick) {
    settingClick = false;
    BumpGear(setting_size);
    mv::Tween::MoveLocal(&*home, mv::Vec3{0, 0, 0}, 0.5).Ease(mv::Ease::InBack);
    mv::Tween::MoveLocal(&*music, mv::Vec3{0, 0, 0}, 0.5).Ease(mv::Ease::InBack);
  } else {
    settingClick = true;
    const mv::Vec3 now = setting->transform.localScale();
    BumpGear({now.x, now.y, 1});
    mv::Tween::MoveLocal(&*home, mv::Vec3{home_offset, 0, 0}, 1.0).Ease(mv::Ease::OutElastic);
    mv::Tween::MoveLocal(&*music, mv::Vec3{0, music_offset, 0}, 1.0).Ease(mv::Ease::OutElastic);
  }
  // The 0.5 s lock outlasts the 0.31 s bump, so the next press reads the gear's scale at rest, not
  // in mid-bump.
  Invoke("EnableSettingsButton", 0.5);
}

void SettingsButton::EnableSettingsButton() { SetGearInteractable(true); }

void SettingsButton::MusicBtnClick() {
  _sc->PlayButtonTapSound();
  if (MyUtils::GetBool(MyConstants::KEY_SOUND)) {
    musicBtnImage->sprite = musicOffSprite;
    // Stopped directly, because the stored switch only holds back later cues and not a track
    // already playing.
    _sc->_bgMusic->Stop();
    MyUtils::SetBool(MyConstants::KEY_SOUND, false);
  } else {
    musicBtnImage->sprite = musicOnSprite;
    // Stored before PlayBgMusic, which reads this switch and would otherwise start nothing.
    MyUtils::SetBool(MyConstants::KEY_SOUND, true);
    _sc->PlayBgMusic();
  }
}

void SettingsButton::HomeButtonClick(std::string scene) {
  _sc->PlayButtonTapSound();
  overlay::SetQuitPopupPauseEnable(false, "SettingsButton.HomeButtonClick");
  overlay::TopSmartBanner("SettingsButton.HomeButtonClick");
  mv::SceneManager::LoadScene(scene);
}

void SettingsButton::Mainmenu() {
  AnalyticsEvents::Mainmenu();
  mv::SceneManager::LoadScene(scene_names::kMainMenu);
}

void SettingsButton::RateButtonClick() {
  _sc->PlayButtonTapSound();
  OpenStorePage(links::kStorePage, "SettingsButton.RateButtonClick");
}

void SettingsButton::PauseClicked() {
  SoundController::_sc->PlayPopUpOpen();
  overlay::BottomMediumRectangle("SettingsButton.PauseClicked");
  mv::Time::SetTimeScale(0);
  overlay::SetQuitPopupPauseEnable(true, "SettingsButton.PauseClicked");
  resumeGO->SetActive(true);
  AnalyticsEvents::PauseClicked();
}

void SettingsButton::ResumeClicked() {
  // Game time comes back at the fixed rate 1, not at the scale in force when PauseClicked set 0.
  mv::Time::SetTimeScale(1);
  overlay::TopSmartBanner("SettingsButton.ResumeClicked");
  overlay::SetQuitPopupPauseEnable(false, "SettingsButton.ResumeClicked");
  resumeGO->SetActive(false);
  AnalyticsEvents::ResumeClicked();
}

}  // namespace medivane
