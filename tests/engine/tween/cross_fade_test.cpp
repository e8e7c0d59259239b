// An image's alpha cross-fade: its own fader on game or unscaled time,
// multiplied with the colour's alpha, at once for no duration.
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "tween_test_support.h"

namespace {

using mv::Image;
using mv::Time;
using mvtest::FrameReaching;

// Follows an image's cross-fade over counted frames of 1/60 s. CrossFadeAlpha starts a fade or
// replaces the running one, and later steps move it on the clock chosen in that call. The fader is
// kept apart from the colour: crossFadeAlpha() gives the fader alone, finalAlpha() the fader times
// color.a. The test that changes the shared time scale sets it back to 1 in each pass.
class CrossFadeTest : public mvtest::TweenTest {
 protected:
  Image* MakeImage(float colourAlpha = 1) {
    auto* img = Make("fade")->AddComponent<Image>("ui/fade");
    img->color.a = colourAlpha;
    return img;
  }
};

TEST_F(CrossFadeTest, EachClockFadesOnlyWhileItRuns) {
  struct Case {
    bool ignoreTimeScale;
    double timeScale;
    bool fades;
  };
  const Case cases[] = {
      {false, 1, true},
      {true, 1, true},
      {true, 0, true},    // a pause overlay fades in while the game is stopped
      {false, 0, false},  // a game-time fade waits for the game
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ignoreTimeScale ? "unscaled" : "game time") + " at time scale " +
                 std::to_string(c.timeScale));
    Image* img = MakeImage();
    Time::SetTimeScale(c.timeScale);
    img->CrossFadeAlpha(0, 0.5, c.ignoreTimeScale);
    Frames(15);
    EXPECT_NEAR(img->crossFadeAlpha(), c.fades ? 0.5f : 1.f, 1e-4);
    Frames(15);
    EXPECT_EQ(img->crossFadeAlpha(), c.fades ? 0.f : 1.f);
    // A fade held by a stopped clock still counts as running.
    EXPECT_EQ(img->fading(), !c.fades);
    Time::SetTimeScale(1);
  }
}

TEST_F(CrossFadeTest, TheFadedAlphaIsMultipliedWithTheColoursAlpha) {
  Image* img = MakeImage(0.6f);
  img->CrossFadeAlpha(0.5f, 1.0, false);
  for (int i = 0; i < 4; ++i) {
    Frames(15);
    // The fader goes from 1 to 0.5 in four equal parts. The first sample is 1 - 0.125 = 0.875,
    // which with the colour's 0.6 gives 0.525.
    const float fader = 1 - 0.5f * 0.25f * (i + 1);
    EXPECT_NEAR(img->crossFadeAlpha(), fader, 1e-4);
    EXPECT_NEAR(img->finalAlpha(), 0.6f * fader, 1e-4);
  }
  img->color.a = 0.2f;  // the colour may change under the fade
  EXPECT_FLOAT_EQ(img->finalAlpha(), 0.1f);
}

TEST_F(CrossFadeTest, NoDurationMeansAtOnceAndEndsARunningFade) {
  Image* img = MakeImage();
  img->CrossFadeAlpha(0, 1.0, true);
  Frames(20);
  img->CrossFadeAlpha(0.75f, 0, true);
  EXPECT_EQ(img->crossFadeAlpha(), 0.75f) << "before any frame";
  EXPECT_FALSE(img->fading());
  Frames(60);
  EXPECT_EQ(img->crossFadeAlpha(), 0.75f) << "the earlier fade is gone";
}

TEST_F(CrossFadeTest, ANewFadeStartsFromWhereTheRunningOneIs) {
  Image* img = MakeImage();
  img->CrossFadeAlpha(0, 1.0, false);
  Frames(30);
  img->CrossFadeAlpha(1, 0.5, false);
  Frames(15);
  // The first fade had come down to 0.5 after 30 of its 60 frames. Half of the new one covers half
  // of the way from there to 1.
  EXPECT_NEAR(img->crossFadeAlpha(), 0.75f, 1e-4);
  Frames(15);
  EXPECT_EQ(img->crossFadeAlpha(), 1.f);
}

// Starts its fade from inside an update, where the frame's time has already been counted; the
// equality test lets it start just once, in the fifth frame.
struct Fader : mv::Behaviour {
  MV_SCRIPT(Fader)
 public:
  void Update() override {
    if (++frames == 5) img->CrossFadeAlpha(0, 0.5, false);
  }
  Image* img = nullptr;
  int frames = 0;
};

TEST_F(CrossFadeTest, AFadeStartedInAnUpdateEndsOnTheFrameItsDurationElapses) {
  Image* img = MakeImage();
  auto* f = img->gameObject().AddComponent<Fader>();
  f->img = img;
  Frames(5);
  EXPECT_EQ(img->crossFadeAlpha(), 1.f) << "no time has passed in the frame that started it";
  Frames(FrameReaching(0.5) - 1);
  EXPECT_GT(img->crossFadeAlpha(), 0.f);
  engine().Step();
  EXPECT_EQ(img->crossFadeAlpha(), 0.f);
}

TEST_F(CrossFadeTest, OutOfRangeTargetsAreClampedAndNonsenseIsIgnoredWithAWarning) {
  Image* img = MakeImage();
  img->CrossFadeAlpha(-2, 0, false);
  EXPECT_EQ(img->crossFadeAlpha(), 0.f);
  img->CrossFadeAlpha(7, 0, false);
  EXPECT_EQ(img->crossFadeAlpha(), 1.f);
  // A target that is not a number leaves the fader at the 1 set just before, even after enough
  // frames for the whole fade.
  img->CrossFadeAlpha(std::nanf(""), 0.5, false);
  Frames(40);
  EXPECT_EQ(img->crossFadeAlpha(), 1.f);
  EXPECT_TRUE(mv::Log::Contains("CrossFadeAlpha", mv::LogLevel::Warning));
  img->CrossFadeAlpha(0, std::nan(""), false);  // no usable duration: at once
  EXPECT_EQ(img->crossFadeAlpha(), 0.f);
}

}  // namespace
