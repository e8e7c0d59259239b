// The main menu as the player meets it: music and banner at the start, the
// play button's entrance and heartbeat, one trip to the patient selection per
// visit, the page buttons, the music switch, the cross-promotion icon and the
// quit popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/input/pointer_driver.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/audio_source.h"
#include "engine/ui/button.h"
#include "game/services/ads_wrapper.h"
#include "game/services/links.h"
#include "game/shell/fade.h"
#include "game/shell/main_screen.h"
#include "game/shell/play_button_scaling.h"
#include "game/shell/sound_controller.h"
#include "menu_test_support.h"

namespace medivane {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class MainMenuTest : public menutest::MenuTest {
 protected:
  void OpenMenu() { ASSERT_TRUE(engine().LoadSceneNow("MainMenu")); }
  // The menu once the play button has settled and the fade has cleared.
  void OpenMenuAndWait() {
    OpenMenu();
    RunUntilTime(2.6);
  }
  mv::GameObject* play() { return Find("PlayButton"); }
};

TEST_F(MainMenuTest, StartsTheMusicLogsTheStartAndShowsTheBannerAfterSevenTenths) {
  OpenMenu();
  EXPECT_TRUE(SoundController::_sc->_bgMusic->isPlaying());
  EXPECT_FALSE(SoundController::_sc->_MainMenuBG->isPlaying());
  EXPECT_EQ(Events("LevelDesignEvents", "MainMenu", "MainMenuStart"), 1u);
  RunUntilTime(0.69);
  EXPECT_EQ(mv::Log::Count("ShowBanner Called"), 0u);
  // The banner is asked for at 0.7 s and the facade shows it 0.11 s later.
  RunUntilTime(0.84);
  EXPECT_EQ(mv::Log::Count("ShowBanner Called"), 1u);
  EXPECT_EQ(AdsWrapper::instance->currentBanner(), CurrentBanner::Smart);
}

TEST_F(MainMenuTest, PlaySlidesInAtTwoSecondsAndBeatsFirstAtTwoPointFourOne) {
  OpenMenu();
  RunUntilTime(1.85);
  EXPECT_FALSE(play()->activeSelf()) << "Play waits off stage";
  EXPECT_TRUE(PlaysOf("button_slide").empty());
  RunUntilTime(2.0 + kFrame / 2);
  EXPECT_EQ(PlaysOf("button_slide").size(), 1u);
  RunUntilTime(2.3);
  EXPECT_FLOAT_EQ(play()->transform.localPosition().x, 0.f) << "settled on its place";
  PlayButtonScaling* pulse = play()->GetComponent<PlayButtonScaling>();
  EXPECT_TRUE(pulse->enabled());
  EXPECT_TRUE(PlaysOf("button_heartbeat").empty());
  RunUntilTime(2.5);
  // Switched on at 2.2 s; the first beat is 0.21 s later.
  const auto beats = PlaysOf("button_heartbeat");
  ASSERT_EQ(beats.size(), 1u);
  EXPECT_NEAR(beats[0], 2.41, kFrame);
}

TEST_F(MainMenuTest, PlayLeadsToThePatientSelectionFourPointFourSecondsAfterTheTap) {
  OpenMenuAndWait();
  mv::PointerDriver finger;
  finger.Tap(*play());
  const double tapped = mv::Time::unscaledTime();
  EXPECT_FALSE(play()->GetComponent<mv::Button>()->interactable);
  mv::GameObject* loading = Find("LoadingScreen");
  // Fade one clears to opaque by 0.7 s, holds to 0.8 s and clears by 1.5 s;
  // the loading screen comes up under it at 0.7 s; fade two starts at 3.7 s.
  struct Check {
    double after;
    bool loadingShown;
    float alphaMin, alphaMax;  // of the fade
  } const timeline[] = {
      {0.35, false, 0.45f, 0.55f}, {0.72, true, 1, 1},          {0.78, true, 1, 1},
      {1.15, true, 0.45f, 0.55f},  {1.6, true, 0, 0},           {3.69, true, 0, 0},
      {4.05, true, 0.45f, 0.55f},  {4.38, true, 0.94f, 0.99f},
  };
  for (const Check& c : timeline) {
    RunUntilTime(tapped + c.after);
    ASSERT_EQ(engine().activeScene().name(), "MainMenu") << c.after;
    EXPECT_EQ(loading->activeInHierarchy(), c.loadingShown) << c.after;
    const mv::Image& fade = *Fade::_Fade->imgOfFade;
    const float alpha = fade.enabled() ? fade.finalAlpha() : 0.f;
    EXPECT_GE(alpha, c.alphaMin) << c.after;
    EXPECT_LE(alpha, c.alphaMax) << c.after;
  }
  // The medium rectangle was asked for 2.2 s after the tap, and shows 0.2 s later.
  EXPECT_EQ(AdsWrapper::instance->currentBanner(), CurrentBanner::Big);
  EXPECT_EQ(Events("LevelDesignEvents", "MainMenu", "MainMenuEnd"), 0u);
  ASSERT_TRUE(engine().RunUntil([&] { return engine().activeScene().name() == "CharacterSelection"; }, 1.0));
  EXPECT_NEAR(mv::Time::unscaledTime() - tapped, 4.4, kFrame);
  EXPECT_EQ(Events("LevelDesignEvents", "MainMenu", "MainMenuEnd"), 1u);
}

TEST_F(MainMenuTest, PlayTwiceStartsOneTripOnlyAndTheSecondPressIsSilent) {
  OpenMenuAndWait();
  mv::PointerDriver finger;
  finger.Tap(*play());
  finger.Tap(*play());
  // A second press that does get through (another binding, a second button)
  // finds the trip already under way.
  SendMessage(*Find("MainScreen"), "PlayClicked", mv::Arg(play()));
  EXPECT_EQ(PlaysOf("play_button_click").size(), 1u);
  EXPECT_EQ(Events("MainMenuEvents", "ButtonClick", "Play"), 1u);
  const std::uint64_t loads = engine().sceneLoads();
  engine().RunFor(6.0);
  EXPECT_EQ(engine().activeScene().name(), "CharacterSelection");
  EXPECT_EQ(engine().sceneLoads(), loads + 1);
  EXPECT_EQ(Events("LevelDesignEvents", "MainMenu", "MainMenuEnd"), 1u);
}

TEST_F(MainMenuTest, PageButtonsOpenTheirAddressesAndLogTheTap) {
  struct Case {
    const char* button;
    const char* url;
    const char* value;
    std::size_t taps;  // tap sounds within half a second
  } const cases[] = {
      {"RateButton", links::kStorePage, "RateUs", 1},
      {"MoreButton", links::kDeveloperPage, "MoreApps", 2},
      {"PrivacyButton", links::kPrivacyPolicy, "Privacy-Policy", 1},
  };
  OpenMenuAndWait();
  mv::PointerDriver finger;
  for (const Case& c : cases) {
    mv::Url::Headless()->Clear();
    mv::Audio::Headless()->ClearPlays();
    finger.Tap(*Find(c.button));
    engine().RunFor(0.5);
    EXPECT_EQ(mv::Url::Headless()->opened(), std::vector<std::string>{c.url}) << c.button;
    EXPECT_EQ(Events("MainMenuEvents", "ButtonClick", c.value), 1u) << c.button;
    EXPECT_EQ(PlaysOf("button_tap").size(), c.taps) << c.button;
  }
}

TEST_F(MainMenuTest, TheFadeTakesTapsWhileTheMenuFadesIn) {
  OpenMenu();
  mv::PointerDriver finger;
  RunUntilTime(1.0);
  finger.Tap(*Find("RateButton"));
  EXPECT_TRUE(mv::Url::Headless()->opened().empty()) << "the tap landed on the fade";
  RunUntilTime(2.1);
  finger.Tap(*Find("RateButton"));
  EXPECT_EQ(mv::Url::Headless()->opened().size(), 1u);
}

// The menu's music button is the music switch: each tap turns the music off
// or on, stores it, and shows it on its icon.
TEST_F(MainMenuTest, MusicButtonSwitchesTheMusicOffAndOnAgainAndShowsWhichOnItsIcon) {
  OpenMenuAndWait();
  mv::GameObject* music = Find("MusicButton");
  const mv::Image& icon = *music->GetComponent<mv::Image>();
  ASSERT_TRUE(SoundController::_sc->_bgMusic->isPlaying());
  EXPECT_EQ(icon.sprite, "menu/btn_music");
  struct Step {
    int stored;
    bool playing;
    const char* icon;
  } const steps[] = {{0, false, "menu/btn_music_off"}, {1, true, "menu/btn_music"}};
  mv::PointerDriver finger;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.icon);
    mv::Audio::Headless()->ClearPlays();
    finger.Tap(*music);
    EXPECT_EQ(engine().prefs().GetInt("keysound", -1), s.stored);
    EXPECT_EQ(SoundController::_sc->_bgMusic->isPlaying(), s.playing);
    EXPECT_EQ(icon.sprite, s.icon);
    EXPECT_EQ(PlaysOf("button_tap").size(), 1u) << "one tap sound per tap";
  }
  // Switched on again, the music starts from its beginning.
  EXPECT_EQ(PlaysOf(SoundController::_sc->_bgMusic->clip).size(), 1u);
  EXPECT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u);
}

// The settings of the next screen show what the menu's button set, and
// their switch in turn shows on the menu.
TEST_F(MainMenuTest, TheMenusMusicButtonAndTheSettingsMusicButtonAreOneSwitch) {
  OpenMenuAndWait();
  mv::PointerDriver finger;
  finger.Tap(*Find("MusicButton"));
  finger.Tap(*Find("PlayButton"));
  ASSERT_TRUE(engine().RunUntil([&] { return engine().activeScene().name() == "CharacterSelection"; }, 5.0));
  engine().RunFor(2.1);  // the fade-in
  mv::GameObject* settingsMusic = Find("SettingsControl")->Find("Fan/Music");
  EXPECT_EQ(settingsMusic->GetComponent<mv::Image>()->sprite, "ui/btn_music_off");
  EXPECT_FALSE(SoundController::_sc->_bgMusic->isPlaying());

  finger.Tap(*Find("SettingsControl")->Find("Fan/Gear"));
  engine().RunFor(1.1);
  finger.Tap(*settingsMusic);
  ASSERT_EQ(engine().prefs().GetInt("keysound", -1), 1);
  finger.Tap(*Find("SettingsControl")->Find("Fan/Home"));
  ASSERT_TRUE(engine().RunUntil([&] { return engine().activeScene().name() == "MainMenu"; }, 0.5));
  EXPECT_EQ(Find("MusicButton")->GetComponent<mv::Image>()->sprite, "menu/btn_music");
  EXPECT_TRUE(SoundController::_sc->_bgMusic->isPlaying());
}

TEST_F(MainMenuTest, AMenuOpenedWithTheMusicOffShowsTheOffIconAndStaysSilent) {
  engine().prefs().SetInt("keysound", 0);
  OpenMenuAndWait();
  EXPECT_EQ(Find("MusicButton")->GetComponent<mv::Image>()->sprite, "menu/btn_music_off");
  EXPECT_FALSE(SoundController::_sc->_bgMusic->isPlaying());
  EXPECT_FALSE(SoundController::_sc->_MainMenuBG->isPlaying());
}

TEST_F(MainMenuTest, TheCrossPromotionIconLogsItsTapAndOpensTheOtherGamesPage) {
  OpenMenuAndWait();
  mv::PointerDriver finger;
  finger.Tap(*Find("CrossPromoIcon"));
  EXPECT_EQ(mv::Url::Headless()->opened(), std::vector<std::string>{"https://medivane.example/store/pet-vet-clinic"});
  EXPECT_EQ(Events("LevelDesignEvents", "ButtonClick", "CrossPromo"), 1u);
  EXPECT_EQ(PlaysOf("button_tap").size(), 1u);
}

// The icon throbs beside the round buttons without touching them or Play,
// also at the peak of its throb and of Play's heartbeat.
TEST_F(MainMenuTest, TheCrossPromotionIconThrobsAfterSixSecondsClearOfTheOtherButtons) {
  OpenMenu();
  mv::GameObject* icon = Find("CrossPromoIcon");
  float peak = 0;
  while (mv::Time::unscaledTime() < 6.7) {
    engine().Step();
    // It has popped in by 2 s and rests until the first throb at 6 s.
    if (mv::Time::unscaledTime() > 2.0 && mv::Time::unscaledTime() < 5.9) {
      EXPECT_NEAR(icon->transform.localScale().x, 1.f, 0.001f) << mv::Time::unscaledTime();
    }
    if (mv::Time::unscaledTime() > 5.9) peak = std::max(peak, icon->transform.localScale().x);
  }
  EXPECT_NEAR(peak, 1.15f, 0.01f);
  EXPECT_NEAR(icon->transform.localScale().x, 1.f, 0.001f) << "the throb ends at rest";

  // The buttons are drawn fully round (Play a pill, the others circles):
  // each is a stroke along x of half-length `reach` with round ends of
  // `radius`, at the largest it grows to.
  struct Pill {
    float x, y, reach, radius;
  };
  auto pill = [&](const char* name, float grow) {
    mv::GameObject* g = Find(name);
    const mv::Vec3 at = g->transform.position();
    const mv::Vec2 size = g->transform.size();
    return Pill{at.x, at.y, std::max(0.f, size.x - size.y) / 2 * grow, size.y / 2 * grow};
  };
  const Pill mine = pill("CrossPromoIcon", 1.15f);
  for (const auto& [name, grow] : {std::pair{"PlayButton", 1.15f}, {"RateButton", 1.f}, {"MoreButton", 1.f},
                                   {"PrivacyButton", 1.f}, {"QuitButton", 1.f}, {"MusicButton", 1.f}}) {
    const Pill other = pill(name, grow);
    const float dx = std::max(0.f, std::abs(mine.x - other.x) - mine.reach - other.reach);
    const float dy = std::abs(mine.y - other.y);
    EXPECT_GE(std::hypot(dx, dy), mine.radius + other.radius) << name;
  }
  // Inside the canvas and below the top banner's band.
  EXPECT_LE(std::abs(mine.x) + mine.radius, 960.f);
  EXPECT_GE(mine.y - mine.radius, -540.f);
  EXPECT_LE(mine.y + mine.radius, 430.f);
}

TEST_F(MainMenuTest, QuitOpensThePopupWithTimeStoppedNoClosesItAndYesQuits) {
  OpenMenuAndWait();
  mv::PointerDriver finger;
  mv::GameObject* popup = Find("QuitPopup");
  finger.Tap(*Find("QuitButton"));
  EXPECT_TRUE(popup->activeInHierarchy());
  EXPECT_EQ(mv::Time::timeScale(), 0.0);
  EXPECT_EQ(Events("MainMenuEvents", "ButtonClick", "Quit"), 1u);
  // The panel grows in on the unscaled clock, game time stopped.
  engine().RunFor(0.2);
  EXPECT_FLOAT_EQ(Find("Panel")->transform.localScale().x, 1.f);
  EXPECT_EQ(AdsWrapper::instance->currentBanner(), CurrentBanner::Big);
  finger.Tap(*Find("No"));
  EXPECT_FALSE(popup->activeInHierarchy());
  EXPECT_EQ(mv::Time::timeScale(), 1.0);
  engine().RunFor(0.2);
  EXPECT_EQ(AdsWrapper::instance->currentBanner(), CurrentBanner::Smart);
  EXPECT_FALSE(engine().quitRequested());
  finger.Tap(*Find("QuitButton"));
  engine().RunFor(0.2);
  finger.Tap(*Find("Yes"));
  EXPECT_TRUE(engine().quitRequested());
  EXPECT_EQ(mv::Time::timeScale(), 1.0);
}

}  // namespace
}  // namespace medivane
