// The loading bar: empty each time it is shown, full `duration` after its wait.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/shell_prefabs.h"
#include "menu_test_support.h"

namespace medivane {
namespace {

// Shows one bar twice and samples its fill against the unscaled clock, so a fill left over from
// the first showing would fail the second.
class FillImageAnimTest : public menutest::MenuTest {};

TEST_F(FillImageAnimTest, EmptiesWhenShownAndFillsAfterItsWait) {
  OpenScene("Bar", [](mv::Scene& s) {
    // Built hidden, so the wait counts from SetActive(true) in the loop.
    prefab::LoadingBar(prefab::Canvas(s), 0, -258, 0.5f, 1.0f, mv::Ease::Linear)->SetActive(false);
  });
  mv::GameObject* bar = Find("LoadingBar");
  const mv::Image& fill = *Find("Fill")->GetComponent<mv::Image>();
  for (int showing = 0; showing < 2; ++showing) {
    const double shown = mv::Time::unscaledTime();
    bar->SetActive(true);
    // No frame has run yet: showing the bar must itself empty it.
    EXPECT_EQ(fill.fillAmount(), 0.f);
    // Halfway, (1.0 - 0.5 wait) / 1.0 duration = 0.5; the 2.0 s point checks that it stays full.
    const struct {
      double at;
      float fill;
    } points[] = {{0.45, 0}, {1.0, 0.5f}, {1.5, 1}, {2.0, 1}};
    for (const auto& p : points) {
      RunUntilTime(shown + p.at);
      EXPECT_NEAR(fill.fillAmount(), p.fill, 0.02f) << showing << " at " << p.at;
    }
    bar->SetActive(false);
  }
}

}  // namespace
}  // namespace medivane
