// The beating emblem: frames 1..7 and back, 0.05 s each, every 1.5 s from 0.5 s.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/shell_prefabs.h"
#include "menu_test_support.h"

namespace medivane {
namespace {

class LogoAnimationTest : public menutest::MenuTest {};

TEST_F(LogoAnimationTest, FlipsOneToSevenAndBackEveryOneAndAHalfSeconds) {
  OpenScene("Logo", [](mv::Scene& s) { prefab::LogoFlipBook(prefab::Canvas(s), 0, 250); });
  const mv::Image& img = *Find("Logo")->GetComponent<mv::Image>();
  // What the player sees in each 0.05 s slot from 0.5 s.
  auto framesFrom = [&](double start) {
    std::vector<std::string> seen;
    for (int slot = 0; slot < 15; ++slot) {
      RunUntilTime(start + 0.05 * slot + 0.01);
      seen.push_back(img.sprite);
    }
    return seen;
  };
  RunUntilTime(0.45);
  EXPECT_EQ(img.sprite, "menu/logo_1");
  const std::vector<std::string> beat = {"menu/logo_1", "menu/logo_2", "menu/logo_3", "menu/logo_4", "menu/logo_5",
                                         "menu/logo_6", "menu/logo_7", "menu/logo_7", "menu/logo_6", "menu/logo_5",
                                         "menu/logo_4", "menu/logo_3", "menu/logo_2", "menu/logo_1", "menu/logo_1"};
  EXPECT_EQ(framesFrom(0.5), beat);
  EXPECT_EQ(framesFrom(2.0), beat);
}

}  // namespace
}  // namespace medivane
