// The slow-down warning: four bright flashes of the background, an alarm, the
// text in and out, 1.76 s from the call to the close; a second warning does
// not hold the first one's text up; it takes no input; and a bulb pressed
// too fast by the real finger raises it.
#include <gtest/gtest.h>

#include <vector>

#include "tool_test_support.h"

namespace medivane::tooltest {
namespace {

using mvtest::Near;

struct Sample {
  double t;       // seconds since the warning was raised
  float alpha;    // the background's cross-fade
  bool shown;     // the background's image is on
  float text;     // the text panel's scale
};

class SlowdownTest : public ToolTest {
 protected:
  SP_Slowdown& Popup() { return *built.slowdown.script; }
  mv::Image& Background() { return *Popup().bg_img; }

  // One sample per frame for `seconds` from now, timed from `origin` (game time).
  std::vector<Sample> Trace(double seconds, double origin) {
    std::vector<Sample> out;
    const double start = origin;
    const double end = mv::Time::time() + seconds;
    while (mv::Time::time() + 1e-9 < end) {
      play.Frames(1);
      out.push_back({mv::Time::time() - start, Background().crossFadeAlpha(), Background().enabled(),
                     built.slowdown.text->transform.localScale().x});
    }
    return out;
  }
  static int BrightFlashes(const std::vector<Sample>& s) {
    int n = 0;
    bool bright = false;
    for (const Sample& x : s) {
      const bool now = x.shown && x.alpha >= 0.99f;
      if (now && !bright) ++n;
      bright = now;
    }
    return n;
  }
  // When the background went off (seconds since the warning), or -1.
  static double Hidden(const std::vector<Sample>& s) {
    for (std::size_t i = 1; i < s.size(); ++i)
      if (s[i - 1].shown && !s[i].shown) return s[i].t;
    return -1;
  }
};

class SlowdownSoundTest : public SlowdownTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SlowdownSoundTest, FlashesFourTimesAndClosesAfterOnePointSevenSixSeconds) {
  MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, GetParam());
  Load();
  EXPECT_FLOAT_EQ(Background().crossFadeAlpha(), 0.f) << "invisible from the start";
  EXPECT_FALSE(Background().enabled());
  const double raised = mv::Time::time();
  Popup().ShowPopup();
  EXPECT_EQ(play.Plays("alarm"), GetParam() ? 1u : 0u);
  const std::vector<Sample> s = Trace(2.4, raised);
  EXPECT_EQ(BrightFlashes(s), 4);
  const double hidden = Hidden(s);
  EXPECT_GE(hidden, 1.76 - 1e-6);
  EXPECT_LT(hidden, 1.76 + 1.0 / 60 + 1e-6);
  // The text is fully in from 0.3 s until the close, and gone 0.3 s after it.
  for (const Sample& x : s) {
    if (x.t >= 0.3 && x.t < 1.76) {
      EXPECT_FLOAT_EQ(x.text, 1.f) << "at " << x.t;
    }
    if (x.t >= 1.76 + 0.3) {
      EXPECT_FLOAT_EQ(x.text, 0.f) << "at " << x.t;
    }
  }
  EXPECT_EQ(Popup().RunningCoroutines(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EffectsSwitch, SlowdownSoundTest, ::testing::Bool(),
                         OnOff());

TEST_F(SlowdownTest, ASecondWarningDoesNotHoldTheFirstOnesTextUp) {
  Load();
  const double raised = mv::Time::time();
  Popup().ShowPopup();
  play.Wait(0.5);
  Popup().ShowPopup();
  EXPECT_EQ(play.Plays("alarm"), 2u);
  const std::vector<Sample> s = Trace(2.2, raised);
  // The first sequence ends at 1.76 s: background off, text on its way out.
  const double hidden = Hidden(s);
  EXPECT_GE(hidden, 1.76 - 1e-6);
  EXPECT_LT(hidden, 1.76 + 1.0 / 60 + 1e-6);
  for (const Sample& x : s) {
    if (x.t >= 1.76 + 0.3 && x.t < 2.26) {
      EXPECT_FLOAT_EQ(x.text, 0.f) << "at " << x.t;
    }
    if (x.t > 1.76) {
      EXPECT_FALSE(x.shown) << "at " << x.t;
    }
  }
  // The second one runs on to 2.26 s on the hidden background and closes the closed text again.
  EXPECT_EQ(Popup().RunningCoroutines(), 0u);
  EXPECT_FLOAT_EQ(built.slowdown.text->transform.localScale().x, 0.f);
}

TEST_F(SlowdownTest, ABulbPressedTooFastByTheFingerRaisesTheWarningWhichTakesNoInput) {
  Load();
  auto& pump = *built.pump->GetComponent<TestPump>();
  // Calm presses: half a second apart.
  for (int i = 0; i < 3; ++i) {
    if (i > 0) play.Frames(28);
    play.Tap(*built.pump);  // two frames
  }
  EXPECT_EQ(pump.clicks, 3);
  EXPECT_EQ(pump.warnings, 0);
  EXPECT_FALSE(Background().enabled());
  // Too fast: 0.2 s after the previous one.
  play.Frames(10);
  play.Tap(*built.pump);
  EXPECT_EQ(pump.warnings, 1);
  EXPECT_EQ(play.Plays("alarm"), 1u);
  play.Wait(0.4);
  EXPECT_TRUE(Background().enabled());
  EXPECT_FLOAT_EQ(built.slowdown.text->transform.localScale().x, 1.f);
  // The warning is up over the whole screen, and the bulb still takes presses.
  play.Wait(0.3);
  play.Tap(*built.pump);
  EXPECT_EQ(pump.clicks, 1);
  EXPECT_EQ(pump.warnings, 1);
}

}  // namespace
}  // namespace medivane::tooltest
