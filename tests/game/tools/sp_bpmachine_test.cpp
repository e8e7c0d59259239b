// The pressure machine of the real check-up screen, through the real pointer
// on its bulb: calm squeezes turn the arrow 36 degrees each from 180; the
// sixth calm one reads and the machine leaves; a squeeze 0.3 s or less after
// the previous one warns, resets the arrow and the count and locks the bulb
// for 0.25 s.
#include "game/tools/sp_bpmachine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/ui/image.h"
#include "support/ward_fixture.h"

namespace medivane {
namespace {

using mvtest::Near;

class BPMachineTest : public mvtest::WardTest {
 protected:
  // The check-up's cuff (slot 2) put on the arm; the machine has come in.
  void PlaceCuff() {
    Open(2);
    BringIn(2);
    play.Drag(Tool(2), "BPCollider", 20);
    play.Wait(0.6);
    ASSERT_EQ(Tool(2).parent(), &play.Find("BPCollider"));
    ASSERT_TRUE(Near(Machine().transform().localPosition(), {0, 0, 0}));
  }
  SP_BPMachine& Machine() { return play.Get<SP_BPMachine>("BPMachine"); }
  float Arrow() { return play.Find("BPMachine/Arrow").transform.localRotation(); }
  mv::GameObject& Bulb() { return play.Find("BPMachine/Bulb"); }
  void Squeeze() { play.Tap(Bulb()); }  // pressed on its first frame, let go on the next
  mv::Image& RestingBulb() { return *Machine().moving_bp; }
  mv::Image& Squeezed() { return *Machine().comp_bp; }
};

TEST_F(BPMachineTest, FiveCalmSqueezesTurnTheArrowToZeroTheSixthReadsAndLaterPressesAreIgnored) {
  PlaceCuff();
  ASSERT_FLOAT_EQ(Arrow(), 180.f);
  for (int i = 1; i <= 5; ++i) {
    play.Press(Bulb());
    EXPECT_TRUE(Squeezed().enabled()) << "squeeze " << i;
    EXPECT_FALSE(RestingBulb().enabled());
    play.Release();
    EXPECT_FALSE(Squeezed().enabled()) << "let go " << i;
    EXPECT_TRUE(RestingBulb().enabled());
    play.Wait(0.5);
    EXPECT_NEAR(Arrow(), 180.f - 36.f * static_cast<float>(i), 0.01f) << "squeeze " << i;
    EXPECT_EQ(play.Plays("bp_click"), static_cast<std::size_t>(i));
  }
  EXPECT_EQ(play.Plays("bp_max"), 0u);
  Squeeze();
  EXPECT_EQ(play.Plays("bp_max"), 1u);
  EXPECT_EQ(play.Plays("bp_click"), 5u) << "the reading is no squeeze";
  EXPECT_EQ(Bulb().tag, "Untagged");
  play.Wait(0.6);
  EXPECT_TRUE(Near(Machine().transform().localPosition(), {300, 0, 0})) << "the machine has left";
  EXPECT_NEAR(Arrow(), 0.f, 0.01f) << "the arrow stays where the fifth squeeze left it";

  // The machine is away; bring it back by hand to press its bulb again.
  Machine().BringMachine();
  play.Wait(0.6);
  Squeeze();
  play.Wait(0.5);
  EXPECT_EQ(play.Plays("bp_click"), 5u);
  EXPECT_EQ(play.Plays("bp_max"), 1u);
  EXPECT_EQ(play.Plays("alarm"), 0u);
  EXPECT_NEAR(Arrow(), 0.f, 0.01f);
}

// Squeezes at a pace: the first, then one after each gap in seconds (0.5 is
// calm). A squeeze 0.3 s or less after the previous one warns while at most
// five are counted; past five it is an ordinary squeeze.
struct PaceCase {
  const char* name;
  std::vector<double> gaps;
  std::size_t alarms;
  int clicks;   // counted at the end
  float arrow;  // where the arrow ends
  bool read;    // the reading was taken
  friend void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }
};

class BulbPaceTest : public BPMachineTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(BulbPaceTest, ASqueezeAThirdOfASecondOrLessAfterThePreviousWarnsWhileAtMostFiveAreCounted) {
  const PaceCase& c = GetParam();
  PlaceCuff();
  Squeeze();
  for (double gap : c.gaps) {
    // A squeeze is taken on its first frame and let go on the next: the
    // next one is pressed a frame after the wait.
    play.WaitExactly(gap - 2.0 / 60);
    Squeeze();
  }
  play.Wait(0.6);
  EXPECT_EQ(play.Plays("alarm"), c.alarms);
  EXPECT_EQ(Machine().clicks, c.clicks);
  EXPECT_NEAR(Arrow(), c.arrow, 0.01f);
  EXPECT_EQ(play.Plays("bp_max"), c.read ? 1u : 0u);
  EXPECT_EQ(Bulb().tag, c.read ? "Untagged" : "ClickToolTag");
}

INSTANTIATE_TEST_SUITE_P(
    Paces, BulbPaceTest,
    ::testing::Values(PaceCase{"AFifthOfASecondWarns", {0.5, 0.2}, 1, 0, 180, false},
                      PaceCase{"AHairUnderAThirdWarns", {0.5, 0.295}, 1, 0, 180, false},
                      PaceCase{"AHairOverAThirdIsCalm", {0.5, 0.305}, 0, 3, 72, false},
                      PaceCase{"ATooFastFifthSqueezeWarns", {0.5, 0.5, 0.5, 0.2}, 1, 0, 180, false},
                      PaceCase{"TheSixthCalmSqueezeReads", {0.5, 0.5, 0.5, 0.5, 0.5}, 0, 6, 0, true},
                      PaceCase{"PastFiveAQuickSqueezeTurnsOnAndTheNextCalmOneReads",
                               {0.5, 0.5, 0.5, 0.5, 0.25, 0.5}, 0, 7, -36, true}),
    [](const ::testing::TestParamInfo<PaceCase>& p) { return p.param.name; });

// At 60 frames a second, a press 18 frames after the previous one comes
// exactly 0.3 s later, which is too fast however long the game has run.
TEST_F(BPMachineTest, ASqueezeExactlyAThirdOfASecondLaterWarnsWhateverTheClockReads) {
  PlaceCuff();
  for (int idle : {0, 1, 7, 13, 29, 61, 240, 3600}) {
    SCOPED_TRACE("after " + std::to_string(idle) + " more frames");
    play.Frames(idle);
    const std::size_t alarms = play.Plays("alarm");
    Squeeze();          // pressed now, let go on the next frame
    play.Frames(16);    // the tap took two frames: the next press is the 18th
    Squeeze();
    EXPECT_EQ(play.Plays("alarm"), alarms + 1);
    play.Wait(0.6);     // the lock after the warning is over
    ASSERT_EQ(Bulb().tag, "ClickToolTag");
  }
}

struct AfterResetCase {
  const char* name;
  double afterLock;  // seconds after the 0.25 s lock ends
  bool warnsAgain;
  friend void PrintTo(const AfterResetCase& c, std::ostream* os) { *os << c.name; }
};

class BulbTooFastTest : public BPMachineTest, public ::testing::WithParamInterface<AfterResetCase> {};

TEST_P(BulbTooFastTest, ASqueezeTooSoonWarnsResetsTheArrowAndLocksTheBulb) {
  const AfterResetCase& c = GetParam();
  PlaceCuff();
  for (int i = 0; i < 3; ++i) {
    Squeeze();
    play.Wait(0.5);
  }
  ASSERT_NEAR(Arrow(), 180.f - 3 * 36.f, 0.01f);
  Squeeze();
  play.Wait(0.2 - 2.0 / 60);  // the next press 0.2 s after this one
  Squeeze();
  const double warned = mv::Time::time() - 2.0 / 60;
  EXPECT_EQ(play.Plays("alarm"), 1u);
  EXPECT_EQ(Machine().clicks, 0);
  EXPECT_EQ(Bulb().tag, "Untagged");
  play.Wait(0.15);
  EXPECT_NEAR(play.Find("Slowdown/Text").transform.localScale().x, 1.f, 0.15f) << "the warning is up";
  // Locked: a press now is not even counted.
  Squeeze();
  EXPECT_EQ(Machine().clicks, 0);
  EXPECT_EQ(play.Plays("alarm"), 1u);
  play.WaitTill(warned + 0.24);
  EXPECT_NEAR(Arrow(), 180.f, 0.01f) << "back to 180";
  EXPECT_EQ(Bulb().tag, "Untagged");
  play.WaitTill(warned + 0.25 + c.afterLock);
  EXPECT_EQ(Bulb().tag, "ClickToolTag");
  const std::size_t clicksBefore = play.Plays("bp_click");
  Squeeze();
  play.Wait(0.4);
  if (c.warnsAgain) {
    EXPECT_EQ(play.Plays("alarm"), 2u) << "the gap to the last counted press is 0.3 s or less";
    EXPECT_EQ(Machine().clicks, 0);
    EXPECT_NEAR(Arrow(), 180.f, 0.01f);
  } else {
    EXPECT_EQ(play.Plays("alarm"), 1u);
    EXPECT_EQ(Machine().clicks, 1);
    EXPECT_EQ(play.Plays("bp_click"), clicksBefore + 1);
    EXPECT_NEAR(Arrow(), 144.f, 0.01f) << "pumping starts over from 180";
  }
}

INSTANTIATE_TEST_SUITE_P(AfterTheLock, BulbTooFastTest,
                         ::testing::Values(AfterResetCase{"RightAfter", 0.02, true},
                                           AfterResetCase{"ATenthLater", 0.1, false}),
                         [](const ::testing::TestParamInfo<AfterResetCase>& p) { return p.param.name; });

}  // namespace
}  // namespace medivane
