// The Penner curves against Robert Penner's own equations, written here in
// their original (t, b, c, d) form in double precision, and the ease names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/easing.h"

namespace {

using mv::Ease;
// Compares the engine's curves with a second set of formulas in double precision, then checks
// their ends, their symmetry and their names. A reference function takes time t, start b, change c
// and duration d. Many of them rescale t in place, so later lines read the scaled value. kCurves
// ties an enum value to its name and its formula, and most tests walk that table. With b = 0 and c
// = d = 1 the result is a plain fraction that can be held against mv::Evaluate.
constexpr double kPi = 3.14159265358979323846;

// ---- the reference equations (b = 0, c = 1, d = 1 at the call site) ----------
double Linear(double t, double b, double c, double d) { return c * t / d + b; }
double InQuad(double t, double b, double c, double d) {
  t /= d;
  return c * t * t + b;
}
double OutQuad(double t, double b, double c, double d) {
  t /= d;
  return -c * t * (t - 2) + b;
}
double InOutQuad(double t, double b, double c, double d) {
  // Dividing by half the duration makes t run from 0 to 2, with the halves meeting at 1. For t =
  // 0.25 of the tween it becomes 0.5, and the result is 0.125.
  if ((t /= d / 2) < 1) return c / 2 * t * t + b;
  --t;
  // For 0.75 of the tween t is now 0.5, giving -0.5 * (0.5 * -1.5 - 1) = 0.875, the mirror of
  // 0.125.
  return -c / 2 * (t * (t - 2) - 1) + b;
}
double InCubic(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t + b;
}
double OutCubic(double t, double b, double c, double d) {
  // Moves t into -1 to 0, so the cube climbs from -1 to 0 and the added 1 lifts it to 0 to 1. Half
  // way gives -0.125 + 1 = 0.875.
  t = t / d - 1;
  return c * (t * t * t + 1) + b;
}
double InOutCubic(double t, double b, double c, double d) {
  if ((t /= d / 2) < 1) return c / 2 * t * t * t + b;
  t -= 2;
  return c / 2 * (t * t * t + 2) + b;
}
double InQuart(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t * t + b;
}
double OutQuart(double t, double b, double c, double d) {
  t = t / d - 1;
  // An even power loses the sign of t, so the curve is turned over by -c. Half way gives -(0.0625
  // - 1) = 0.9375.
  return -c * (t * t * t * t - 1) + b;
}
double InOutQuart(double t, double b, double c, double d) {
  if ((t /= d / 2) < 1) return c / 2 * t * t * t * t + b;
  t -= 2;
  return -c / 2 * (t * t * t * t - 2) + b;
}
double InQuint(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t * t * t + b;
}
double OutQuint(double t, double b, double c, double d) {
  t = t / d - 1;
  return c * (t * t * t * t * t + 1) + b;
}
double InOutQuint(double t, double b, double c, double d) {
  if ((t /= d / 2) < 1) return c / 2 * t * t * t * t * t + b;
  t -= 2;
  return c / 2 * (t * t * t * t * t + 2) + b;
}
double InSine(double t, double b, double c, double d) { return -c * std::cos(t / d * (kPi / 2)) + c + b; }
double OutSine(double t, double b, double c, double d) { return c * std::sin(t / d * (kPi / 2)) + b; }
// The cosine falls from 1 to -1 over half a turn, so the bracket runs from 0 to -2 and the result
// from b to b + c.
double InOutSine(double t, double b, double c, double d) { return -c / 2 * (std::cos(kPi * t / d) - 1) + b; }
// The power is about 0.00098 at t = 0 and not zero, so the start has to be returned by itself.
double InExpo(double t, double b, double c, double d) { return t == 0 ? b : c * std::pow(2, 10 * (t / d - 1)) + b; }
// Likewise the formula would stop at about 0.99902, so the end is returned by itself.
double OutExpo(double t, double b, double c, double d) { return t == d ? b + c : c * (-std::pow(2, -10 * t / d) + 1) + b; }
double InOutExpo(double t, double b, double c, double d) {
  if (t == 0) return b;
  if (t == d) return b + c;
  if ((t /= d / 2) < 1) return c / 2 * std::pow(2, 10 * (t - 1)) + b;
  --t;
  return c / 2 * (-std::pow(2, -10 * t) + 2) + b;
}
double InCirc(double t, double b, double c, double d) {
  t /= d;
  // The root needs t within the duration. At 0.6 it is 0.8, giving 0.2.
  return -c * (std::sqrt(1 - t * t) - 1) + b;
}
double OutCirc(double t, double b, double c, double d) {
  t = t / d - 1;
  return c * std::sqrt(1 - t * t) + b;
}
double InOutCirc(double t, double b, double c, double d) {
  if ((t /= d / 2) < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
  t -= 2;
  return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
}
double InBack(double t, double b, double c, double d) {
  const double s = 1.70158;
  t /= d;
  // The bracket is negative for small t, so the curve first dips below its start: half way it is
  // 0.25 * (1.35079 - 1.70158), about -0.088.
  return c * t * t * ((s + 1) * t - s) + b;
}
double OutBack(double t, double b, double c, double d) {
  const double s = 1.70158;
  t = t / d - 1;
  // The same bend at the other end: half way the value is about 1.088, beyond the target.
  return c * (t * t * ((s + 1) * t + s) + 1) + b;
}
double InOutBack(double t, double b, double c, double d) {
  // Both halves have to use the same s, about 2.595. It cancels where they meet, so both give c /
  // 2 there.
  const double s = 1.70158 * 1.525;
  if ((t /= d / 2) < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
  t -= 2;
  return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}
double InElastic(double t, double b, double c, double d) {
  if (t == 0) return b;
  // The division happens inside the test, so t is a fraction of the duration from here on.
  if ((t /= d) == 1) return b + c;
  // p is the length of one swing and s a quarter of it. At the end the sine's argument is
  // therefore -0.075 * 2 pi / 0.3 = -pi / 2, the sine is -1, and the curve arrives at exactly b +
  // c.
  const double p = d * 0.3, a = c, s = p / 4;
  t -= 1;
  return -(a * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
}
double OutElastic(double t, double b, double c, double d) {
  if (t == 0) return b;
  if ((t /= d) == 1) return b + c;
  const double p = d * 0.3, a = c, s = p / 4;
  return a * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
}
double InOutElastic(double t, double b, double c, double d) {
  if (t == 0) return b;
  // t runs to 2 here, so 2 is the end of the tween.
  if ((t /= d / 2) == 2) return b + c;
  const double p = d * (0.3 * 1.5), a = c, s = p / 4;
  if (t < 1) {
    t -= 1;
    return -0.5 * (a * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
  }
  t -= 1;
  // At the middle the sine is -1 in both halves: the first gives 0.5 and this one -0.5 + 1 = 0.5,
  // so they join.
  return a * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) * 0.5 + c + b;
}
double OutBounce(double t, double b, double c, double d) {
  // Four arcs of one parabola. 7.5625 is 2.75 squared, so the first arc reaches 1 exactly at t = 1
  // / 2.75.
  if ((t /= d) < (1 / 2.75)) return c * (7.5625 * t * t) + b;
  if (t < (2 / 2.75)) {
    // Centres the second arc on its lowest point, where the value is 0.75. At t = 0.5 the offset
    // is about -0.0455, giving 0.765625. The later arcs work alike with higher low points.
    t -= 1.5 / 2.75;
    return c * (7.5625 * t * t + .75) + b;
  }
  if (t < (2.5 / 2.75)) {
    t -= 2.25 / 2.75;
    return c * (7.5625 * t * t + .9375) + b;
  }
  t -= 2.625 / 2.75;
  return c * (7.5625 * t * t + .984375) + b;
}
// The outward bounce run backwards and turned over: at one half it is 1 - 0.765625 = 0.234375. The
// start is passed as 0 and b added once at the end.
double InBounce(double t, double b, double c, double d) { return c - OutBounce(d - t, 0, c, d) + b; }
double InOutBounce(double t, double b, double c, double d) {
  // Each half is played at double speed and half height. A quarter of the way gives 0.234375 / 2,
  // about 0.117.
  if (t < d / 2) return InBounce(t * 2, 0, c, d) * .5 + b;
  return OutBounce(t * 2 - d, 0, c, d) * .5 + c * .5 + b;
}

struct Curve {
  Ease ease;
  const char* name;
  double (*reference)(double, double, double, double);
};

// Rows have to stand in the order of the enum, because a test compares the row index with the enum
// value.
const Curve kCurves[] = {
    {Ease::Linear, "linear", Linear},
    {Ease::InQuad, "easeInQuad", InQuad},          {Ease::OutQuad, "easeOutQuad", OutQuad},
    {Ease::InOutQuad, "easeInOutQuad", InOutQuad}, {Ease::InCubic, "easeInCubic", InCubic},
    {Ease::OutCubic, "easeOutCubic", OutCubic},    {Ease::InOutCubic, "easeInOutCubic", InOutCubic},
    {Ease::InQuart, "easeInQuart", InQuart},       {Ease::OutQuart, "easeOutQuart", OutQuart},
    {Ease::InOutQuart, "easeInOutQuart", InOutQuart}, {Ease::InQuint, "easeInQuint", InQuint},
    {Ease::OutQuint, "easeOutQuint", OutQuint},    {Ease::InOutQuint, "easeInOutQuint", InOutQuint},
    {Ease::InSine, "easeInSine", InSine},          {Ease::OutSine, "easeOutSine", OutSine},
    {Ease::InOutSine, "easeInOutSine", InOutSine}, {Ease::InExpo, "easeInExpo", InExpo},
    {Ease::OutExpo, "easeOutExpo", OutExpo},       {Ease::InOutExpo, "easeInOutExpo", InOutExpo},
    {Ease::InCirc, "easeInCirc", InCirc},          {Ease::OutCirc, "easeOutCirc", OutCirc},
    {Ease::InOutCirc, "easeInOutCirc", InOutCirc}, {Ease::InBack, "easeInBack", InBack},
    {Ease::OutBack, "easeOutBack", OutBack},       {Ease::InOutBack, "easeInOutBack", InOutBack},
    {Ease::InElastic, "easeInElastic", InElastic}, {Ease::OutElastic, "easeOutElastic", OutElastic},
    {Ease::InOutElastic, "easeInOutElastic", InOutElastic}, {Ease::InBounce, "easeInBounce", InBounce},
    {Ease::OutBounce, "easeOutBounce", OutBounce}, {Ease::InOutBounce, "easeInOutBounce", InOutBounce},
};

TEST(Easing, EveryCurveIsListedOnce) {
  // This has to stop the test on failure, since the loop below indexes the table up to kEaseCount.
  ASSERT_EQ(std::size(kCurves), static_cast<std::size_t>(mv::kEaseCount));
  for (int i = 0; i < mv::kEaseCount; ++i) EXPECT_EQ(static_cast<int>(kCurves[i].ease), i) << kCurves[i].name;
}

TEST(Easing, EveryCurveMatchesPennersEquationAcrossTheTween) {
  // The quarter points, the middle (where the in-out curves switch halves),
  // and points on both sides of the bounce and elastic bends.
  const double times[] = {0.05, 0.1, 0.2, 0.25, 0.3, 0.36, 0.45, 0.5, 0.55, 0.64, 0.75, 0.8, 0.9, 0.95, 0.99};
  for (const Curve& c : kCurves) {
    for (double t : times) {
      const double want = c.reference(t, 0, 1, 1);
      EXPECT_NEAR(mv::Evaluate(c.ease, static_cast<float>(t)), want, 2e-6) << c.name << " at t = " << t;
    }
  }
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (const Curve& c : kCurves) {
    // Compared exactly, without a tolerance, so that a finished tween lands on its target and not
    // just beside it.
    EXPECT_EQ(mv::Evaluate(c.ease, 0.f), 0.f) << c.name;
    EXPECT_EQ(mv::Evaluate(c.ease, 1.f), 1.f) << c.name;
    // Time outside the tween is held at its ends (and a NaN counts as the start).
    EXPECT_EQ(mv::Evaluate(c.ease, -0.5f), 0.f) << c.name;
    EXPECT_EQ(mv::Evaluate(c.ease, 1.5f), 1.f) << c.name;
    EXPECT_EQ(mv::Evaluate(c.ease, std::nanf("")), 0.f) << c.name;
  }
}

TEST(Easing, InAndOutCurvesMirrorEachOther) {
  // out(t) = 1 - in(1 - t) for every family, and in-out is point-symmetric about the middle.
  for (int family = 0; family < 10; ++family) {
    // Relies on the enum order: Linear is 0, then come ten families of in, out and in-out. Family
    // 2 gives 7, 8 and 9, the Quart curves.
    const auto in = static_cast<Ease>(1 + 3 * family), out = static_cast<Ease>(2 + 3 * family),
               inOut = static_cast<Ease>(3 + 3 * family);
    for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
      EXPECT_NEAR(mv::Evaluate(out, t), 1.f - mv::Evaluate(in, 1.f - t), 2e-6) << mv::EaseName(out) << " at " << t;
      EXPECT_NEAR(mv::Evaluate(inOut, t), 1.f - mv::Evaluate(inOut, 1.f - t), 2e-6) << mv::EaseName(inOut) << " at " << t;
    }
  }
}

TEST(Easing, TheStandardNamesReadBackToTheirCurves) {
  for (const Curve& c : kCurves) {
    EXPECT_STREQ(mv::EaseName(c.ease), c.name);
    // Begins with a curve other than the expected one, so a parse that succeeds without writing
    // its result is caught.
    Ease parsed = c.ease == Ease::Linear ? Ease::OutBounce : Ease::Linear;
    ASSERT_TRUE(mv::ParseEase(c.name, parsed)) << c.name;
    EXPECT_EQ(parsed, c.ease) << c.name;
  }
}

TEST(Easing, NamesAreReadInAnyCaseAndWithoutTheEasePrefix) {
  struct Case {
    const char* text;
    Ease want;
  };
  const Case cases[] = {
      {"EaseOutExpo", Ease::OutExpo}, {"easeoutexpo", Ease::OutExpo}, {"OutExpo", Ease::OutExpo},
      {"InOutBack", Ease::InOutBack}, {"LINEAR", Ease::Linear},      {"inBounce", Ease::InBounce},
  };
  for (const Case& c : cases) {
    Ease e = Ease::InQuad;
    ASSERT_TRUE(mv::ParseEase(c.text, e)) << c.text;
    EXPECT_EQ(e, c.want) << c.text;
  }
}

TEST(Easing, AnUnknownNameIsRefusedAndSceneDataFallsBackWithAWarning) {
  // Near misses: the bare prefix, a family without a direction, a name cut short, and a trailing
  // space or letter. Nothing is trimmed or matched in part.
  for (const char* bad : {"", "ease", "easeOutExp", "bounce", "easeOutExpo ", "Expo", "easeOutExpoX"}) {
    Ease e = Ease::InQuad;
    EXPECT_FALSE(mv::ParseEase(bad, e)) << '"' << bad << '"';
    EXPECT_EQ(e, Ease::InQuad) << "a refused name leaves the value alone";
  }
  // The log outlives a single test, so it is emptied first to make the count below exact.
  mv::Log::Clear();
  // Turns off printing only; the messages are still recorded and can be found below.
  mv::Log::SetPrintLevel(mv::LogLevel::Off);
  // OutExpo is the fallback when the caller names none; the next call passes its own.
  EXPECT_EQ(mv::EaseFromName("easeOutWobble"), Ease::OutExpo);
  EXPECT_EQ(mv::EaseFromName("wobble", Ease::Linear), Ease::Linear);
  EXPECT_EQ(mv::EaseFromName("easeInOutSine"), Ease::InOutSine);
  EXPECT_TRUE(mv::Log::Contains("Unknown ease 'easeOutWobble'", mv::LogLevel::Warning));
  // Two of the three names were unknown, and the valid one adds no warning.
  EXPECT_EQ(mv::Log::Count("Unknown ease", mv::LogLevel::Warning), 2u);
  mv::Log::SetPrintLevel(mv::LogLevel::Info);
}

}  // namespace
