// The hopping title: a hop every 2.2 s from 1 s on, the letters one after
// another, 12 units up and landing exactly on local y = 0.
#include <gtest/gtest.h>

#include "engine/tween/tween_component.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/shell_prefabs.h"
#include "menu_test_support.h"

namespace medivane {
namespace {

class LettersAnimationTest : public menutest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    OpenScene("Title", [](mv::Scene& s) { prefab::TitleLetters(prefab::Canvas(s), 0, 30); });
    title = Find("Title");
  }
  float Y(std::size_t i) const { return title->child(i)->transform.localPosition().y; }
  mv::GameObject* title = nullptr;
};

TEST_F(LettersAnimationTest, LettersHopOneAfterAnotherAndLandOnZero) {
  ASSERT_EQ(title->childCount(), 8u);
  // Letter i goes up from 1.1 + 0.11 i s and is back at 1.21 + 0.11 i s.
  std::vector<double> peakAt(8, -1);
  std::vector<float> peak(8, 0);
  // Fine frames, so that each wait lands close to its length.
  while (mv::Time::unscaledTime() < 2.2) {
    engine().Step(1.0 / 600);
    int up = 0;
    for (std::size_t i = 0; i < 8; ++i) {
      if (Y(i) > peak[i]) peak[i] = Y(i), peakAt[i] = mv::Time::unscaledTime();
      if (Y(i) != 0.f) ++up;
    }
    EXPECT_LE(up, 1) << "one letter at a time";
  }
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(peak[i], 12.f) << i;
    EXPECT_NEAR(peakAt[i], 1.15 + 0.11 * static_cast<double>(i), 0.01) << i;
    EXPECT_EQ(Y(i), 0.f) << i;
    EXPECT_TRUE(title->child(i)->GetComponents<mv::PositionTween>().empty()) << i;
  }
  EXPECT_EQ(PlaysOf("particles_effect").size(), 1u);
  RunUntilTime(3.35);
  EXPECT_EQ(PlaysOf("particles_effect").size(), 2u) << "the next hop at 3.3 s";
}

TEST_F(LettersAnimationTest, ALetterThatIsGoneEndsThatHopAndTheNextOneStillRuns) {
  mv::Destroy(title->child(3));
  RunUntilTime(2.2);
  EXPECT_TRUE(mv::Log::Contains("playAnimation", mv::LogLevel::Error));
  for (std::size_t i = 0; i < title->childCount(); ++i) EXPECT_EQ(Y(i), 0.f) << i;
  RunUntilTime(3.34);
  EXPECT_GT(Y(0), 0.f) << "the second hop starts with the first letter";
}

}  // namespace
}  // namespace medivane
