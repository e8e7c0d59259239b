// Falling decorations: a copy of the first template every 0.8 s and of the
// second 0.3 s after each, at random x within +-2.5 layout units, at the
// spawner's height, unturned, at the top level just above the spawner's layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/scenes/prefab_helpers.h"
#include "game/scenes/shell_prefabs.h"
#include "game/shell/item_spawner.h"
#include "menu_test_support.h"

namespace medivane {
namespace {

class ItemSpawnerTest : public menutest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    OpenScene("Rain", [](mv::Scene& s) {
      prefab::Canvas(s, "Room");
      prefab::FallingDecorations(s, 620, 100);
      prefab::Canvas(s, "Buttons");
    });
  }
  // The copies of the scene on show (or all of them, the ones that fell away
  // and wait hidden for a later drop too), by template name, in drawing order.
  std::vector<mv::GameObject*> Copies(const std::string& of, bool hiddenToo = false) {
    std::vector<mv::GameObject*> out;
    for (mv::GameObject* g : engine().activeScene().rootObjects())
      if (g->name == of + "(Clone)" && !g->destroyPending() && (hiddenToo || g->activeSelf())) out.push_back(g);
    return out;
  }
};

TEST_F(ItemSpawnerTest, DropsTheTwoTemplatesInTurnAtTheSpawnersHeight) {
  struct Count {
    double at;
    std::size_t pills, hearts;
  } const counts[] = {{0.0, 1, 0}, {0.28, 1, 0}, {0.32, 1, 1}, {0.78, 1, 1}, {0.82, 2, 1}, {1.12, 2, 2}, {2.45, 4, 3}};
  for (const Count& c : counts) {
    RunUntilTime(c.at);
    EXPECT_EQ(Copies("Pill").size(), c.pills) << c.at;
    EXPECT_EQ(Copies("Heart").size(), c.hearts) << c.at;
  }
  for (mv::GameObject* g : Copies("Pill")) {
    EXPECT_TRUE(g->activeInHierarchy());
    EXPECT_LE(std::abs(g->transform.position().x), 250.f) << "within 2.5 layout units of 100";
  }
  // The drop of 3.2 s, just made: at the spawner's height and unturned.
  RunUntilTime(3.2);
  mv::GameObject* fresh = nullptr;
  for (mv::GameObject* g : Copies("Pill"))
    if (!fresh || g->transform.position().y > fresh->transform.position().y) fresh = g;
  ASSERT_NE(fresh, nullptr);
  EXPECT_NEAR(fresh->transform.position().y, 620.f, 5.f);
  EXPECT_NEAR(fresh->transform.rotation(), 0.f, 2.f);
}

TEST_F(ItemSpawnerTest, CopiesAreDrawnBetweenTheSpawnersLayerAndWhatComesAfterIt) {
  RunUntilTime(1.2);
  const auto roots = engine().activeScene().rootObjects();
  auto index = [&](const std::string& name) {
    return std::find_if(roots.begin(), roots.end(), [&](mv::GameObject* g) { return g->name == name; }) - roots.begin();
  };
  const auto layer = index("FallingDecorations"), buttons = index("Buttons");
  ASSERT_LT(layer, buttons);
  for (const char* of : {"Pill", "Heart"})
    for (mv::GameObject* g : Copies(of)) {
      const auto at = std::find(roots.begin(), roots.end(), g) - roots.begin();
      EXPECT_GT(at, layer) << of;
      EXPECT_LT(at, buttons) << of;
    }
}

TEST_F(ItemSpawnerTest, CopiesFallAndGoOnceBelowTheScreen) {
  RunUntilTime(12.0);
  // Falling 200-240 units a second from 620 they are gone within ~6.5 s;
  // about 8 s of drops are on screen at any time at most.
  EXPECT_LE(Copies("Pill").size() + Copies("Heart").size(), 20u);
  EXPECT_GE(Copies("Pill").size(), 5u);
  for (const char* of : {"Pill", "Heart"})
    for (mv::GameObject* g : Copies(of)) EXPECT_GT(g->transform.position().y, -660.f) << of;
  // Fifteen drops of each in 12 s, but no more copies than were ever on
  // show at once: the ones that fell away are dropped again, from the top.
  EXPECT_LE(Copies("Pill", true).size() + Copies("Heart", true).size(), 20u);
  for (mv::GameObject* g : Copies("Pill", true)) {
    if (!g->activeSelf()) {
      EXPECT_LT(g->transform.position().y, -640.f) << "hidden only once below the screen";
    }
  }
}

TEST_F(ItemSpawnerTest, ACopyThatFellAwayIsDroppedAgainAtTheTopAndInFrontOfTheLayer) {
  RunUntilTime(12.1);  // the first drops fell away long ago
  const std::vector<mv::GameObject*> made = Copies("Pill", true);
  RunUntilTime(16.1);  // five drops more, the last at 16.0 s
  std::vector<mv::GameObject*> now = Copies("Pill", true);
  std::sort(now.begin(), now.end());
  std::vector<mv::GameObject*> before = made;
  std::sort(before.begin(), before.end());
  EXPECT_EQ(now, before) << "the same pills fall again; none made anew";
  mv::GameObject* fresh = nullptr;
  for (mv::GameObject* g : Copies("Pill"))
    if (!fresh || g->transform.position().y > fresh->transform.position().y) fresh = g;
  ASSERT_NE(fresh, nullptr);
  EXPECT_NEAR(fresh->transform.position().y, 620.f, 30.f) << "dropped again from the top";
  EXPECT_NEAR(fresh->transform.rotation(), 0.f, 8.f);
  const auto roots = engine().activeScene().rootObjects();
  const auto layer = std::find_if(roots.begin(), roots.end(), [](mv::GameObject* g) { return g->name == "FallingDecorations"; });
  EXPECT_EQ(std::find(roots.begin(), roots.end(), fresh) - layer, 1) << "right after the spawner's layer";
}

TEST_F(ItemSpawnerTest, ASpawnerWithOneTemplateSaysSoAndDropsThatOneOnly) {
  OpenScene("HalfRain", [](mv::Scene& s) {
    mv::GameObject* layer = prefab::FallingDecorations(s, 620, 100);
    auto* spawner = layer->GetComponentInChildren<ItemSpawner>();
    spawner->items.pop_back();
  });
  EXPECT_TRUE(mv::Log::Contains("needs two templates", mv::LogLevel::Error));
  engine().RunFor(2.0);
  EXPECT_EQ(Copies("Pill").size(), 3u);
  EXPECT_TRUE(Copies("Heart").empty());
}

}  // namespace
}  // namespace medivane
