// The well-done popup: Animate opens every part that flies in; a second call
// leaves the open popup alone; its done button does what the scene bound.
#include <gtest/gtest.h>

#include "engine/ui/open_close.h"
#include "game/shell/panel_animation.h"
#include "overlay_test_support.h"

namespace medivane::overlaytest {
namespace {

// Each test loads the overlay screen, opens the popup with a tap on its real button, and reads the
// parts' open, active, animating and scale state. Fixed waits let one animation end before the
// next action, so a later animating flag can be tied to that action.
class PanelAnimationTest : public OverlayTest {
 protected:
  PanelAnimation& Panel() { return Get<PanelAnimation>("WellDone"); }
};

TEST_F(PanelAnimationTest, AnimateOpensEveryPartAndASecondCallLeavesThemOpen) {
  Load();
  PanelAnimation& panel = Panel();
  ASSERT_EQ(panel.anims.size(), 6u);
  // Checked before the tap, so the open state found afterwards must come from it.
  for (auto& part : panel.anims) {
    EXPECT_FALSE(part->isOpen());
    EXPECT_FALSE(part->gameObject().activeSelf());
  }
  Tap("WellDoneButton");
  ASSERT_TRUE(Shown("WellDone"));
  for (auto& part : panel.anims) {
    EXPECT_TRUE(part->isOpen());
    EXPECT_TRUE(part->gameObject().activeInHierarchy());
  }
  // Sampled any earlier, a part could still be animating and its saved scale would not be the
  // resting one.
  Wait(0.8);
  std::vector<mv::Vec3> full;
  for (auto& part : panel.anims) {
    EXPECT_FALSE(part->animating());
    full.push_back(part->transform().localScale());
    EXPECT_FLOAT_EQ(full.back().x, 1.f);
  }

  SendMessage(panel.gameObject(), "Animate");
  // One frame gives a wrongly restarted animation the chance to change the scale compared below.
  engine().Step();
  for (std::size_t i = 0; i < full.size(); ++i) {
    EXPECT_TRUE(panel.anims[i]->isOpen());
    EXPECT_FALSE(panel.anims[i]->animating()) << "an open part is not played again";
    EXPECT_EQ(panel.anims[i]->transform().localScale(), full[i]);
  }
}

TEST_F(PanelAnimationTest, APartClosedAgainIsOpenedByTheNextAnimateAndTheOthersAreLeftAlone) {
  Load();
  PanelAnimation& panel = Panel();
  Tap("WellDoneButton");
  Wait(0.8);
  panel.anims[1]->Close();
  // Lets the close play out, so the animation seen on part 1 afterwards is the reopening.
  Wait(0.5);
  ASSERT_FALSE(panel.anims[1]->isOpen());
  panel.Animate();
  // No frame runs in between: Animate must start the part within the call itself.
  EXPECT_TRUE(panel.anims[1]->animating());
  EXPECT_FALSE(panel.anims[0]->animating());
}

TEST_F(PanelAnimationTest, DoneButtonSoundsAndClosesThePopup) {
  Load();
  Tap("WellDoneButton");
  Wait(0.8);
  // Counted beforehand, so the check demands exactly one new play whatever was heard earlier.
  const std::size_t taps = PlaysOf("welldone_button_tap");
  Tap("WellDone/Done");
  EXPECT_EQ(PlaysOf("welldone_button_tap"), taps + 1);
  Wait(0.4);
  EXPECT_FALSE(Shown("WellDone"));
  // And it opens again as good as new.
  Tap("WellDoneButton");
  Wait(0.8);
  // A part left shrunken by the close would fail here.
  for (auto& part : Panel().anims) EXPECT_FLOAT_EQ(part->transform().localScale().x, 1.f);
}

}  // namespace
}  // namespace medivane::overlaytest
