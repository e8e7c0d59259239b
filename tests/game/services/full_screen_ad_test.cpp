// A full-screen ad is a screen of its own, as on a phone: the game behind it
// is paused while it shows (game and unscaled time stand still, the scripts
// hear the app go away once and come back once, so the daily reminder is
// rescheduled), and the ad itself counts on the real clock. The player's own
// pause, a focus loss in the middle and an ad that goes with its scene each
// leave the game as a phone would. The interstitial's close button shows when
// it can be pressed: a ring round it fills over two real seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/time.h"
#include "engine/input/pointer_driver.h"
#include "engine/platform/notifications.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/services_prefab.h"
#include "game/services/ads_wrapper.h"
#include "game/services/house_ad_network.h"
#include "game/common/my_utils.h"
#include "support/engine_fixture.h"

namespace medivane {
namespace {

// What the game behind the ad goes through: the app's pauses and resumes
// ('P', 'R'), and two waits of one second, on game time and on unscaled time.
class GameProbe : public mv::Behaviour {
  MV_SCRIPT(GameProbe)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<GameProbe>&) {}
  void OnApplicationPause(bool paused) override { heard += paused ? 'P' : 'R'; }
  void StartWaits() {
    StartCoroutine(GameSecond(), "GameSecond");
    StartCoroutine(UnscaledSecond(), "UnscaledSecond");
  }
  std::string heard;
  bool gameSecond = false, unscaledSecond = false;

 private:
  mv::Routine GameSecond() {
    co_await mv::Wait(1.0);
    gameSecond = true;
  }
  mv::Routine UnscaledSecond() {
    co_await mv::WaitRealtime(1.0);
    unscaledSecond = true;
  }
};

const mv::WallTime kMorning{std::chrono::seconds(1741075200)};  // 2025-03-04T08:00:00Z

class FullScreenAdTest : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    mv::Notifications::SetService(nullptr);
    mv::Notifications::SetClock([this] { return now_; });
    settings.primaryFillRate = 1;
    settings.secondaryFillRate = 1;
    settings.appOpenFillRate = 0;
    RegisterScenes();
  }
  void TearDown() override {
    mv::Time::SetTimeScale(1);
    mv::Notifications::SetClock(nullptr);
    mv::Notifications::SetService(nullptr);
    EngineTest::TearDown();
  }

  void RegisterScenes() {
    // A game screen: one big button under the ads, the reminder's object.
    engine().RegisterScene("Play", [this](mv::Scene& s) {
      mv::GameObject* b = prefab::Picture(prefab::Canvas(s), "GameButton", "ui/fade", 0, 0, 1920, 1080);
      b->AddComponent<mv::Button>()->listeners.emplace_back([this] { ++gameClicks; });
      prefab::NotificationsObject(s);
      prefab::AdsLayer(s, settings);
    });
    engine().RegisterScene("Menu", [this](mv::Scene& s) {
      prefab::Canvas(s);
      prefab::AdsLayer(s, settings);
    });
  }

  // Starts the game on the "Play" screen with a probe that outlives scene loads.
  GameProbe& Launch() {
    MyUtils::SetInt(AdsWrapper::ConsentValue, 1);
    engine().LoadSceneNow("Play");
    engine().Step();
    mv::GameObject* g = engine().CreateObject("Probe");
    mv::DontDestroyOnLoad(g);
    return *g->AddComponent<GameProbe>();
  }

  mv::GameObject* Part(const std::string& path) {
    mv::GameObject* layer = engine().persistentScene().Find(prefab::kAdsLayerName);
    return layer ? layer->Find(path) : nullptr;
  }
  bool Shown(const std::string& path) {
    mv::GameObject* g = Part(path);
    return g && g->activeInHierarchy();
  }
  mv::GameObject& Close(const std::string& view) { return *Part(view)->Find("Close"); }
  AdsWrapper& Ads() { return *AdsWrapper::Instance(); }
  HouseAdNetwork& Primary() { return *Part("PrimaryAdNetwork")->GetComponent<HouseAdNetwork>(); }
  mv::WallTime ReminderDue() {
    const mv::NotificationSchedule s = mv::Notifications::Service().Schedule();
    return s.scheduled.empty() ? mv::WallTime{} : s.scheduled[0].notification.fireTime;
  }

  prefab::AdsLayerSettings settings;
  mv::PointerDriver finger;
  mv::WallTime now_ = kMorning;
  int gameClicks = 0;
};

constexpr double kFrame = 1.0 / 60;

TEST_F(FullScreenAdTest, TheGameStandsStillUnderARewardedVideoWhileTheVideoCountsDown) {
  struct Case {
    const char* name;
    float primaryFill;
    const char* view;
  } const cases[] = {
      {"primary network", 1, "PrimaryAdNetwork/Rewarded"},
      {"secondary network", 0, "SecondaryAdNetwork/Rewarded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    settings.primaryFillRate = c.primaryFill;
    RegisterScenes();
    GameProbe& game = Launch();
    game.StartWaits();
    const double gameTime = mv::Time::time(), unscaled = mv::Time::unscaledTime();
    int rewards = 0;
    ASSERT_TRUE(Ads().ShowRewardedVideo([&] { ++rewards; }));
    ASSERT_TRUE(Shown(c.view));
    const mv::Text& countdown = *Part(c.view)->Find("Countdown")->GetComponent<mv::Text>();
    EXPECT_EQ(countdown.text, "Reward in 5");

    engine().RunFor(2.5);
    EXPECT_EQ(countdown.text, "Reward in 3");
    EXPECT_EQ(mv::Time::time(), gameTime);
    EXPECT_EQ(mv::Time::unscaledTime(), unscaled);
    engine().RunFor(2.4);  // 4.9 s of the video
    EXPECT_EQ(countdown.text, "Reward in 1");
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(game.gameSecond);
    EXPECT_FALSE(game.unscaledSecond);

    engine().RunFor(0.15);  // the video is over: the game goes on from where it stood
    EXPECT_FALSE(Shown(c.view));
    EXPECT_EQ(rewards, 1);
    EXPECT_NEAR(mv::Time::time() - gameTime, 0.05, 2 * kFrame);
    engine().RunFor(0.8);
    EXPECT_FALSE(game.gameSecond);
    EXPECT_FALSE(game.unscaledSecond);
    engine().RunFor(0.25);
    EXPECT_TRUE(game.gameSecond);
    EXPECT_TRUE(game.unscaledSecond);
  }
}

TEST_F(FullScreenAdTest, EachAdPausesAndResumesTheGameOnceAndTheReminderMovesWithIt) {
  struct Case {
    const char* name;
    float primaryFill;
    const char* view;
    bool rewarded;
    double closeAt;  // < 0: watched to the end
  } const cases[] = {
      {"interstitial", 1, "PrimaryAdNetwork/Interstitial", false, 2.5},
      {"secondary network's interstitial", 0, "SecondaryAdNetwork/Interstitial", false, 3.0},
      {"rewarded video watched", 1, "PrimaryAdNetwork/Rewarded", true, -1},
      {"rewarded video closed early", 1, "PrimaryAdNetwork/Rewarded", true, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    settings.primaryFillRate = c.primaryFill;
    RegisterScenes();
    now_ = kMorning;
    GameProbe& game = Launch();
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      if (c.rewarded)
        Ads().ShowRewardedAd([] {}, [] {});
      else
        Ads().ShowInterstitial();
      ASSERT_TRUE(Shown(c.view));
      EXPECT_EQ(game.heard, round == 1 ? "P" : "PRP");
      EXPECT_EQ(ReminderDue(), now_ + std::chrono::hours(24));
      now_ += std::chrono::minutes(10);  // the player looks at the ad
      if (c.closeAt >= 0) {
        engine().RunFor(c.closeAt);
        finger.Tap(Close(c.view));
      } else {
        engine().RunFor(5.1);
      }
      ASSERT_FALSE(Shown(c.view));
      EXPECT_EQ(game.heard, round == 1 ? "PR" : "PRPR");
      EXPECT_EQ(ReminderDue(), now_ + std::chrono::hours(24));  // one day after coming back
      engine().RunFor(1.0);
    }
    EXPECT_EQ(gameClicks, 0);  // the close taps went to the ad
  }
}

TEST_F(FullScreenAdTest, APauseThePlayerMadeIsStillThereWhenTheAdCloses) {
  GameProbe& game = Launch();
  game.StartWaits();
  mv::Time::SetTimeScale(0);  // the pause overlay
  const double gameTime = mv::Time::time();
  Ads().ShowInterstitial();
  engine().RunFor(2.1);
  finger.Tap(Close("PrimaryAdNetwork/Interstitial"));
  ASSERT_FALSE(Shown("PrimaryAdNetwork/Interstitial"));
  EXPECT_EQ(game.heard, "PR");
  engine().RunFor(1.5);
  EXPECT_EQ(mv::Time::timeScale(), 0.0);
  EXPECT_EQ(mv::Time::time(), gameTime);
  EXPECT_FALSE(game.gameSecond);
  EXPECT_TRUE(game.unscaledSecond);  // the overlay's own clock runs again
  mv::Time::SetTimeScale(1);  // resumed
  engine().RunFor(1.05);
  EXPECT_TRUE(game.gameSecond);
}

TEST_F(FullScreenAdTest, AFocusLossDuringAnAdIsNoResumeOfTheGameBeforeTheAdHasGone) {
  struct Case {
    const char* name;
    bool rewarded;
    double focusBackAt;  // seconds into the ad
    double adGoneAt;
  } const cases[] = {
      // The focus comes back while the ad still shows: the game stays held.
      {"interstitial, focus back first", false, 1.0, 2.5},
      {"video, focus back first", true, 1.0, 5.0},
      // The video runs out while the app is away: the game wakes with the app.
      {"video ends while away", true, 6.0, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    RegisterScenes();
    GameProbe& game = Launch();
    const double gameTime = mv::Time::time();
    const char* view = c.rewarded ? "PrimaryAdNetwork/Rewarded" : "PrimaryAdNetwork/Interstitial";
    if (c.rewarded)
      Ads().ShowRewardedAd([] {}, [] {});
    else
      Ads().ShowInterstitial();
    engine().RunFor(0.5);
    engine().ApplicationPause(true);  // the window loses the focus
    EXPECT_EQ(game.heard, "P");
    double at = 0.5;
    if (c.focusBackAt < c.adGoneAt) {
      engine().RunFor(c.focusBackAt - at);
      engine().ApplicationPause(false);
      at = c.focusBackAt;
      EXPECT_EQ(game.heard, "P") << "resumed with the ad still up";
      engine().RunFor(0.5);
      at += 0.5;
      EXPECT_TRUE(Shown(view));
      EXPECT_EQ(mv::Time::time(), gameTime) << "the game ran under the ad";
    }
    engine().RunFor(c.adGoneAt - at + 0.1);
    at = c.adGoneAt + 0.1;
    if (!c.rewarded) finger.Tap(Close(view));
    EXPECT_FALSE(Shown(view));
    if (c.focusBackAt > c.adGoneAt) {
      EXPECT_EQ(game.heard, "P") << "resumed while the app is away";
      engine().RunFor(c.focusBackAt - at);
      engine().ApplicationPause(false);
    }
    EXPECT_EQ(game.heard, "PR");
    const double resumed = mv::Time::time();
    engine().RunFor(0.5);
    EXPECT_NEAR(mv::Time::time() - resumed, 0.5, kFrame) << "the game is still held";
  }
}

TEST_F(FullScreenAdTest, AnAdThatGoesWithItsSceneLetsTheGameGoOnAndOneThatStaysKeepsItHeld) {
  // A network of the screen's own, not on the ads layer: it goes with its scene.
  engine().RegisterScene("OwnNetwork", [](mv::Scene& s) {
    mv::GameObject* canvas = prefab::Canvas(s);
    mv::GameObject* obj = canvas->CreateChild("ScreenAdNetwork");
    auto* net = obj->AddComponent<HouseAdNetwork>();
    net->label = "Screen";
    net->SetFillRate(1);
    net->interstitialView = prefab::Picture(obj, "Interstitial", "ads/house_medivane", 0, 0, 1920, 1080);
    net->interstitialView->SetActive(false);
  });
  GameProbe& game = Launch();
  engine().LoadSceneNow("OwnNetwork");
  engine().Step();
  auto* own = scene().Find("ScreenAdNetwork")->GetComponent<HouseAdNetwork>();
  own->Initialize(true, {});
  ASSERT_TRUE(own->ShowInterstitial({}));
  engine().RunFor(0.5);
  ASSERT_EQ(game.heard, "P");
  engine().LoadSceneNow("Menu");
  EXPECT_EQ(game.heard, "PR");
  double before = mv::Time::time();
  engine().RunFor(0.5);
  EXPECT_NEAR(mv::Time::time() - before, 0.5, kFrame);

  // The ads layer's ad outlives the load; the new screen waits behind it.
  Ads().ShowInterstitial();
  engine().RunFor(0.5);
  engine().LoadSceneNow("Play");
  engine().RunFor(1.0);
  ASSERT_TRUE(Shown("PrimaryAdNetwork/Interstitial"));
  EXPECT_EQ(game.heard, "PRP");
  before = mv::Time::time();
  engine().RunFor(1.0);
  EXPECT_EQ(mv::Time::time(), before);
  finger.Tap(Close("PrimaryAdNetwork/Interstitial"));
  EXPECT_EQ(game.heard, "PRPR");
  before = mv::Time::time();
  engine().RunFor(0.5);
  EXPECT_NEAR(mv::Time::time() - before, 0.5, kFrame);
}

TEST_F(FullScreenAdTest, BannerRequestsTakeEffectOnTheRealClockWhileAnAdHoldsTheGame) {
  Launch();
  Ads().ShowTopSmartBanner();
  engine().RunFor(0.3);
  Ads().ShowInterstitial();  // as the well-done popups do: the ad, then the rectangle
  Ads().ShowBottomMediumRectangle();
  engine().RunFor(0.03);
  EXPECT_FALSE(Shown("PrimaryAdNetwork/BannerSlot"));
  EXPECT_FALSE(Shown("PrimaryAdNetwork/LargeBannerSlot"));
  engine().RunFor(0.2);
  EXPECT_TRUE(Shown("PrimaryAdNetwork/LargeBannerSlot"));
  EXPECT_EQ(Ads().currentBanner(), CurrentBanner::Big);
  EXPECT_TRUE(Shown("PrimaryAdNetwork/Interstitial"));
  EXPECT_TRUE(engine().gameHeld());
}

TEST_F(FullScreenAdTest, TheCloseRingFillsOverTwoRealSecondsAndOnlyAFullRingCloses) {
  for (double scale : {1.0, 0.0}) {
    SCOPED_TRACE(scale);
    Restart();
    RegisterScenes();
    Launch();
    mv::Time::SetTimeScale(scale);
    Ads().ShowInterstitial();
    mv::GameObject& close = Close("PrimaryAdNetwork/Interstitial");
    const mv::Image& ring = *close.Find("CloseRing")->GetComponent<mv::Image>();
    const mv::Button& button = *close.GetComponent<mv::Button>();
    EXPECT_EQ(ring.fillAmount(), 0.f);
    EXPECT_FALSE(button.interactable);

    engine().RunFor(1.0);
    EXPECT_NEAR(ring.fillAmount(), 0.5f, 0.02f);
    EXPECT_FALSE(button.interactable);
    finger.Tap(close);  // too early: nothing happens, and the game below gets nothing
    EXPECT_TRUE(Shown("PrimaryAdNetwork/Interstitial"));
    EXPECT_LT(ring.fillAmount(), 0.6f);

    engine().RunFor(0.9);  // 1.93 s
    EXPECT_LT(ring.fillAmount(), 1.f);
    EXPECT_FALSE(button.interactable);
    engine().RunFor(0.1);
    EXPECT_EQ(ring.fillAmount(), 1.f);
    EXPECT_TRUE(button.interactable);
    EXPECT_EQ(close.GetComponent<mv::Image>()->color.a, 1.f);
    finger.Tap(close);
    EXPECT_FALSE(Shown("PrimaryAdNetwork/Interstitial"));
    EXPECT_EQ(gameClicks, 0);

    // The next interstitial starts with an empty ring again.
    engine().RunFor(0.5);
    Ads().ShowInterstitial();
    engine().Step();
    EXPECT_LT(ring.fillAmount(), 0.02f);
    EXPECT_FALSE(button.interactable);
  }
}

}  // namespace
}  // namespace medivane
