// The check bar on its own: LoadBar raises the fill in steps of 0.01, one
// every 0.01 s, as many as the amount holds (counted in double precision),
// and the fill never passes 1; BringBar empties it and slides it in.
#include "game/tools/sp_bar.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/image.h"
#include "support/ward_fixture.h"

namespace medivane {
namespace {

using mvtest::Near;

// The check bar of the real check-up screen.
class CheckBarTest : public mvtest::WardTest {
 protected:
  void SetUp() override {
    WardTest::SetUp();
    Open(2);
  }
  SP_Bar& Bar() { return play.Get<SP_Bar>("CheckBar"); }
  mv::Image& Fill() { return play.Get<mv::Image>("CheckBar/Fill"); }
  mv::Vec3 BarAt() { return play.Find("CheckBar").transform.localPosition(); }
};

struct LoadCase {
  const char* name;
  float start;
  float amount;
  int frames;     // frames to run after the start
  float expected; // fill then
  friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class CheckBarLoadTest : public CheckBarTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(CheckBarLoadTest, LoadBarRaisesTheFillOneHundredthPerStepAndStopsAtOne) {
  const LoadCase& c = GetParam();
  Fill().SetFillAmount(c.start);
  Bar().StartCoroutine("LoadBar", {mv::Arg(c.amount)});
  EXPECT_FLOAT_EQ(Fill().fillAmount(), c.start) << "the first step comes 0.01 s later";
  play.Frames(c.frames);
  EXPECT_NEAR(Fill().fillAmount(), c.expected, 1e-4f);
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

TEST_F(CheckBarTest, BringBarEmptiesTheBarAndSlidesItInBarBackSlidesItOutKeepingTheFill) {
  Fill().SetFillAmount(0.6f);
  Bar().BringBar();
  EXPECT_FLOAT_EQ(Fill().fillAmount(), 0.f);
  play.Wait(0.2);
  EXPECT_FALSE(Near(BarAt(), mv::Vec3{76, 510, 0})) << "a 0.4 s slide";
  play.Wait(0.25);
  EXPECT_TRUE(Near(BarAt(), mv::Vec3{76, 510, 0}));
  Fill().SetFillAmount(0.3f);
  Bar().BarBack();
  play.Wait(0.45);
  EXPECT_TRUE(Near(BarAt(), mv::Vec3{261, 510, 0}));
  EXPECT_FLOAT_EQ(Fill().fillAmount(), 0.3f);
}

}  // namespace
}  // namespace medivane
