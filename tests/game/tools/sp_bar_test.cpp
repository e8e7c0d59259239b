// The check bar on its own: LoadBar raises the fill in steps of 0.01, one
// every 0.01 s, as many as the amount holds (counted in double precision),
// and the fill never passes 1; BringBar empties it and slides it in.
#include <gtest/gtest.h>

#include <ostream>

#include "sp_prep_test_support.h"

namespace medivane::preptest {
namespace {

struct LoadCase {
  const char* name;
  float start;
  float amount;
  int frames;     // frames to run after the start
  float expected; // fill then
  friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class CheckBarLoadTest : public PrepToolTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(CheckBarLoadTest, LoadBarRaisesTheFillOneHundredthPerStepAndStopsAtOne) {
  const LoadCase& c = GetParam();
  Load();
  built.bar->bar_load->SetFillAmount(c.start);
  built.bar->StartCoroutine("LoadBar", {mv::Arg(c.amount)});
  EXPECT_FLOAT_EQ(Fill(), c.start) << "the first step comes 0.01 s later";
  Frames(c.frames);
  EXPECT_NEAR(Fill(), c.expected, 1e-4f);
}

// At 60 frames a second each 0.01 s wait takes one frame. 0.01f is a hair
// below 0.01, so the tools' amount is exactly one step.
INSTANTIATE_TEST_SUITE_P(
    Amounts, CheckBarLoadTest,
    ::testing::Values(LoadCase{"TheToolsHundredthIsOneStep", 0.5f, 0.01f, 5, 0.51f},
                      LoadCase{"FiveHundredthsInFiveFrames", 0.2f, 0.05f, 3, 0.23f},
                      // 0.05f is a hair above 0.05: the count 5.0000001 makes six steps.
                      LoadCase{"FiveHundredthsAllLanded", 0.2f, 0.05f, 8, 0.26f},
                      LoadCase{"ClampedAtOne", 0.98f, 0.05f, 8, 1.f},
                      LoadCase{"NothingForNothing", 0.4f, 0.f, 4, 0.4f}),
    [](const ::testing::TestParamInfo<LoadCase>& p) { return p.param.name; });

using CheckBarTest = PrepToolTest;

TEST_F(CheckBarTest, BringBarEmptiesTheBarAndSlidesItInBarBackSlidesItOutKeepingTheFill) {
  Load();
  built.bar->bar_load->SetFillAmount(0.6f);
  built.bar->BringBar();
  EXPECT_FLOAT_EQ(Fill(), 0.f);
  Wait(0.2);
  EXPECT_FALSE(Near(BarAt(), SP_Bar::kShownAt)) << "a 0.4 s slide";
  Wait(0.25);
  EXPECT_TRUE(Near(BarAt(), SP_Bar::kShownAt));
  built.bar->bar_load->SetFillAmount(0.3f);
  built.bar->BarBack();
  Wait(0.45);
  EXPECT_TRUE(Near(BarAt(), SP_Bar::kHiddenAt));
  EXPECT_FLOAT_EQ(Fill(), 0.3f);
}

}  // namespace
}  // namespace medivane::preptest
