// The settings control: the gear and its fan, the music switch, the pause
// panel that stops game time (with its effects switch, quit, home, rate and
// consent buttons), all through the real pointer on the test screen.
#include <gtest/gtest.h>

#include "engine/prefs/preference_store.h"
#include "engine/tween/tween.h"
#include "game/scenes/overlay_prefabs.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/services/links.h"
#include "game/services/vexa_consent_dialog.h"
#include "game/shell/settings_button.h"
#include "overlay_test_support.h"

namespace medivane::overlaytest {
namespace {

// Drives the settings control from the outside: each case loads a screen, taps its parts by
// hierarchy path and reads back what changed, such as the time scale, plays, logged events, stored
// keys, sprites or the banner. Game time and unscaled time are told apart throughout, because
// pausing sets the time scale to 0 while Wait still carries the panel, popup and banner forward.
// The time scale and the stored switches outlive a scene load, so cases that loop resume the game
// or restart the engine before the next round.
constexpr const char* kGear = "SettingsControl/Fan/Gear";
constexpr const char* kFanHome = "SettingsControl/Fan/Home";
constexpr const char* kMusic = "SettingsControl/Fan/Music";
constexpr const char* kPause = "SettingsControl/PauseButton";
constexpr const char* kPanel = "SettingsControl/PausePanel";
constexpr const char* kResume = "SettingsControl/PausePanel/Card/Resume";
constexpr const char* kPanelHome = "SettingsControl/PausePanel/Card/Home";
constexpr const char* kPanelQuit = "SettingsControl/PausePanel/Card/Quit";
constexpr const char* kEffects = "SettingsControl/PausePanel/Card/Effects";
constexpr const char* kRate = "SettingsControl/PausePanel/Card/Rate";
constexpr const char* kConsent = "SettingsControl/PausePanel/Card/Consent";

class SettingsButtonTest : public OverlayTest {
 protected:
  SettingsButton& Settings() { return Get<SettingsButton>("SettingsControl"); }
  mv::Vec3 Local(const char* path) { return Part(path).transform.localPosition(); }
  // Returns with the fan at rest and the gear free again: 1.1 s outlasts the 1.05 s after which
  // the gear test below finds the gear interactable and the items in place.
  void OpenFan() {
    Tap(kGear);
    Wait(1.1);
  }
  // Leaves the game paused. The 0.3 s passes in unscaled time only, since the tap has already set
  // the time scale to 0; a caller that needs game time must tap Resume.
  void Pause() {
    Tap(kPause);
    Wait(0.3);
  }
};

TEST_F(SettingsButtonTest, TheTestScreenBuildsAndRunsWithoutErrors) {
  for (int gameplay : {1, 4}) {
    Constans::GP_NO = gameplay;
    Load();
    Wait(3.0);
    for (const mv::LogEntry& e : mv::Log::Entries())
      EXPECT_LT(e.level, mv::LogLevel::Error) << "gameplay " << gameplay << ": " << e.text;
  }
}

TEST_F(SettingsButtonTest, PauseStopsGameTimeUnderThePanelAndResumeRunsItAgain) {
  Constans::GP_NO = 3;
  Load();
  ASSERT_FALSE(Shown(kPanel));
  // Counts are taken as a baseline before the tap, so plays made while the screen loads do not
  // matter.
  const std::size_t popups = PlaysOf("popup_open");

  Tap(kPause);
  // Checked with no Wait after the tap: time has to stop at once, not when the panel has finished
  // appearing.
  EXPECT_EQ(mv::Time::timeScale(), 0.0);
  EXPECT_TRUE(Shown(kPanel));
  // The pause state is mirrored in this flag on the quit popup, so pause and resume both have to
  // set it. The last test covers a screen that has no popup to hold it.
  EXPECT_TRUE(Quit().isPauseEnable);
  EXPECT_EQ(PlaysOf("popup_open"), popups + 1);
  // The label is built from GP_NO, so 3 gives Level3; the count of 1 also catches an event logged
  // twice.
  EXPECT_EQ(Events("LevelDesignEvents", "PauseClicked", "Level3"), 1u);
  const double gameTime = mv::Time::time();
  Wait(2.0);
  // An exact comparison is right here: 2 s of frames at scale 0 add nothing, so even a small
  // difference means that time ran.
  EXPECT_EQ(mv::Time::time(), gameTime) << "game time must hold while the panel is up";
  EXPECT_EQ(Ads().currentBanner(), CurrentBanner::Big) << "the medium rectangle comes up on real time";

  Tap(kResume);
  EXPECT_EQ(mv::Time::timeScale(), 1.0);
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_FALSE(Quit().isPauseEnable);
  EXPECT_EQ(Events("LevelDesignEvents", "ResumeClicked", "Level3"), 1u);
  Wait(0.5);
  // Half a second at scale 1 should add about 0.5 s; asking for more than 0.4 leaves 0.1 s for
  // frame steps.
  EXPECT_GT(mv::Time::time(), gameTime + 0.4);
  EXPECT_EQ(Ads().currentBanner(), CurrentBanner::Smart);
}

TEST_F(SettingsButtonTest, TheGameBelowThePausePanelTakesNoTaps) {
  Load();
  mv::Button& bringBar = Get<mv::Button>("BringBarButton");
  Pause();
  finger.Tap(Part("BringBarButton"));
  EXPECT_EQ(bringBar.clicks(), 0u);
  Tap(kResume);
  // The same tap on the same button now counts, which shows that the panel stopped the first one
  // and not a dead button. The total of 1 also shows that the blocked tap was not kept and
  // delivered later.
  finger.Tap(Part("BringBarButton"));
  EXPECT_EQ(bringBar.clicks(), 1u);
}

// The quit popup opened from the pause panel: whatever the answer short of
// quitting, the game stays paused under the pause panel.
TEST_F(SettingsButtonTest, QuitPopupFromThePausePanelKeepsTheGamePausedWhenDismissed) {
  for (const char* answer : {"QuitBtn/QuitPopup/Panel/No", "QuitBtn/QuitPopup/Panel/Close"}) {
    SCOPED_TRACE(answer);
    Load();
    Pause();
    Tap(kPanelQuit);
    ASSERT_TRUE(Shown("QuitBtn/QuitPopup"));
    Wait(0.3);  // the dialog grows in on unscaled time
    EXPECT_EQ(Part("QuitBtn/QuitPopup/Panel").transform.localScale(), mv::Vec3(1, 1, 1));

    Tap(answer);
    EXPECT_FALSE(Shown("QuitBtn/QuitPopup"));
    EXPECT_EQ(mv::Time::timeScale(), 0.0);
    EXPECT_TRUE(Shown(kPanel));
    const double gameTime = mv::Time::time();
    Wait(1.0);
    EXPECT_EQ(mv::Time::time(), gameTime);

    // Resume must give 1 even though the popup was opened and closed at scale 0. It also hands the
    // next answer a running clock, as a scene load alone does not reset the time scale.
    Tap(kResume);
    EXPECT_EQ(mv::Time::timeScale(), 1.0);
  }
}

TEST_F(SettingsButtonTest, QuitYesFromThePausePanelLeavesTheApp) {
  Load();
  Pause();
  Tap(kPanelQuit);
  Wait(0.3);
  Tap("QuitBtn/QuitPopup/Panel/Yes");
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(SettingsButtonTest, GearFansOutAndBack) {
  Load();
  SettingsButton& s = Settings();
  Tap(kGear);
  EXPECT_TRUE(s.settingClick);
  // The gear locks itself for the length of the movement; the next test relies on this lock.
  EXPECT_FALSE(Get<mv::Button>(kGear).interactable);
  // The bump: 0.1 larger at 0.2 s, settled back at 0.31 s.
  Wait(0.2);
  EXPECT_NEAR(Part(kGear).transform.localScale().x, s.setting_size.x + 0.1f, 0.02f);
  // Now 0.2 + 0.15 = 0.35 s after the tap, just past the end of the bump at 0.31 s.
  Wait(0.15);
  EXPECT_NEAR(Part(kGear).transform.localScale().x, s.setting_size.x, 1e-4f);
  // The total is 1.05 s: the lock is off and the two items rest 170 units from the gear, Home to
  // the left and Music below.
  Wait(0.7);
  EXPECT_TRUE(Get<mv::Button>(kGear).interactable);
  EXPECT_NEAR(Local(kFanHome).x, -170, 0.5f);
  EXPECT_NEAR(Local(kFanHome).y, 0, 0.5f);
  EXPECT_NEAR(Local(kMusic).x, 0, 0.5f);
  EXPECT_NEAR(Local(kMusic).y, -170, 0.5f);

  Tap(kGear);
  EXPECT_FALSE(s.settingClick);
  Wait(0.6);
  // Closing is compared exactly, unlike opening: items and gear must land on their starting
  // values, or small errors would add up over repeated use.
  EXPECT_EQ(Local(kFanHome), mv::Vec3(0, 0, 0));
  EXPECT_EQ(Local(kMusic), mv::Vec3(0, 0, 0));
  EXPECT_EQ(Part(kGear).transform.localScale(), s.setting_size);
}

TEST_F(SettingsButtonTest, GearPressedTwiceWithinHalfASecondActsOnce) {
  Load();
  SettingsButton& s = Settings();
  const std::size_t clicks = PlaysOf("settings_button_clicked");
  Tap(kGear);
  // A quarter of a second falls inside the lock, so the second press must change neither the fan
  // nor the play count.
  Wait(0.25);
  Tap(kGear);
  EXPECT_TRUE(s.settingClick) << "the second press must not close the fan";
  EXPECT_EQ(PlaysOf("settings_button_clicked"), clicks + 1);
  Wait(1.0);
  EXPECT_NEAR(Local(kFanHome).x, -170, 0.5f);
  // After the lock the gear works again.
  Tap(kGear);
  EXPECT_FALSE(s.settingClick);
  EXPECT_EQ(PlaysOf("settings_button_clicked"), clicks + 2);
}

// The music switch: icon, stored key and background music together; the
// choice survives scene loads and app restarts.
TEST_F(SettingsButtonTest, MusicSwitchTogglesKeyIconAndBackgroundMusic) {
  struct Case {
    bool startOn;
  } const cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startOn ? "music on at first" : "music off at first");
    // Stored before Load, so that the screen comes up with the switch already in this position.
    MyUtils::SetBool(MyConstants::KEY_SOUND, c.startOn);
    Load();
    Sound().PlayBgMusic();  // as a gameplay scene does at its start
    ASSERT_EQ(Sound()._bgMusic->isPlaying(), c.startOn);
    EXPECT_EQ(Sprite(kMusic), c.startOn ? prefab::kMusicOnIcon : prefab::kMusicOffIcon);
    OpenFan();
    Wait(5.0);  // the music has been playing for a while
    const std::size_t plays = PlaysOf("bg_music");

    Tap(kMusic);
    const bool on = !c.startOn;
    EXPECT_EQ(MyUtils::GetBool(MyConstants::KEY_SOUND), on);
    // The default of -1 tells a missing key from a stored 0, so switching off passes only if the
    // value was really written.
    EXPECT_EQ(mv::Engine::Get().prefs().GetInt(MyConstants::KEY_SOUND, -1), on ? 1 : 0);
    EXPECT_EQ(Sprite(kMusic), on ? prefab::kMusicOnIcon : prefab::kMusicOffIcon);
    EXPECT_EQ(Sound()._bgMusic->isPlaying(), on);
    if (on) {
      // Switched on: the music starts again from its beginning.
      ASSERT_EQ(PlaysOf("bg_music"), plays + 1);
      EXPECT_EQ(mv::Audio::Headless()->plays().back().clip, "bg_music");
      EXPECT_NEAR(mv::Audio::Headless()->plays().back().at, mv::Time::unscaledTime(), 0.05);
    } else {
      EXPECT_EQ(PlaysOf("bg_music"), plays);
    }

    // A later scene and a later run show the same switch, and the music
    // does not come back on its own.
    Load();
    EXPECT_EQ(Sprite(kMusic), on ? prefab::kMusicOnIcon : prefab::kMusicOffIcon);
    RestartApp();
    EXPECT_EQ(Sprite(kMusic), on ? prefab::kMusicOnIcon : prefab::kMusicOffIcon);
    Sound().PlayBgMusic();
    EXPECT_EQ(Sound()._bgMusic->isPlaying(), on);
    // The next case starts on a fresh engine, which needs its scenes registered again before Load.
    Restart();
    RegisterScenes();
  }
}

TEST_F(SettingsButtonTest, EffectsSwitchTogglesKeyAndIconAndIsHeardWhileOn) {
  for (bool startOn : {true, false}) {
    SCOPED_TRACE(startOn ? "effects on at first" : "effects off at first");
    MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, startOn);
    Load();
    Pause();
    EXPECT_EQ(Sprite(kEffects), startOn ? prefab::kSfxOnIcon : prefab::kSfxOffIcon);
    const std::size_t taps = PlaysOf("button_tap");

    Tap(kEffects);
    EXPECT_EQ(MyUtils::GetBool(MyConstants::SFX_KEY_SOUND), !startOn);
    EXPECT_EQ(Sprite(kEffects), startOn ? prefab::kSfxOffIcon : prefab::kSfxOnIcon);
    // One play is expected both ways, so the order depends on the direction: going off, the tap
    // must sound before the key is cleared; going on, after it is set. One fixed order would lose
    // one of the two.
    EXPECT_EQ(PlaysOf("button_tap"), taps + 1) << "the tap is heard on the side where effects are on";
    const std::size_t alarms = PlaysOf("alarm");
    Sound().PlayAlarm();
    // The switch is now the reverse of startOn: started on, the alarm adds 0 plays; started off,
    // it adds 1.
    EXPECT_EQ(PlaysOf("alarm"), alarms + (startOn ? 0u : 1u));

    Tap(kResume);
    RestartApp();
    Pause();
    EXPECT_EQ(Sprite(kEffects), startOn ? prefab::kSfxOffIcon : prefab::kSfxOnIcon);
    Restart();
    RegisterScenes();
  }
}

// Home from the pause panel leaves with game time still stopped: the screen
// it leads to sets it running (the real menu and patient selection do; see
// home_from_pause_test.cpp), so here it leads to a plain room that does not.
TEST_F(SettingsButtonTest, HomeFromThePausePanelLoadsTheHomeSceneWithTimeStillStopped) {
  engine().RegisterScene("MainMenu", [](mv::Scene& s) { prefab::Canvas(s); });
  Load();
  Pause();
  const std::size_t taps = PlaysOf("button_tap");
  Tap(kPanelHome);
  EXPECT_EQ(PlaysOf("button_tap"), taps + 1);
  EXPECT_EQ(mv::SceneManager::ActiveSceneName(), "MainMenu");
  EXPECT_EQ(mv::Time::timeScale(), 0.0);
  // The banner changes on real time, so it must return to Smart although the time scale is still
  // 0.
  Wait(0.3);
  EXPECT_EQ(Ads().currentBanner(), CurrentBanner::Smart);
}

TEST_F(SettingsButtonTest, HomeOfTheFanLoadsTheHomeScene) {
  Load();
  OpenFan();
  Tap(kFanHome);
  EXPECT_EQ(mv::SceneManager::ActiveSceneName(), "MainMenu");
  // The fan's Home is used without pausing, so the scale was 1 all along and must stay so.
  EXPECT_EQ(mv::Time::timeScale(), 1.0);
}

TEST_F(SettingsButtonTest, RateOpensTheStorePageAndConsentAsksAgain) {
  Load();
  Pause();
  Tap(kRate);
  // Comparing the whole list shows that one tap opened one page and nothing else.
  EXPECT_EQ(mv::Url::Headless()->opened(), std::vector<std::string>{links::kStorePage});

  VexaConsentDialog* dialog = Ads().consentDialog.get();
  ASSERT_NE(dialog, nullptr);
  // The dialog must be closed first, or asking() after the tap would prove nothing.
  ASSERT_FALSE(dialog->asking());
  Tap(kConsent);
  EXPECT_TRUE(dialog->asking());
  // The game is paused here, so the dialog has to become ready for taps on unscaled time.
  Wait(0.5);
  finger.Tap(*dialog->panel->Find("Card/No"));
  EXPECT_FALSE(dialog->asking());
  EXPECT_EQ(MyUtils::GetInt(AdsWrapper::ConsentValue), 0);
  EXPECT_EQ(mv::Time::timeScale(), 0.0) << "the game is still paused under the panel";
}

TEST_F(SettingsButtonTest, MainmenuLogsTheGameplayAndLoadsTheMenu) {
  Constans::GP_NO = 4;
  Load();
  Settings().Mainmenu();
  // Mainmenu() is called directly, without the pointer, so a step is run for the requested scene
  // load to take effect.
  engine().Step();
  EXPECT_EQ(Events("LevelDesignEvents", "MainMenuClicked", "Level4"), 1u);
  EXPECT_EQ(mv::SceneManager::ActiveSceneName(), "MainMenu");
}

TEST_F(SettingsButtonTest, WithoutAQuitPopupThePauseStillWorksAndTheMistakeIsLogged) {
  // A screen with only the sound controller and the settings control, so the search for a quit
  // popup comes back empty.
  engine().RegisterScene("Bare", [](mv::Scene& s) {
    prefab::SoundControllerObject(s);
    prefab::SettingsControl(prefab::Canvas(s));
  });
  engine().LoadSceneNow("Bare");
  engine().Step();
  // Cleared after the scene is up, so the error found below comes from the tap and not from
  // building the screen.
  mv::Log::Clear();
  finger.Tap(*scene().Find("PauseButton"));
  EXPECT_TRUE(mv::Log::Contains("no quit popup", mv::LogLevel::Error));
  // The error must not cut the pause short: time stops, the panel shows, and Resume undoes both
  // without the popup.
  EXPECT_EQ(mv::Time::timeScale(), 0.0);
  EXPECT_TRUE(scene().Find("PausePanel")->activeInHierarchy());
  finger.Tap(*scene().Find("PausePanel")->Find("Card/Resume"));
  EXPECT_EQ(mv::Time::timeScale(), 1.0);
  EXPECT_FALSE(scene().Find("PausePanel")->activeInHierarchy());
}

}  // namespace
}  // namespace medivane::overlaytest
