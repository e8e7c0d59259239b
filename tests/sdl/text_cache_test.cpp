// Rendered text kept as textures: drawn again without rendering, within a
// byte budget, and let go when a scene that does not show it takes over.
#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/renderer.h"
#include "engine/sdl/text_cache.h"

namespace {

// Drives the text cache against an offscreen renderer and judges it by its own counters. Get asks
// for a string as a drawing scene would, NewFrame starts the next frame, and the tests compare
// renders(), count() and bytes() with what the sequence should have left behind. No test waits:
// time passes only as NewFrame calls, so their order among the Get and SetScene calls decides
// which texts survive.
class Texts : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(target_.ok()) << target_.error(); }
  mv::TextCache::Rendered Get(mv::TextCache& cache, const std::string& text, int pixels = 40) {
    return cache.Get(text, "", false, pixels, 0, mv::TextAlign::Center);
  }
  // Four bytes a pixel: a text of 100 by 40 counts as 16000.
  static std::size_t Bytes(const mv::TextCache::Rendered& r) {
    return static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4;
  }
  // Caches are locals of the test bodies, so they are destroyed before this target, whose renderer
  // they use.
  mv::OffscreenTarget target_{320, 180};
};

TEST_F(Texts, AStringDrawnAgainIsNotRenderedAgainAndItsBytesAreItsTexture) {
  mv::TextCache cache(target_.renderer());
  const auto a = Get(cache, "Stethoscope");
  ASSERT_NE(a.texture, nullptr);
  EXPECT_GT(a.width, a.height);
  cache.NewFrame();
  EXPECT_EQ(Get(cache, "Stethoscope").texture, a.texture);
  EXPECT_EQ(cache.renders(), 1u);
  const auto bigger = Get(cache, "Stethoscope", 80);
  EXPECT_NE(bigger.texture, a.texture);
  EXPECT_EQ(cache.renders(), 2u);
  EXPECT_EQ(cache.bytes(), Bytes(a) + Bytes(bigger));
}

TEST_F(Texts, OverBudgetTheLeastRecentlyDrawnGoButNeverThoseOfThisFrame) {
  std::size_t one = 0;
  {
    // Measured in a cache of its own, so that renders() below starts from zero.
    mv::TextCache probe(target_.renderer());
    one = Bytes(Get(probe, "Pulse 72"));
  }
  // Two texts fit and a third does not; the spare half absorbs small differences in width between
  // the digits.
  mv::TextCache cache(target_.renderer(), 2 * one + one / 2);
  Get(cache, "Pulse 72");
  cache.NewFrame();
  Get(cache, "Pulse 73");
  cache.NewFrame();
  Get(cache, "Pulse 74");  // over budget: "Pulse 72" is the oldest
  EXPECT_EQ(cache.count(), 2u);
  EXPECT_LE(cache.bytes(), cache.budgetBytes());
  Get(cache, "Pulse 73");
  EXPECT_EQ(cache.renders(), 3u) << "73 was kept";
  Get(cache, "Pulse 72");
  EXPECT_EQ(cache.renders(), 4u) << "72 was let go and is rendered again";

  // One frame that draws more than the budget keeps all of it.
  cache.NewFrame();
  const auto a = Get(cache, "Pulse 75"), b = Get(cache, "Pulse 76"), c = Get(cache, "Pulse 77");
  // The three texts of earlier frames have gone, while this frame's three stay although only about
  // two and a half fit.
  EXPECT_EQ(cache.count(), 3u);
  EXPECT_GT(cache.bytes(), cache.budgetBytes());
  EXPECT_EQ(Get(cache, "Pulse 75").texture, a.texture);
  EXPECT_EQ(Get(cache, "Pulse 76").texture, b.texture);
  EXPECT_EQ(Get(cache, "Pulse 77").texture, c.texture);
  EXPECT_EQ(cache.renders(), 7u);
}

TEST_F(Texts, TheDefaultBudgetIsEightMebibytes) {
  mv::TextCache cache(target_.renderer());
  std::size_t biggest = 0;
  for (int i = 0; i < 40; ++i) {
    // A new frame for each text lets the earlier ones go; drawn in one frame, all 40 would be
    // kept.
    cache.NewFrame();
    const auto r = Get(cache, "Heart rate " + std::to_string(1000 + i), 200);
    ASSERT_NE(r.texture, nullptr);
    biggest = std::max(biggest, Bytes(r));
    ASSERT_LE(cache.bytes(), std::size_t{8} << 20) << i;
  }
  EXPECT_GT(cache.bytes(), (std::size_t{8} << 20) - biggest) << "filled up to the budget, not below it";
  EXPECT_LT(cache.count(), 40u);
}

TEST_F(Texts, ANewSceneLetsGoOfTheTextsItDoesNotDrawAfterHalfASecond) {
  mv::TextCache cache(target_.renderer());
  cache.SetScene(1);
  for (int f = 0; f < 3; ++f) {
    cache.NewFrame();
    Get(cache, "Choose a patient");
    Get(cache, "Play");
  }
  cache.SetScene(2);  // the new scene still shows "Play"
  for (int f = 0; f < 30; ++f) {
    cache.NewFrame();
    Get(cache, "Play");
  }
  EXPECT_EQ(cache.count(), 2u) << "kept for the new scene's first 30 frames";
  cache.NewFrame();
  const auto play = Get(cache, "Play");
  EXPECT_EQ(cache.count(), 1u);
  EXPECT_EQ(cache.bytes(), Bytes(play));
  EXPECT_EQ(cache.renders(), 2u) << "\"Play\" was never rendered again";
}

TEST_F(Texts, ATextNotDrawnForFiveSecondsGoes) {
  mv::TextCache cache(target_.renderer());
  // At 60 frames a second f / 60 runs from 0 to 3, giving 0:59 to 0:56, five texts with "Time
  // left". 0:59 ends 180 frames undrawn, short of the 300 in five seconds.
  for (int f = 0; f < 240; ++f) {
    cache.NewFrame();
    Get(cache, "0:" + std::to_string(59 - f / 60));  // a count-down: a new text every second
    Get(cache, "Time left");
  }
  EXPECT_EQ(cache.count(), 5u);
  // 360 frames outlast the five seconds even for 0:56, drawn until the loop above ended.
  for (int f = 0; f < 360; ++f) {
    cache.NewFrame();
    Get(cache, "Time left");
  }
  EXPECT_EQ(cache.count(), 1u) << "only the text still drawn is left";
  EXPECT_EQ(cache.renders(), 5u);
}

}  // namespace
