// The ads layer: the placements and the banner memory of the facade, the
// fall-back from the primary to the secondary network, interstitials that can
// be closed only after two real seconds, rewarded videos with one outcome, the
// consent dialog of the first launch, the app-open ad, and a layer that
// outlives scene loads and stays single.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/pointer_driver.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/prefab_helpers.h"
#include "game/services/ads_wrapper.h"
#include "game/services/house_ad_network.h"
#include "game/services/rewarded_ad_button.h"
#include "game/services/vexa_ads_manager.h"
#include "game/services/vexa_app_open_ad.h"
#include "game/services/vexa_consent_dialog.h"
#include "game/common/my_utils.h"
#include "support/engine_fixture.h"

namespace medivane {
namespace {

// Takes the reward of a rewarded button.
struct RewardCatcher : mv::Behaviour {
  MV_SCRIPT(RewardCatcher)
 public:
  // The reward arrives by name: the string added here must equal the rewardMethod that the
  // rewarded button is given in its test below.
  static void RegisterMethods(mv::MethodTableBuilder<RewardCatcher>& m) { m.Add("UnlockCharacter", &RewardCatcher::UnlockCharacter); }
  // Every call is kept instead of a flag being set, so a reward sent twice would show up as {3, 3}
  // and fail the comparison with {3}.
  void UnlockCharacter(int patient) { unlocked.push_back(patient); }
  std::vector<int> unlocked;
};

// Runs each test against an ads layer built from `settings`. The scene builders read those fields
// when a scene is loaded, so a test changes them before Launch(). The layer outlives scene loads,
// so a test that needs other settings in a later round goes through Restart(), RegisterScenes()
// and Launch() again, in that order.
class AdsTest : public mvtest::EngineTest {
 protected:
  // Fill rates of 1 and 0 take chance out of the tests: both networks have an ad at the first try,
  // and the app-open ad stays away except in the one test that raises its rate.
  void SetUp() override {
    EngineTest::SetUp();
    settings.primaryFillRate = 1;
    settings.secondaryFillRate = 1;
    settings.appOpenFillRate = 0;
    RegisterScenes();
  }

  // Called again after each Restart() in these tests, before the next Launch() loads one of the
  // scenes by name.
  void RegisterScenes() {
    // A scene with one big game button under the ads, and one without.
    engine().RegisterScene("Play", [this](mv::Scene& s) {
      mv::GameObject* canvas = prefab::Canvas(s);
      mv::GameObject* b = prefab::Picture(canvas, "GameButton", "ui/fade", 0, 0, 1920, 1080);
      // The button fills the 1920 x 1080 canvas, so a tap anywhere that no ad or dialog takes
      // raises gameClicks. That is how the tests notice a tap that fell through.
      b->AddComponent<mv::Button>()->listeners.emplace_back([this] { ++gameClicks; });
      prefab::AdsLayer(s, settings);
    });
    engine().RegisterScene("Menu", [this](mv::Scene& s) {
      prefab::Canvas(s);
      prefab::AdsLayer(s, settings);
    });
  }

  // Starts the game; `consent` < 0 leaves the answer unknown (first launch).
  void Launch(int consent = 1, const char* scene = "Play") {
    // The answer has to be stored before the scene loads. With none stored the consent dialog
    // comes up, and the networks stay uninitialised until it is answered.
    if (consent >= 0) MyUtils::SetInt(AdsWrapper::ConsentValue, consent);
    engine().LoadSceneNow(scene);
  }

  // Looked up afresh on each call, so no pointer to the layer is held across a Restart().
  mv::GameObject* Layer() { return engine().persistentScene().Find(prefab::kAdsLayerName); }
  // Null when the layer or the part is missing. Shown() and Network() pass that on as false and
  // null, which lets a test ask about a secondary network that was left out.
  mv::GameObject* Part(const char* path) {
    mv::GameObject* layer = Layer();
    return layer ? layer->Find(path) : nullptr;
  }
  bool Shown(const char* path) {
    mv::GameObject* g = Part(path);
    // Active in the hierarchy, so a view whose own flag is on still counts as hidden when an
    // object above it is switched off.
    return g && g->activeInHierarchy();
  }
  HouseAdNetwork* Network(const char* name) {
    mv::GameObject* g = Part(name);
    return g ? g->GetComponent<HouseAdNetwork>() : nullptr;
  }
  // Needs a launched scene with an ads layer, since Instance() is null without one; the test
  // without a layer calls the static functions instead.
  AdsWrapper& Ads() { return *AdsWrapper::Instance(); }
  // The view must exist, as nothing is checked for null here. It may be hidden, though: the
  // rewarded test clicks the close button of a view that has already gone.
  mv::Button* CloseOf(const char* view) { return Part(view)->Find("Close")->GetComponent<mv::Button>(); }
  // Looking at the primary network is enough for the top banner, because the secondary one has no
  // Banner slot.
  bool TopUp() { return Shown("PrimaryAdNetwork/BannerSlot"); }
  bool RectUp() { return Shown("PrimaryAdNetwork/LargeBannerSlot"); }
  // Also finds lines from earlier steps of the same test. A loop that must prove its own round
  // logged something clears the log first.
  static bool Logged(const std::string& text) { return mv::Log::Contains(text); }
  static std::string Tagged(const std::string& line) { return std::string(VexaAdsManager::TAG) + line; }

  prefab::AdsLayerSettings settings;
  // Restart() does not reset this count, as it belongs to the fixture; a loop that taps in several
  // rounds sets it back to 0 itself.
  int gameClicks = 0;
};

// ---- placements ---------------------------------------------------------------------

TEST_F(AdsTest, EachPlacementShowsItsOwnLayerObjectWhereItBelongs) {
  Launch();
  using Steps = std::function<void(AdsWrapper&, mv::Engine&)>;
  struct Case {
    const char* name;
    // The steps get the engine too, so that a case can let one request finish before it makes the
    // next.
    Steps steps;
    bool top, rect;
    CurrentBanner current;
  } const cases[] = {
      {"top smart banner", [](AdsWrapper& a, mv::Engine&) { a.ShowTopSmartBanner(); }, true, false, CurrentBanner::Smart},
      {"bottom medium rectangle", [](AdsWrapper& a, mv::Engine&) { a.ShowBottomMediumRectangle(); }, false, true,
       CurrentBanner::Big},
      // A later request cancels nothing: the rectangle's show (due at 0.2 s)
      // fires after the top banner's (0.11 s) and after the hide (0.05 s).
      {"rectangle, then top banner at once",
       [](AdsWrapper& a, mv::Engine&) {
         a.ShowBottomMediumRectangle();
         a.ShowTopSmartBanner();
       },
       true, true, CurrentBanner::Big},
      {"rectangle, then top banner later",
       [](AdsWrapper& a, mv::Engine& e) {
         a.ShowBottomMediumRectangle();
         // 0.3 s outlasts the rectangle's 0.2 s delay, so it is really up when the top banner is
         // asked for. Nothing of it is pending any more, and the banner's hide takes it away for
         // good.
         e.RunFor(0.3);
         a.ShowTopSmartBanner();
       },
       true, false, CurrentBanner::Smart},
      {"top banner, then hide all",
       [](AdsWrapper& a, mv::Engine& e) {
         a.ShowTopSmartBanner();
         e.RunFor(0.3);
         a.HideAllBanner();
       },
       false, false, CurrentBanner::Nothing},
      {"rectangle, then hide the large slot",
       [](AdsWrapper& a, mv::Engine& e) {
         a.ShowBottomMediumRectangle();
         e.RunFor(0.3);
         a.HideBigBanner();
       },
       false, false, CurrentBanner::Nothing},
      {"top banner, then hide the large slot only",
       [](AdsWrapper& a, mv::Engine& e) {
         a.ShowTopSmartBanner();
         e.RunFor(0.3);
         // This clears the remembered banner although the top one stays visible, so
         // currentBanner() is the facade's memory and no measure of what is on the screen. Hence
         // the separate checks in the loop.
         a.HideBigBanner();
       },
       true, false, CurrentBanner::Nothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one layer, so each starts by hiding everything and waiting longer than the
    // slowest delay of 0.2 s. A show left over from the case before would otherwise spoil the next
    // one.
    Ads().HideAllBanner();
    engine().RunFor(0.3);
    c.steps(Ads(), engine());
    engine().RunFor(0.3);
    EXPECT_EQ(TopUp(), c.top);
    EXPECT_EQ(RectUp(), c.rect);
    EXPECT_EQ(Ads().currentBanner(), c.current);
  }
  // Where they sit on the 1920 x 1080 canvas.
  Ads().ShowTopSmartBanner();
  engine().RunFor(0.3);
  const mv::Transform& top = Part("PrimaryAdNetwork/BannerSlot")->transform;
  EXPECT_EQ(top.size(), (mv::Vec2{1920, 110}));
  // The centre of a strip 110 high that touches the top edge of a canvas reaching from -540 to
  // 540: 540 - 110 / 2 = 485.
  EXPECT_EQ(top.position().xy(), (mv::Vec2{0, 485}));
  EXPECT_EQ(Part("PrimaryAdNetwork/BannerSlot")->GetComponent<mv::Image>()->sprite, "ads/banner_pet_vet");
  Ads().ShowBottomMediumRectangle();
  engine().RunFor(0.3);
  const mv::Transform& rect = Part("PrimaryAdNetwork/LargeBannerSlot")->transform;
  EXPECT_EQ(rect.size(), (mv::Vec2{300, 250}));
  // Flush with the bottom edge: -540 + 250 / 2 = -415.
  EXPECT_EQ(rect.position().xy(), (mv::Vec2{0, -415}));
  EXPECT_TRUE(Logged(Tagged("ShowBanner Called")));
  EXPECT_TRUE(Logged(Tagged("ShowLargeBanner Called")));
  EXPECT_TRUE(Logged(Tagged("HideBanner Called")));
  EXPECT_TRUE(Logged(Tagged("HideLargeBanner Called")));
}

TEST_F(AdsTest, ATopBannerOverTheRectangleHidesInStepsOnRealTimeEvenWhilePaused) {
  // At scale 0 game time stands still, so the same steps at the same moments show that the delays
  // are counted in real time.
  for (double scale : {1.0, 0.0}) {
    SCOPED_TRACE(scale);
    Restart();
    RegisterScenes();
    Launch();
    // The rectangle goes up at normal speed in both rounds; only the change to the top banner is
    // timed under the scale being tested.
    Ads().ShowBottomMediumRectangle();
    engine().RunFor(0.3);
    ASSERT_TRUE(RectUp());
    mv::Time::SetTimeScale(scale);
    Ads().ShowTopSmartBanner();
    EXPECT_TRUE(RectUp());  // the banner slot hides at once, the large one 0.05 s later
    engine().RunFor(0.03);
    EXPECT_TRUE(RectUp());
    // The memory is already empty at 0.03 s while the rectangle is still visible; it becomes Smart
    // only when the top banner appears.
    EXPECT_EQ(Ads().currentBanner(), CurrentBanner::Nothing);
    // Now 0.07 s after the request: past the hide at 0.05 s but before the show at 0.11 s, so for
    // a moment neither banner is up.
    engine().RunFor(0.04);
    EXPECT_FALSE(RectUp());
    EXPECT_FALSE(TopUp());
    engine().RunFor(0.06);  // 0.13 s after the request
    EXPECT_TRUE(TopUp());
    EXPECT_EQ(Ads().currentBanner(), CurrentBanner::Smart);
    mv::Time::SetTimeScale(1);
  }
}

TEST_F(AdsTest, ABannerAskedForJustBeforeASceneLoadStaysOffTheNextScreen) {
  Launch();
  // The loading screen asks for the rectangle as it loads the gameplay; the
  // gameplay asks for the top banner as it starts.
  Ads().ShowBottomMediumRectangle();
  // The load is carried out by the Step() that follows, well within the rectangle's 0.2 s delay.
  // Its show is therefore still pending when the screen changes, which is the situation under
  // test.
  engine().LoadScene("Menu");
  engine().Step();
  Ads().ShowTopSmartBanner();
  // Longer than both delays, so a rectangle that was still going to appear would be up by now.
  engine().RunFor(0.5);
  EXPECT_FALSE(RectUp()) << "the rectangle meant for the screen before came up over the play";
  EXPECT_TRUE(TopUp());
  EXPECT_EQ(Ads().currentBanner(), CurrentBanner::Smart);
  // Asked for on this screen, it shows.
  Ads().ShowBottomMediumRectangle();
  engine().RunFor(0.3);
  EXPECT_TRUE(RectUp());
  // A screen that asks for nothing keeps what the screen before asked for.
  Ads().ShowTopSmartBanner();
  // The top banner's show is again pending during the load, but Play makes no request of its own.
  // A load alone must not drop the waiting banner.
  engine().LoadScene("Play");
  engine().RunFor(0.5);
  EXPECT_TRUE(TopUp());
}

TEST_F(AdsTest, HiddenBannerComesBackAsItWasOrNotAtAll) {
  struct Case {
    const char* name;
    // Also compared with previousBanner() cast to int further down, so these numbers must keep
    // matching the order of the CurrentBanner values.
    int before;  // 0 nothing, 1 top, 2 rectangle
    bool respawn;
    bool top, rect;
    const char* log;
  } const cases[] = {
      {"nothing up", 0, true, false, false, "No Ad to show"},
      {"top banner", 1, true, true, false, "we will show their ads again"},
      {"rectangle", 2, true, false, true, "we will show their ads again"},
      {"top banner, respawn off", 1, false, false, false, "we will show their ads again"},
  };
  Launch();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mv::Log::Clear();
    Ads().HideAllBanner();
    engine().RunFor(0.3);
    if (c.before == 1) Ads().ShowTopSmartBanner();
    if (c.before == 2) Ads().ShowBottomMediumRectangle();
    engine().RunFor(0.3);
    // Set in every round because the flag stays on the shared layer; the last case turns it off.
    Ads().RespawnPreviousBanner = c.respawn;
    Ads().HideCurrentBanner();
    // Past the 0.05 s that the large slot takes to hide, so both slots must be empty by now.
    engine().RunFor(0.1);
    EXPECT_FALSE(TopUp());
    EXPECT_FALSE(RectUp());
    EXPECT_EQ(static_cast<int>(Ads().previousBanner()), c.before);
    Ads().ShowPreviousCurrentBanner();
    engine().RunFor(0.3);
    EXPECT_EQ(TopUp(), c.top);
    EXPECT_EQ(RectUp(), c.rect);
    EXPECT_TRUE(Logged(c.log));
    // Logged in every case, even with nothing to bring back or with respawn off. The line says
    // that the call ran, and only TopUp() and RectUp() tell whether a banner returned.
    EXPECT_TRUE(Logged("we will show their ads again"));
  }
}

// ---- interstitials and the fall-back -------------------------------------------------

TEST_F(AdsTest, InterstitialFallsBackToTheSecondaryNetworkAndNothingReadyShowsNothing) {
  struct Case {
    float primary, secondary;
    bool secondaryPresent;
    const char* shownBy;  // null: nothing
  } const cases[] = {
      {1, 1, true, "PrimaryAdNetwork/Interstitial"},
      {0, 1, true, "SecondaryAdNetwork/Interstitial"},
      {0, 0, true, nullptr},
      {0, 1, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.primary) + " / " + std::to_string(c.secondary) + (c.secondaryPresent ? "" : " (absent)"));
    // The layer would survive a mere scene load with its old networks, so each pair of fill rates
    // needs a restart. A secondary network with rate 0 is there but has no ad, while one with
    // secondaryPresent false is not in the layer at all.
    Restart();
    mv::Log::Clear();
    settings.primaryFillRate = c.primary;
    settings.secondaryFillRate = c.secondary;
    settings.secondaryNetwork = c.secondaryPresent;
    RegisterScenes();
    Launch();
    Ads().ShowInterstitial();
    engine().Step();
    EXPECT_TRUE(Logged(Tagged("InterstitialAd Called")));
    // Both views are checked in each round, so it also fails if the secondary network shows its ad
    // on top of the primary's instead of in place of it.
    for (const char* view : {"PrimaryAdNetwork/Interstitial", "SecondaryAdNetwork/Interstitial"})
      EXPECT_EQ(Shown(view), c.shownBy && std::string(c.shownBy) == view) << view;
    if (!c.shownBy) {
      EXPECT_TRUE(Logged("nothing ready"));
      // The game goes on: its button still takes taps and scenes still load.
      mv::PointerDriver finger;
      finger.Tap({0, 0});
      EXPECT_EQ(gameClicks, 1);
      engine().LoadScene("Menu");
      engine().Step();
      EXPECT_EQ(engine().activeScene().name(), "Menu");
    }
    // Two cases end with nothing shown and tap the game button, and each expects a count of
    // exactly 1.
    gameClicks = 0;
  }
}

TEST_F(AdsTest, InterstitialClosesOnlyAfterTwoSecondsOfRealTime) {
  for (double scale : {1.0, 0.0}) {
    SCOPED_TRACE(scale);
    Restart();
    RegisterScenes();
    Launch();
    mv::Time::SetTimeScale(scale);
    Ads().ShowInterstitial();
    mv::Button* close = CloseOf("PrimaryAdNetwork/Interstitial");
    ASSERT_TRUE(Shown("PrimaryAdNetwork/Interstitial"));
    // The close button is locked for two seconds: at 1.9 s a click is refused, and 0.15 s later,
    // at 2.05 s, it is accepted. At scale 0 this holds only because the lock runs on real time.
    engine().RunFor(1.9);
    EXPECT_FALSE(close->Click());
    // Goes round the button straight to the network, which has to keep the two-second rule itself.
    SendMessage(*Part("PrimaryAdNetwork"), "CloseInterstitial");  // not even by name
    EXPECT_TRUE(Shown("PrimaryAdNetwork/Interstitial"));
    engine().RunFor(0.15);
    EXPECT_TRUE(close->Click());
    EXPECT_FALSE(Shown("PrimaryAdNetwork/Interstitial"));
    EXPECT_TRUE(Logged(Tagged("InterstitialAd closed")));
    mv::Time::SetTimeScale(1);
  }
}

TEST_F(AdsTest, AnInterstitialBlocksTheGameBelowUntilItsCloseButtonIsTapped) {
  Launch();
  mv::PointerDriver finger;
  finger.Tap({0, 0});
  ASSERT_EQ(gameClicks, 1);
  Ads().ShowInterstitial();
  // Worked out once, so the early and the late tap hit the same spot and differ only in time.
  const mv::Vec2 closeAt = mv::PointerDriver::CentreOf(*Part("PrimaryAdNetwork/Interstitial/Close"));
  finger.Tap({0, 0});
  finger.Tap(closeAt);  // too early: swallowed
  // The game button also lies under the close button, so this shows that neither the tap on the ad
  // nor the early tap on its button fell through.
  EXPECT_EQ(gameClicks, 1);
  EXPECT_TRUE(Shown("PrimaryAdNetwork/Interstitial"));
  engine().RunFor(2.0);
  finger.Tap(closeAt);
  EXPECT_FALSE(Shown("PrimaryAdNetwork/Interstitial"));
  finger.Tap({0, 0});
  // One tap before the ad and one after it. The tap that closed the ad is not among them.
  EXPECT_EQ(gameClicks, 2);
}

TEST_F(AdsTest, ANetworkWithoutFillTriesAgainLater) {
  settings.primaryFillRate = 0;
  Launch();
  HouseAdNetwork* primary = Network("PrimaryAdNetwork");
  ASSERT_FALSE(primary->IsInterstitialReady());
  // A new rate loads nothing by itself; it counts at the next attempt. The two waits end half a
  // second before and half a second after that attempt is due.
  primary->SetFillRate(1);
  engine().RunFor(settings.noFillRetrySeconds - 0.5);
  EXPECT_FALSE(primary->IsInterstitialReady());
  engine().RunFor(1.0);
  EXPECT_TRUE(primary->IsInterstitialReady());
  EXPECT_TRUE(primary->IsRewardedReady());
  // A shown ad is loaded again once it is closed.
  Ads().ShowInterstitial();
  // Showing an ad uses it up, so the network is not ready again until it has loaded another.
  EXPECT_FALSE(primary->IsInterstitialReady());
  // The click below does nothing before the two-second lock has run out.
  engine().RunFor(2.1);
  CloseOf("PrimaryAdNetwork/Interstitial")->Click();
  EXPECT_TRUE(primary->IsInterstitialReady());
}

// ---- rewarded videos ---------------------------------------------------------------------

TEST_F(AdsTest, RewardedVideoHasExactlyOneOutcome) {
  struct Case {
    const char* name;
    float primaryFill;
    double timeScale;
    double closeAt;  // < 0: watched to the end
    const char* view;
    int success, failure;
  } const cases[] = {
      {"watched, primary", 1, 1, -1, "PrimaryAdNetwork/Rewarded", 1, 0},
      {"watched, paused game", 1, 0, -1, "PrimaryAdNetwork/Rewarded", 1, 0},
      {"closed early, primary", 1, 1, 3.0, "PrimaryAdNetwork/Rewarded", 0, 1},
      {"watched, secondary", 0, 1, -1, "SecondaryAdNetwork/Rewarded", 1, 0},
      {"closed early, secondary", 0, 1, 4.5, "SecondaryAdNetwork/Rewarded", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    settings.primaryFillRate = c.primaryFill;
    RegisterScenes();
    Launch();
    mv::Time::SetTimeScale(c.timeScale);
    int success = 0, failure = 0;
    // The callbacks hold references to counters of this round, so the video must be over before
    // the round ends; the waits below see to that.
    Ads().ShowRewardedAd([&] { ++success; }, [&] { ++failure; });
    ASSERT_TRUE(Shown(c.view));
    mv::Text* countdown = Part(c.view)->Find("Countdown")->GetComponent<mv::Text>();
    EXPECT_EQ(countdown->text, "Reward in 5");
    if (c.closeAt >= 0) {
      engine().RunFor(c.closeAt);
      EXPECT_TRUE(CloseOf(c.view)->Click());
    } else {
      engine().RunFor(2.5);
      // 2.5 of the 5 seconds are left, and the countdown rounds up to whole seconds: 3.
      EXPECT_EQ(countdown->text, "Reward in 3");
      engine().RunFor(2.4);  // 4.9 s: not yet
      EXPECT_EQ(success + failure, 0);
      EXPECT_TRUE(Shown(c.view));
    }
    // Brings a watched video to 4.9 + 0.15 = 5.05 s, just past its end.
    engine().RunFor(0.15);
    EXPECT_FALSE(Shown(c.view));
    // Longer than a whole video, so one that went on running unseen after an early close would add
    // a success here and be caught.
    engine().RunFor(6.0);
    CloseOf(c.view)->Click();  // hidden by now: nothing more happens
    EXPECT_EQ(success, c.success);
    EXPECT_EQ(failure, c.failure);
    // CB_S belongs to the class and not to the layer, so a callback left in it would outlast this
    // round and the counters it refers to.
    EXPECT_FALSE(VexaAdsManager::CB_S);
    mv::Time::SetTimeScale(1);
  }
}

TEST_F(AdsTest, EachNetworkReportsExactlyOneOutcomeOfItsOwn) {
  Launch();
  for (const char* name : {"PrimaryAdNetwork", "SecondaryAdNetwork"}) {
    for (bool watch : {true, false}) {
      SCOPED_TRACE(std::string(name) + (watch ? " watched" : " closed early"));
      HouseAdNetwork* net = Network(name);
      // The round before used up the loaded video, and ShowRewarded() needs one that is ready.
      net->LoadRewarded();
      int success = 0, failure = 0;
      ASSERT_TRUE(net->ShowRewarded([&] { ++success; }, [&] { ++failure; }));
      // The refused call adds tens, so if one of its callbacks ran by mistake the total would
      // differ from the 0 or 1 expected.
      EXPECT_FALSE(net->ShowRewarded([&] { success += 10; }, [&] { failure += 10; }));  // one at a time
      EXPECT_EQ(success + failure, 0);  // never inside the call that showed it
      if (!watch) {
        engine().RunFor(1.0);
        net->CloseRewarded();
      }
      engine().RunFor(5.5);
      // By now the video has ended or was closed at 1 s. Closing it once more must not report a
      // second outcome.
      net->CloseRewarded();
      EXPECT_EQ(success, watch ? 1 : 0);
      EXPECT_EQ(failure, watch ? 0 : 1);
    }
  }
}

TEST_F(AdsTest, ASuccessOnlyRewardRunsOnlyWhenWatchedAndNeverWithoutAVideo) {
  settings.primaryFillRate = 0;
  settings.secondaryFillRate = 0;
  Launch();
  int rewards = 0;
  EXPECT_FALSE(AdsWrapper::IsRewardedVideoReady());
  EXPECT_FALSE(Ads().ShowRewardedVideo([&] { ++rewards; }));
  EXPECT_TRUE(Logged("no rewarded video ready"));
  Network("SecondaryAdNetwork")->SetFillRate(1);
  // Loads at once instead of waiting for the network's next retry, as the raised rate alone brings
  // no video.
  Network("SecondaryAdNetwork")->LoadRewarded();
  ASSERT_TRUE(AdsWrapper::IsRewardedVideoReady());
  ASSERT_TRUE(Ads().ShowRewardedVideo([&] { ++rewards; }));
  EXPECT_FALSE(Ads().ShowRewardedVideo([&] { rewards += 100; }));  // one video at a time
  engine().RunFor(1.0);
  // Closed after one second of five. This form takes no failure callback, so the only trace of the
  // early close is that the reward stays at 0.
  CloseOf("SecondaryAdNetwork/Rewarded")->Click();
  EXPECT_EQ(rewards, 0);
  Network("SecondaryAdNetwork")->LoadRewarded();
  ASSERT_TRUE(Ads().ShowRewardedVideo([&] { ++rewards; }));
  engine().RunFor(5.2);
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsTest, ARewardedButtonSendsItsRewardOnlyAfterAWatchedVideo) {
  Launch();
  mv::GameObject* manager = scene().CreateObject("Manager");
  auto* catcher = manager->AddComponent<RewardCatcher>();
  mv::GameObject* unlock = prefab::Picture(prefab::Canvas(scene(), "Selection"), "Unlock3", "ui/btn_yes", 0, 0, 260, 120);
  auto* pay = unlock->AddComponent<RewardedAdButton>();
  pay->rewardTarget = manager;
  pay->rewardMethod = "UnlockCharacter";
  pay->rewardArg = 3;
  pay->hasRewardArg = true;
  auto* button = unlock->AddComponent<mv::Button>();
  // Bound by method name to the button's own object, so the RewardedAdButton that answers to it
  // has to sit on that same object.
  button->Bind(unlock, "ShowRewardedVideo");

  button->Click();
  engine().RunFor(2.0);
  CloseOf("PrimaryAdNetwork/Rewarded")->Click();
  EXPECT_TRUE(catcher->unlocked.empty());
  // No load is asked for in between: the network must have fetched a new video by itself when the
  // first one was closed.
  button->Click();
  engine().RunFor(5.2);
  EXPECT_EQ(catcher->unlocked, (std::vector<int>{3}));
}

// ---- consent -------------------------------------------------------------------------------

TEST_F(AdsTest, FirstLaunchAsksForConsentBeforeAdsStartAndLaterLaunchesDoNot) {
  struct Case {
    const char* answer;
    int stored;
  } const cases[] = {{"Yes", 1}, {"No", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Restart();
    // The data folder outlives Restart(), so the answer stored by the round before would still be
    // there and the dialog would not come up.
    std::filesystem::remove(dataDir() / "prefs.json");
    RegisterScenes();
    mv::Log::Clear();
    Launch(-1);
    ASSERT_TRUE(Shown("ConsentDialog/Panel"));
    HouseAdNetwork* primary = Network("PrimaryAdNetwork");
    EXPECT_FALSE(primary->initialized());
    Ads().ShowTopSmartBanner();  // the menu asks for its banner while the dialog is up
    Ads().ShowInterstitial();
    engine().RunFor(0.5);
    EXPECT_FALSE(TopUp());
    EXPECT_FALSE(Shown("PrimaryAdNetwork/Interstitial"));
    EXPECT_FALSE(Logged("Initialized with consent"));

    mv::PointerDriver finger;
    finger.Tap(*Part((std::string("ConsentDialog/Panel/Card/") + c.answer).c_str()));
    EXPECT_FALSE(Shown("ConsentDialog/Panel"));
    // A second store opened on the same folder shows that the answer has reached the disk and is
    // not just held in memory. The default of -1 tells a missing answer from a stored No, which is
    // 0.
    EXPECT_EQ(mv::PreferenceStore(dataDir()).GetInt("setConsent", -1), c.stored);
    EXPECT_TRUE(primary->initialized());
    EXPECT_EQ(primary->consent(), c.stored == 1);
    EXPECT_EQ(VexaAdsManager::m_consent, c.stored == 1);
    EXPECT_TRUE(Logged("Initialized with consent : " + std::to_string(c.stored)));
    // Checked without letting any time pass after the tap, so the waiting banner has to come up as
    // part of the answer.
    EXPECT_TRUE(TopUp());  // the banner asked for meanwhile comes up now
    // The game button covers the whole canvas, the dialog's place included, so a tap that fell
    // through would count here.
    EXPECT_EQ(gameClicks, 0);  // the dialog took the tap

    Restart();
    RegisterScenes();
    mv::Log::Clear();
    // The file is left in place this time and -1 stores nothing, so the answer can only come from
    // the first launch.
    Launch(-1, "Menu");
    EXPECT_FALSE(Shown("ConsentDialog/Panel"));
    EXPECT_TRUE(Network("PrimaryAdNetwork")->initialized());
    EXPECT_EQ(Network("PrimaryAdNetwork")->consent(), c.stored == 1);
    EXPECT_TRUE(Logged("Initialized with consent : " + std::to_string(c.stored)));
  }
}

TEST_F(AdsTest, TheSettingsCanAskForConsentAgainAndTheNetworksTakeTheNewAnswer) {
  Launch(1);
  // Launch(1) has already logged one initialisation. Without this the count at the end would be 3.
  mv::Log::Clear();
  mv::GameObject* settingsButton = prefab::Picture(prefab::Canvas(scene(), "Settings"), "Consent", "ui/btn_yes", 0, 0, 100, 100);
  auto* button = settingsButton->AddComponent<mv::Button>();
  prefab::BindConsentDialog(*button);
  button->Click();
  ASSERT_TRUE(Shown("ConsentDialog/Panel"));
  Part("ConsentDialog/Panel/Card/No")->GetComponent<mv::Button>()->Click();
  EXPECT_EQ(MyUtils::GetInt("setConsent"), 0);
  EXPECT_FALSE(Network("PrimaryAdNetwork")->consent());
  EXPECT_FALSE(Network("SecondaryAdNetwork")->consent());
  EXPECT_TRUE(Logged("Initialized with consent : 0"));
  // While it asks, a second request does not stack a second dialog.
  VexaAdsManager::ShowConsentDialog();
  VexaAdsManager::ShowConsentDialog();
  Part("ConsentDialog/Panel/Card/Yes")->GetComponent<mv::Button>()->Click();
  EXPECT_FALSE(Shown("ConsentDialog/Panel"));
  EXPECT_EQ(MyUtils::GetInt("setConsent"), 1);
  EXPECT_TRUE(Network("PrimaryAdNetwork")->consent());
  // One for No and one for Yes. The two requests in a row lead to a single answer.
  EXPECT_EQ(mv::Log::Count("Initialized with consent : "), 2u);
}

// ---- app-open ad ---------------------------------------------------------------------------

TEST_F(AdsTest, AppOpenAdTakesTheBannerAwayAndBringsItBackButNotAfterARewardedVideo) {
  settings.appOpenFillRate = 1;
  Launch();
  auto* appOpen = Part("AppOpenAd")->GetComponent<VexaAppOpenAd>();
  // The test returns to the app twice in quick succession, and an interval between app-open ads
  // could hold the second one back.
  appOpen->minInterval = 0;
  Ads().ShowTopSmartBanner();
  engine().RunFor(0.3);
  engine().ApplicationPause(true);
  // Coming back to the app is what brings the ad up; the call with true only marks the leaving.
  engine().ApplicationPause(false);
  EXPECT_TRUE(Shown("AppOpenAd/View"));
  EXPECT_FALSE(TopUp());
  CloseOf("AppOpenAd/View")->Click();
  engine().RunFor(0.3);
  EXPECT_FALSE(Shown("AppOpenAd/View"));
  EXPECT_TRUE(TopUp());

  // A full-screen ad takes the player away from the game and back, as
  // another app would; coming back from it is no return to the app.
  Ads().ShowRewardedAd([] {}, [] {});
  engine().RunFor(5.2);
  EXPECT_FALSE(Shown("PrimaryAdNetwork/Rewarded"));
  EXPECT_FALSE(Shown("AppOpenAd/View"));  // back from the video
  Ads().ShowInterstitial();
  engine().RunFor(2.1);
  ASSERT_TRUE(CloseOf("PrimaryAdNetwork/Interstitial")->Click());
  EXPECT_FALSE(Shown("AppOpenAd/View"));  // back from the interstitial
  // A real return still brings the ad, so its absence after the video and the interstitial was not
  // for want of a loaded one.
  engine().ApplicationPause(true);
  engine().ApplicationPause(false);
  EXPECT_TRUE(Shown("AppOpenAd/View"));  // back from elsewhere
}

// ---- lifecycle -------------------------------------------------------------------------------

TEST_F(AdsTest, TheLayerOutlivesSceneLoadsStaysSingleAndOnTop) {
  engine().RegisterScene("WithOtherSurvivor", [this](mv::Scene& s) {
    prefab::AdsLayer(s, settings);
    prefab::AdsLayer(s, settings);  // twice in one scene: still one layer
    mv::GameObject* fade = s.CreateObject("Fade");
    // Becomes persistent after the layer and so lands behind it in the list of roots, which takes
    // the layer off the top until something lifts it again.
    mv::DontDestroyOnLoad(fade);
  });
  // A wrapper on a bare object, without the rest of the layer. The one already there must win, or
  // Instance() would point to a wrapper with no networks below it.
  engine().RegisterScene("StrayFacade", [](mv::Scene& s) { s.CreateObject("AnotherAds")->AddComponent<AdsWrapper>(); });
  Launch();
  AdsWrapper* first = AdsWrapper::Instance();
  ASSERT_NE(first, nullptr);
  Ads().ShowTopSmartBanner();
  engine().RunFor(0.3);
  for (const char* name : {"Menu", "WithOtherSurvivor", "StrayFacade", "Play", "Menu"}) {
    SCOPED_TRACE(name);
    engine().LoadScene(name);
    engine().RunFor(0.1);
    EXPECT_EQ(engine().FindObjectsOfType<AdsWrapper>().size(), 1u);
    EXPECT_EQ(AdsWrapper::Instance(), first);
    EXPECT_EQ(first->gameObject().scene(), &engine().persistentScene());
    EXPECT_EQ(Ads().currentBanner(), CurrentBanner::Smart);  // the first keeps its state
    EXPECT_TRUE(TopUp());
  }
  // Another survivor came after the layer; the next prefab call or ad lifts the layer back on top.
  std::vector<mv::GameObject*> roots = engine().persistentScene().rootObjects();
  // With the layer as the only root, the check that it comes last would prove nothing.
  ASSERT_GE(roots.size(), 2u);
  EXPECT_EQ(roots.back(), Layer());
  EXPECT_EQ(engine().persistentScene().Find("AnotherAds"), nullptr);
  EXPECT_EQ(engine().activeScene().Find("AnotherAds"), nullptr);
}

TEST_F(AdsTest, WithoutAnAdsLayerEveryAdCallIsHarmless) {
  engine().RegisterScene("Bare", [](mv::Scene& s) { prefab::Canvas(s); });
  engine().LoadSceneNow("Bare");
  // With no wrapper there is nothing for Ads() to return, so the calls below go to the static
  // functions.
  EXPECT_EQ(AdsWrapper::Instance(), nullptr);
  VexaAdsManager::ShowBannerAd(mv::AdSize::SmartBanner, mv::AdPosition::Top);
  VexaAdsManager::ShowInterstitialAd();
  int ran = 0;
  VexaAdsManager::ShowRewardedAd([&] { ++ran; }, [&] { ++ran; });
  VexaAdsManager::ShowConsentDialog();
  EXPECT_FALSE(AdsWrapper::IsRewardedVideoReady());
  engine().RunFor(6.0);
  // Both callbacks raise the same counter, so 0 means that not even the failure one ran. The 6
  // seconds would have been enough for a whole video.
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(Logged("nothing ready"));
  EXPECT_TRUE(Logged("no consent dialog"));
}

TEST_F(AdsTest, BadNetworkInputIsLoggedAndIgnored) {
  Launch();
  HouseAdNetwork* secondary = Network("SecondaryAdNetwork");
  secondary->ShowBanner(mv::BannerSlot::Banner, mv::AdSize::SmartBanner, mv::AdPosition::Top);
  EXPECT_TRUE(mv::Log::Contains("has no Banner slot", mv::LogLevel::Warning));
  EXPECT_FALSE(secondary->IsBannerShown(mv::BannerSlot::Banner));
  secondary->SetFillRate(0.5f);
  const struct {
    float given, kept;
  } rates[] = {{std::nanf(""), 0.5f}, {INFINITY, 0.5f}, {7.f, 1.f}, {-3.f, 0.f}, {0.25f, 0.25f}};
  // NaN and infinity are refused and leave the 0.5 set before. Finite values are clamped to 0..1,
  // so 7 becomes 1, -3 becomes 0 and 0.25 stays.
  for (const auto& r : rates) {
    secondary->SetFillRate(r.given);
    EXPECT_EQ(secondary->fillRate, r.kept) << r.given;
    // An accepted rate replaces the starting value, so 0.5 is put back for the next row.
    secondary->SetFillRate(0.5f);
  }
  // One error each for NaN and infinity; the values that are merely out of range are clamped
  // without one.
  EXPECT_EQ(mv::Log::Count("fill rate must be a number", mv::LogLevel::Error), 2u);
}

}  // namespace
}  // namespace medivane
