// The pressure machine through the real pointer on its bulb: calm squeezes
// turn the arrow 36 degrees each from 180; the sixth calm one reads and the
// machine leaves; a squeeze 0.3 s or less after the previous one warns,
// resets the arrow and the count and locks the bulb for 0.25 s.
#include <gtest/gtest.h>

#include <ostream>

#include "sp_prep_test_support.h"

namespace medivane::preptest {
namespace {

class BPMachineTest : public PrepToolTest {
 protected:
  void PlaceCuff() {
    LoadWithToolIn(2);
    finger.Drag(built.cuff->gameObject(), *built.arm, 20);
    Wait(0.6);
    ASSERT_EQ(built.cuff->gameObject().parent(), built.arm);
  }
  float Arrow() { return built.machine->bp_arrow->transform.localRotation(); }
  void Squeeze() { finger.Tap(*built.bulb); }
  mv::Image& Bulb() { return *built.machine->moving_bp; }
  mv::Image& Squeezed() { return *built.machine->comp_bp; }
};

TEST_F(BPMachineTest, FiveCalmSqueezesTurnTheArrowToZeroTheSixthReadsAndLaterPressesAreIgnored) {
  PlaceCuff();
  ASSERT_FLOAT_EQ(Arrow(), 180.f);
  for (int i = 1; i <= 5; ++i) {
    finger.Press(mv::PointerDriver::CentreOf(*built.bulb));
    EXPECT_TRUE(Squeezed().enabled()) << "squeeze " << i;
    EXPECT_FALSE(Bulb().enabled());
    finger.Release();
    EXPECT_FALSE(Squeezed().enabled()) << "let go " << i;
    EXPECT_TRUE(Bulb().enabled());
    Wait(0.5);
    EXPECT_NEAR(Arrow(), 180.f - 36.f * static_cast<float>(i), 0.01f) << "squeeze " << i;
    EXPECT_EQ(PlaysOf("bp_click"), static_cast<std::size_t>(i));
  }
  EXPECT_EQ(PlaysOf("bp_max"), 0u);
  Squeeze();
  EXPECT_EQ(PlaysOf("bp_max"), 1u);
  EXPECT_EQ(PlaysOf("bp_click"), 5u) << "the reading is no squeeze";
  EXPECT_EQ(built.bulb->tag, tags::kUntagged);
  Wait(0.6);
  EXPECT_TRUE(Near(built.machine->transform().localPosition(), SP_BPMachine::kHiddenAt));
  EXPECT_NEAR(Arrow(), 0.f, 0.01f) << "the arrow stays where the fifth squeeze left it";

  // The machine is away; bring it back by hand to press its bulb again.
  built.machine->BringMachine();
  Wait(0.6);
  Squeeze();
  Wait(0.5);
  EXPECT_EQ(PlaysOf("bp_click"), 5u);
  EXPECT_EQ(PlaysOf("bp_max"), 1u);
  EXPECT_EQ(PlaysOf("alarm"), 0u);
  EXPECT_NEAR(Arrow(), 0.f, 0.01f);
}

struct AfterResetCase {
  const char* name;
  double afterLock;    // seconds after the 0.25 s lock ends
  bool warnsAgain;
  friend void PrintTo(const AfterResetCase& c, std::ostream* os) { *os << c.name; }
};

class BulbTooFastTest : public BPMachineTest, public ::testing::WithParamInterface<AfterResetCase> {};

TEST_P(BulbTooFastTest, ASqueezeTooSoonWarnsResetsTheArrowAndLocksTheBulb) {
  const AfterResetCase& c = GetParam();
  PlaceCuff();
  for (int i = 0; i < 3; ++i) {
    Squeeze();
    Wait(0.5);
  }
  ASSERT_NEAR(Arrow(), 180.f - 3 * 36.f, 0.01f);
  Squeeze();
  Wait(0.2 - 2.0 / 60);  // the next press 0.2 s after this one
  Squeeze();
  const double warned = mv::Time::time() - 2.0 / 60;
  EXPECT_EQ(PlaysOf("alarm"), 1u);
  EXPECT_EQ(built.machine->clicks, 0);
  EXPECT_EQ(built.bulb->tag, tags::kUntagged);
  Wait(0.15);
  EXPECT_NEAR(built.slowdown.text->transform.localScale().x, 1.f, 0.15f) << "the warning is up";
  // Locked: a press now is not even counted.
  Squeeze();
  EXPECT_EQ(built.machine->clicks, 0);
  EXPECT_EQ(PlaysOf("alarm"), 1u);
  WaitTill(warned + 0.24);
  EXPECT_NEAR(Arrow(), 180.f, 0.01f) << "back to 180";
  EXPECT_EQ(built.bulb->tag, tags::kUntagged);
  WaitTill(warned + 0.25 + c.afterLock);
  EXPECT_EQ(built.bulb->tag, tags::kClickTool);
  const std::size_t clicksBefore = PlaysOf("bp_click");
  Squeeze();
  Wait(0.4);
  if (c.warnsAgain) {
    EXPECT_EQ(PlaysOf("alarm"), 2u) << "the gap to the last counted press is 0.3 s or less";
    EXPECT_EQ(built.machine->clicks, 0);
    EXPECT_NEAR(Arrow(), 180.f, 0.01f);
  } else {
    EXPECT_EQ(PlaysOf("alarm"), 1u);
    EXPECT_EQ(built.machine->clicks, 1);
    EXPECT_EQ(PlaysOf("bp_click"), clicksBefore + 1);
    EXPECT_NEAR(Arrow(), 144.f, 0.01f) << "pumping starts over from 180";
  }
}

INSTANTIATE_TEST_SUITE_P(AfterTheLock, BulbTooFastTest,
                         ::testing::Values(AfterResetCase{"RightAfter", 0.02, true},
                                           AfterResetCase{"ATenthLater", 0.1, false}),
                         [](const ::testing::TestParamInfo<AfterResetCase>& p) { return p.param.name; });

}  // namespace
}  // namespace medivane::preptest
