// The count-down bar: its length per gameplay, the read-out, the fill, the
// ticks on game time (held by a pause), the time-out panel, extra time only
// after a rewarded video watched to its end, giving up into the game-over
// popup, and parking the bar before the time is up.
#include <gtest/gtest.h>

#include <cmath>

#include "game/shell/gameover.h"
#include "game/shell/gp_timer.h"
#include "overlay_test_support.h"

namespace medivane::overlaytest {
namespace {

constexpr const char* kPanel = "TimeOutPanel";
constexpr const char* kExtraTime = "TimeOutPanel/Card/ExtraTime";
constexpr const char* kGiveUp = "TimeOutPanel/Card/GiveUp";
constexpr const char* kRewardedClose = "PrimaryAdNetwork/Rewarded/Close";

class GpTimerTest : public OverlayTest {
 protected:
  GpTimer& Timer() { return Get<GpTimer>("TimerAnchor/GpTimer"); }
  const std::string& ReadOut() { return Get<mv::Text>("TimerAnchor/GpTimer/TimerText").text; }
  float Fill() { return Get<mv::Image>("TimerAnchor/GpTimer/Fill").fillAmount(); }
  float PanelScale() { return Part(kPanel).transform.localScale().x; }
  mv::GameObject& AdsPart(const char* path) {
    mv::GameObject* g = engine().persistentScene().Find(prefab::kAdsLayerName)->Find(path);
    if (!g) throw std::runtime_error(std::string("the ads layer has no ") + path);
    return *g;
  }
  // The demo button calls BringBar, as the injection tool does 1 s after its return.
  void BringBar() { Tap("BringBarButton"); }
  // Runs the count-down out: the panel is up afterwards.
  void RunOut(int seconds) { Wait(2.1 + seconds + 0.5); }
};

TEST(GpTimerFormat, ReadOutIsMinutesAndSecondsInTwoDigits) {
  struct Case {
    float seconds;
    const char* shown;
  } const cases[] = {
      {200, "03 : 20"}, {250, "04 : 10"}, {220, "03 : 40"}, {60, "01 : 00"}, {59, "00 : 59"},
      {0, "00 : 00"},   {3599, "59 : 59"}, {3600, "00 : 00"}, {3725, "02 : 05"},
  };
  for (const Case& c : cases) EXPECT_EQ(GpTimer::FormatTime(c.seconds), c.shown) << c.seconds;
}

TEST(GpTimerFormat, NotANumberShowsZeroAndIsLogged) {
  mv::Log::Clear();
  mv::Log::SetPrintLevel(mv::LogLevel::Off);
  EXPECT_EQ(GpTimer::FormatTime(std::nanf("")), "00 : 00");
  EXPECT_TRUE(mv::Log::Contains("not a number", mv::LogLevel::Warning));
  mv::Log::SetPrintLevel(mv::LogLevel::Info);
}

// Each timed gameplay has its own length; the others keep the scene's (30 s
// on the test screen). One tick later the read-out is one second less and
// the fill has lost one part in the length.
TEST_F(GpTimerTest, BarArrivesWithTheGameplaysLengthAndTicksOncePerSecond) {
  struct Case {
    int gameplay;
    int total;
    const char* atStart;
    const char* afterOneTick;
  } const cases[] = {
      {3, 200, "03 : 20", "03 : 19"},
      {4, 250, "04 : 10", "04 : 09"},
      {5, 220, "03 : 40", "03 : 39"},
      {1, 30, "00 : 30", "00 : 29"},
      {2, 30, "00 : 30", "00 : 29"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameplay);
    Constans::GP_NO = c.gameplay;
    Load();
    GpTimer& t = Timer();
    EXPECT_EQ(t.TotalTime(), c.total);
    EXPECT_EQ(t.timer, c.total);
    EXPECT_EQ(t.UpgradeValue(), 60);
    EXPECT_EQ(ReadOut(), c.atStart);
    EXPECT_EQ(t.gameObject().transform.localPosition(), (mv::Vec3{0, 200, 0}));

    BringBar();
    Wait(0.25);
    EXPECT_NEAR(t.gameObject().transform.localPosition().y, 0, 1e-3f) << "the bar slides in within 0.2 s";
    Wait(2.1 - 0.25 - 0.05);
    EXPECT_EQ(ReadOut(), c.atStart) << "no tick before 2.1 s";
    EXPECT_FLOAT_EQ(Fill(), 1.f);
    Wait(0.1);
    EXPECT_EQ(ReadOut(), c.afterOneTick);
    EXPECT_NEAR(Fill(), 1.f - 1.f / static_cast<float>(c.total), 1e-5f);
    Wait(1.0);
    EXPECT_EQ(t.timer, c.total - 2);
    EXPECT_NEAR(Fill(), 1.f - 2.f / static_cast<float>(c.total), 1e-5f);
  }
}

TEST_F(GpTimerTest, ReadOutReachesZeroWithAnEmptyFillAndThePanelRisesOneTickLater) {
  Load();  // gameplay 1: the test screen's 30 s
  mv::Log::Clear();
  BringBar();
  // Tick 30 comes 2.1 + 29 s after BringBar.
  Wait(2.1 + 29 + 0.05);
  EXPECT_EQ(ReadOut(), "00 : 00");
  EXPECT_NEAR(Fill(), 0.f, 1e-4f);
  EXPECT_EQ(PanelScale(), 0.f);
  EXPECT_FALSE(mv::Log::Contains("Level Restart"));
  Wait(0.9);
  EXPECT_EQ(PanelScale(), 0.f) << "the panel waits for the next tick";
  Wait(0.35);
  EXPECT_TRUE(mv::Log::Contains("Level Restart"));
  EXPECT_FLOAT_EQ(PanelScale(), 1.f);
  // Timed out: no more ticks.
  EXPECT_FALSE(Timer().IsInvoking("TimerStart"));
  Wait(3);
  EXPECT_EQ(ReadOut(), "00 : 00");
  EXPECT_EQ(mv::Log::Count("Level Restart"), 1u);
}

TEST_F(GpTimerTest, PauseHoldsTheCountDownAndResumeGoesOnFromWhereItStood) {
  Load();
  BringBar();
  Wait(2.1 + 3 + 0.05);  // four ticks: 26 left
  ASSERT_EQ(Timer().timer, 26);
  Tap("SettingsControl/PauseButton");
  Wait(10);
  EXPECT_EQ(Timer().timer, 26);
  EXPECT_EQ(ReadOut(), "00 : 26");
  Tap("SettingsControl/PausePanel/Card/Resume");
  Wait(1.0);
  EXPECT_EQ(Timer().timer, 25);
}

TEST_F(GpTimerTest, BarBackParksTheBarAndThePanelNeverRises) {
  struct Case {
    const char* name;
    double before;  // seconds between BringBar and BarBack
  } const cases[] = {{"while ticking", 5.0}, {"while still arriving", 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    BringBar();
    Wait(c.before);
    const int left = Timer().timer;
    Tap("BarBackButton");
    Wait(0.45);
    EXPECT_NEAR(Timer().gameObject().transform.localPosition().y, 0, 1e-3f) << "it leaves after 0.5 s";
    Wait(0.4);
    EXPECT_EQ(Timer().gameObject().transform.localPosition(), (mv::Vec3{0, 200, 0}));
    RunOut(30);
    EXPECT_EQ(Timer().timer, left);
    EXPECT_EQ(PanelScale(), 0.f);
  }
}

// Extra time comes only with a rewarded video watched to its end: then the
// read-out shows 01 : 00 with a full bar and ticks away 1/60 a second, the
// first tick 1.6 s after the reward.
TEST_F(GpTimerTest, ExtraTimeOnlyAfterARewardedVideoWatchedToItsEnd) {
  struct Case {
    const char* name;
    bool adsFill;
    bool closeEarly;
    bool extended;
  } const cases[] = {
      {"video watched", true, false, true},
      {"video closed early", true, true, false},
      {"no video to show", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefab::AdsLayerSettings::Current().primaryFillRate = c.adsFill ? 1.f : 0.f;
    prefab::AdsLayerSettings::Current().secondaryFillRate = c.adsFill ? 1.f : 0.f;
    Restart();
    RegisterScenes();
    Load();
    BringBar();
    RunOut(30);
    ASSERT_FLOAT_EQ(PanelScale(), 1.f);

    Tap(kExtraTime);
    const bool showing = AdsPart("PrimaryAdNetwork/Rewarded").activeInHierarchy();
    EXPECT_EQ(showing, c.adsFill);
    if (c.closeEarly) {
      Wait(1.0);
      finger.Tap(AdsPart(kRewardedClose));
    }
    Wait(3.0 + 0.05);  // the video's length
    EXPECT_FALSE(AdsPart("PrimaryAdNetwork/Rewarded").activeInHierarchy());
    Wait(0.5);  // Unlock_E's wait
    if (!c.extended) {
      EXPECT_FLOAT_EQ(PanelScale(), 1.f);
      EXPECT_EQ(ReadOut(), "00 : 00");
      Wait(3);
      EXPECT_EQ(ReadOut(), "00 : 00");
      continue;
    }
    EXPECT_EQ(ReadOut(), "01 : 00");
    EXPECT_FLOAT_EQ(Fill(), 1.f);
    EXPECT_EQ(Timer().TotalTime(), 60);
    Wait(0.3);
    EXPECT_EQ(PanelScale(), 0.f) << "the panel is gone";
    Wait(0.7);  // 1.55 s after the reward
    EXPECT_EQ(ReadOut(), "01 : 00");
    Wait(0.1);
    EXPECT_EQ(ReadOut(), "00 : 59");
    EXPECT_NEAR(Fill(), 59.f / 60.f, 1e-5f);
    Wait(1.0);
    EXPECT_NEAR(Fill(), 58.f / 60.f, 1e-5f);
    // And the extension can be taken again at the next time-out.
    RunOut(58);
    EXPECT_FLOAT_EQ(PanelScale(), 1.f);
  }
}

TEST_F(GpTimerTest, GivingUpOpensTheGameOverPopup) {
  Load();
  Gameover& over = Get<Gameover>("GameOver");
  BringBar();
  RunOut(30);
  const std::size_t alarms = PlaysOf("alarm");
  EXPECT_FALSE(over.bg_img->enabled()) << "the popup takes no taps while hidden";
  EXPECT_FALSE(Shown("GameOver/Title/Home"));

  Tap(kGiveUp);
  Wait(0.15);
  EXPECT_FALSE(Shown("GameOver/Title/Home")) << "the popup comes 0.2 s after the panel goes";
  Wait(0.1);
  EXPECT_EQ(PanelScale(), 0.f);
  EXPECT_EQ(PlaysOf("alarm"), alarms + 1);
  EXPECT_TRUE(Shown("GameOver/Title/Home"));
  EXPECT_TRUE(over.bg_img->enabled());
  Wait(0.35);
  EXPECT_FLOAT_EQ(Part("GameOver/Title").transform.localScale().x, 1.f);
}

}  // namespace
}  // namespace medivane::overlaytest
