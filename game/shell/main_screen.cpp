/*
 * Drives the main menu from Start and the button handlers. Start restores game time, begins the
 * music and schedules the banner and the play button's entrance. PlayClicked is let through once
 * and hands over to PlayClickedDelay, which ends by loading the next scene. The quit popup freezes
 * game time, and both of its answers set it running again.
 */
#include "game/shell/main_screen.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/services/ads_wrapper.h"
#include "game/services/analytics_events.h"
#include "game/services/links.h"
#include "game/services/open_link.h"
#include "game/shell/fade.h"
#include "game/shell/overlay_support.h"
#include "game/shell/play_button_scaling.h"

namespace medivane {

void MainScreen::Start() {
  // Home from a paused gameplay arrives with game time stopped; the menu's
  // fade, its play button and its taps all need it running.
  mv::Time::SetTimeScale(1);
  _soundcontroller = mv::FindObjectOfType<SoundController>();
  _soundcontroller->PlayBgMusic();
  Invoke("CallAd", kCallAdDelay);
  StartCoroutine("AnimationAndSound");
  AnalyticsEvents::MainMenuStart();
  ShowMusicState();
}

void MainScreen::CallAd() { AdsWrapper::instance->ShowTopSmartBanner(); }

mv::Routine MainScreen::AnimationAndSound() {
  co_await mv::Wait(kPlayEntrance);
  _soundcontroller->PlayButtonSlide();
  co_await mv::Wait(kPulseAfterSlide);
  PlayButtonScaling* pulse = playButton->GetComponent<PlayButtonScaling>();
  if (!pulse) throw mv::MissingReference("the play button '" + playButton->name + "' has no PlayButtonScaling");
  // The pulse begins 2.0 + 0.2 = 2.2 s after Start, following the slide sound.
  pulse->SetEnabled(true);
}

void MainScreen::PlayClicked(mv::GameObject* pressed) {
  // The flag holds even when no pressed object is passed and no button can be disabled; a second
  // run would repeat the fades and the scene load.
  if (pressedOnce) return;
  pressedOnce = true;
  _soundcontroller->PlayButtonClick();
  if (mv::Button* b = pressed ? pressed->GetComponent<mv::Button>() : nullptr) b->interactable = false;
  StartCoroutine("PlayClickedDelay");
  AnalyticsEvents::PlayClicked();
}

mv::Routine MainScreen::PlayClickedDelay() {
  Fade::_Fade->FadeInFadeOut();
  // Measured from the tap, the loading screen appears at 0.7 s, the rectangle at 2.2 s, the second
  // fade at 3.7 s and the next scene at 4.4 s. The screen is switched on only after the fade has
  // had its time to cover the menu.
  co_await mv::Wait(kFadeCover);
  loading_screen->SetActive(true);
  co_await mv::Wait(kLoadingHold);
  AdsWrapper::instance->ShowBottomMediumRectangle();
  co_await mv::Wait(kLoadingHold);
  Fade::_Fade->FadeInFadeOut();
  co_await mv::Wait(kFadeCover);
  AnalyticsEvents::PlayClickedDelay();
  mv::SceneManager::LoadScene(kNextScene);
}

// Gives only the sound and the analytics event; opening the store page is left to RateUs.
void MainScreen::RateClicked(mv::GameObject*) {
  _soundcontroller->PlayButtonTapSound();
  AnalyticsEvents::RateClicked();
}

void MainScreen::RateUs() { OpenStorePage(links::kStorePage, "MainScreen.RateUs"); }

void MainScreen::MoreClicked(mv::GameObject*) {
  _soundcontroller->PlayButtonTapSound();
  AnalyticsEvents::MoreClicked();
  StartCoroutine("MoreClickedDelay");
}

mv::Routine MainScreen::MoreClickedDelay() {
  co_await mv::Wait(0.3);
  // Plays the tap sound a second time, 0.3 s after the one in MoreClicked.
  _soundcontroller->PlayButtonTapSound();
}

void MainScreen::MoreGames() { OpenStorePage(links::kDeveloperPage, "MainScreen.MoreGames"); }

void MainScreen::PrivacyPolicyClicked() {
  OpenStorePage(links::kPrivacyPolicy, "MainScreen.PrivacyPolicyClicked");
  AnalyticsEvents::PrivacyPolicyClicked();
}

void MainScreen::ShowMusicState() {
  // The music button is optional; without it there is no icon to update.
  if (!musicButton) return;
  mv::Image& icon = overlay::ComponentOf<mv::Image>(*musicButton, "MainScreen", "Image (the music icon)");
  icon.sprite = MyUtils::GetBool(MyConstants::KEY_SOUND) ? musicOnLocation : musicOffLocation;
}

// The settings' music switch: off stops the music, on starts it again.
void MainScreen::MusicClicked(mv::GameObject*) {
  _soundcontroller->PlayButtonTapSound();
  if (MyUtils::GetBool(MyConstants::KEY_SOUND)) {
    _soundcontroller->StopBgMusic();
    MyUtils::SetBool(MyConstants::KEY_SOUND, false);
  } else {
    MyUtils::SetBool(MyConstants::KEY_SOUND, true);
    _soundcontroller->PlayBgMusic();
  }
  // Has to come after the switch is written, because the icon is chosen by reading the setting
  // back.
  ShowMusicState();
}

void MainScreen::QuitClicked() {
  QuitPopupGO->SetActive(true);
  // Holds everything that runs on game time while the popup is open; a new way of closing the
  // popup must set the scale back to 1, as both answers do.
  mv::Time::SetTimeScale(0);
}

void MainScreen::QuitYesClicked() {
  mv::Time::SetTimeScale(1);
  mv::Engine::Get().Quit();
}

void MainScreen::QuitNoClicked() {
  mv::Time::SetTimeScale(1);
  QuitPopupGO->SetActive(false);
}

}  // namespace medivane
