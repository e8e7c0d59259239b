// The two lamps: a round of 11 calls 0.025 s apart, side 0 -> 0.9 and middle
// 1 -> 0.1, reset before either would reach its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/image.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/shell_prefabs.h"
#include "menu_test_support.h"

namespace medivane {
namespace {

class LightsScriptTest : public menutest::MenuTest {};

TEST_F(LightsScriptTest, TheLampsTakeTurnsAndTheResetComesBeforeEitherEnd) {
  OpenScene("Lamps", [](mv::Scene& s) { prefab::CeilingLights(prefab::Canvas(s), {-340, 392}, {340, 392}); });
  const mv::Image& side = *Find("SideLight")->GetComponent<mv::Image>();
  const mv::Image& mid = *Find("MidLight")->GetComponent<mv::Image>();
  // Calls come every 0.025 s from 0.025 s; frames of 5 ms look just after each.
  std::vector<float> sides, mids;
  for (int frame = 1; frame <= 22 * 5 + 1; ++frame) {
    engine().Step(0.005);
    if (frame % 5 == 1 && frame > 1) {
      sides.push_back(side.color.a);
      mids.push_back(mid.color.a);
    }
  }
  // Two rounds: ten colouring calls, then a reset call that colours nothing.
  std::vector<float> expected;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 10; ++i) expected.push_back(0.1f * static_cast<float>(i));
    expected.push_back(0.9f);
  }
  ASSERT_EQ(sides.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_NEAR(sides[k], expected[k], 1e-4f) << "call " << k + 1;
    EXPECT_NEAR(mids[k], 1.f - expected[k], 1e-4f) << "call " << k + 1;
  }
  EXPECT_LT(*std::max_element(sides.begin(), sides.end()), 0.95f) << "the side light never reaches 1";
  EXPECT_GT(*std::min_element(mids.begin(), mids.end()), 0.05f) << "the middle light never reaches 0";
}

}  // namespace
}  // namespace medivane
