// Arrow navigation along five panels: moves within the ends only, the strip
// slides to each panel's x, and the arrows are greyed out at the ends.
#include <gtest/gtest.h>

#include "engine/input/pointer_driver.h"
#include "engine/ui/button.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/shell_prefabs.h"
#include "game/shell/panel_navigation.h"
#include "menu_test_support.h"

namespace medivane {
namespace {

class PanelNavigationTest : public menutest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    OpenScene("Strip", [](mv::Scene& s) {
      mv::GameObject* canvas = prefab::Canvas(s);
      mv::GameObject* panels = canvas->CreateChild("Strip");
      panels->transform.SetLocalPosition({0, 40, 0});
      prefab::ArrowNavigation(canvas, panels, {0, -600, -1200, -1800, -2400}, -60, -820, 820, 0.3f, mv::Ease::Linear);
    });
    nav = engine().FindObjectOfType<PanelNavigation>();
    strip = Find("Strip");
  }
  PanelNavigation* nav = nullptr;
  mv::GameObject* strip = nullptr;
  mv::PointerDriver finger;
};

TEST_F(PanelNavigationTest, ArrowsMoveWithinTheEndsAndGreyOutThere) {
  struct Press {
    const char* arrow;
    int index;
    bool leftOn, rightOn;
  } const presses[] = {
      {"LeftArrow", 0, false, true},   // nothing to the left of the first panel
      {"RightArrow", 1, true, true},  {"RightArrow", 2, true, true}, {"RightArrow", 3, true, true},
      {"RightArrow", 4, true, false},  // the last panel
      {"RightArrow", 4, true, false},  // a greyed arrow takes no tap
      {"LeftArrow", 3, true, true},
  };
  engine().Step();
  for (const Press& p : presses) {
    finger.Tap(*Find(p.arrow));
    engine().RunFor(0.35);
    EXPECT_EQ(nav->selectedIndex, p.index) << p.arrow;
    EXPECT_FLOAT_EQ(strip->transform.localPosition().x, static_cast<float>(nav->positions[p.index])) << p.arrow;
    EXPECT_EQ(strip->transform.localPosition().y, 40.f);
    EXPECT_EQ(nav->leftArrow->interactable, p.leftOn) << p.arrow << " " << p.index;
    EXPECT_EQ(nav->rightArrow->interactable, p.rightOn) << p.arrow << " " << p.index;
  }
}

TEST_F(PanelNavigationTest, RightAndLeftByNameStopAtTheEnds) {
  for (int i = 0; i < 7; ++i) nav->Right();
  EXPECT_EQ(nav->selectedIndex, 4);
  for (int i = 0; i < 7; ++i) nav->Left();
  EXPECT_EQ(nav->selectedIndex, 0);
  engine().RunFor(0.35);
  EXPECT_FLOAT_EQ(strip->transform.localPosition().x, 0.f);
}

}  // namespace
}  // namespace medivane
