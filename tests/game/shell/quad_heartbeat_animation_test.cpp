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

TEST_F(QuadHeartbeatAnimationTest, ASceneSpeedSetsTheRateAndTheOffsetStaysWithinOneTile) {
  // A strip of the scene's own speed: a quarter strip a second.
  OpenScene("Strip", [](mv::Scene& s) { prefab::HeartbeatLine(prefab::Canvas(s), 0, 0, 1024, 0.25f); });
  const mv::Image& strip = *Find("HeartbeatLine")->GetComponent<mv::Image>();
  auto fraction = [](double v) { return v - std::floor(v); };
  const double t0 = mv::Time::time();
  const float x0 = strip.material.textureOffset.x;
  for (double after : {1.0, 2.0, 3.0, 6.0}) {
    RunUntilTime(t0 + after);
    const double moved = static_cast<double>(strip.material.textureOffset.x - x0);
    const double ran = mv::Time::time() - t0;  // within a frame of `after`
    EXPECT_NEAR(fraction(moved - 0.25 * ran + 0.5), 0.5, 1e-4) << after << " s: moved " << moved;
    EXPECT_EQ(strip.material.textureOffset.y, 0.f);
  }
  // However long the menu stays up, the offset is a fraction of a tile.
  engine().RunFor(30.0);
  EXPECT_GE(strip.material.textureOffset.x, 0.f);
  EXPECT_LT(strip.material.textureOffset.x, 1.f);
}

}  // namespace
}  // namespace medivane
