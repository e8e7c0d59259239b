// The heartbeat strip scrolls with game time along its tiling direction (x):
// half a strip a second by default, still while the game is paused.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/image.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/shell_prefabs.h"
#include "menu_test_support.h"

namespace medivane {
namespace {

class QuadHeartbeatAnimationTest : public menutest::MenuTest {};

TEST_F(QuadHeartbeatAnimationTest, TheTraceScrollsWithGameTimeAndStopsWithIt) {
  OpenScene("Strip", [](mv::Scene& s) { prefab::HeartbeatLine(prefab::Canvas(s), 0, -118, 1920); });
  const mv::Image& strip = *Find("HeartbeatLine")->GetComponent<mv::Image>();
  EXPECT_FLOAT_EQ(strip.material.textureScale.x, 1920.f / 1024.f) << "tiled, not stretched";
  // The offset's fraction is what shows; -0.5 strips a second.
  auto shown = [](float offset) { return offset - std::floor(offset); };
  const struct {
    double at;
    float fraction;
  } points[] = {{0.5, 0.75f}, {1.0, 0.5f}, {2.5, 0.75f}, {4.0, 0.0f}};
  for (const auto& p : points) {
    RunUntilTime(p.at);
    EXPECT_NEAR(std::fmod(shown(strip.material.textureOffset.x), 1.f), p.fraction, 1e-3f) << p.at;
    EXPECT_EQ(strip.material.textureOffset.y, 0.f);
  }
  mv::Time::SetTimeScale(0);
  const float held = strip.material.textureOffset.x;
  engine().RunFor(1.0);
  EXPECT_EQ(strip.material.textureOffset.x, held);
}

}  // namespace
}  // namespace medivane
