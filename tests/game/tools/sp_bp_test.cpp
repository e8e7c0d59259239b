// The pressure cuff of the real ward screens through the real pointer:
// taken on the arm at first touch, snapped to the patient's place, the
// machine comes in; once the reading is taken the cuff goes back and, by
// gameplay, the thermometer comes next or the report popup shows for 5 s
// before the capsule.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/physics/box_collider_2d.h"
#include "game/tools/sp_bp.h"
#include "support/ward_fixture.h"

namespace medivane {
namespace {

using mvtest::Near;

class BPCuffTest : public mvtest::WardTest {
 protected:
  static int CuffSlot(int gameplay) { return gameplay == 1 ? 3 : 2; }
  mv::GameObject& Cuff() { return Tool(CuffSlot(Constans::GP_NO)); }
  mv::GameObject& Arm() { return play.Find("BPCollider"); }
  mv::GameObject& Machine() { return play.Find("BPMachine"); }
  mv::GameObject& Report() { return play.Find("PressureReport"); }
  // The cuff brought in and dropped on the arm; the machine has come in.
  void PlaceCuff(int gameplay) {
    Open(gameplay);
    BringIn(CuffSlot(gameplay));
    play.Drag(Cuff(), Arm(), 20);
    play.Wait(0.6);
  }
  // Six calm squeezes: five turn the arrow, the sixth reads. Returns the
  // game time of the reading.
  double TakeReading() {
    for (int i = 0; i < 5; ++i) {
      play.Tap("BPMachine/Bulb");
      play.Wait(0.5);
    }
    play.Press("BPMachine/Bulb");
    const double read = mv::Time::time();  // the frame that took the press
    play.Release();
    return read;
  }
};

struct SnapCase {
  const char* name;
  int patient;
  int gameplay;
  mv::Vec3 at;  // where the cuff sits on the arm
  friend void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }
};

class BPCuffSnapTest : public BPCuffTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(BPCuffSnapTest, TakenOnTheArmAtFirstTouchItSnapsToThePatientsPlaceAndTheMachineComes) {
  const SnapCase& c = GetParam();
  Open(c.gameplay, c.patient);
  const int slot = CuffSlot(c.gameplay);
  BringIn(slot);
  play.Carry(Cuff(), Arm());
  EXPECT_EQ(Cuff().parent(), &Arm()) << "taken while still held";
  EXPECT_EQ(Cuff().tag, "Untagged");
  EXPECT_EQ(Cuff().child(0)->tag, "ClickToolTag") << "the placed cuff takes presses";
  EXPECT_FALSE(Cuff().GetComponent<mv::BoxCollider2D>()->enabled());
  EXPECT_FALSE(Hint(slot).activeSelf()) << "hint 2 with slot 2, hint 3 with slot 3";
  play.Release();
  play.Wait(0.55);
  EXPECT_TRUE(Near(Cuff().transform.localPosition(), c.at));
  EXPECT_TRUE(Near(Machine().transform.localPosition(), {0, 0, 0}));
  EXPECT_TRUE(Cuff().child(0)->activeSelf()) << "the release after the drop swaps no pictures";
}

INSTANTIATE_TEST_SUITE_P(Patients, BPCuffSnapTest,
                         ::testing::Values(SnapCase{"Patient1", 1, 2, {151, 80, 0}},
                                           SnapCase{"Patient2", 2, 3, {142, 162, 0}},
                                           SnapCase{"Patient3", 3, 4, {147, 54, 0}},
                                           SnapCase{"Patient4", 4, 5, {147, 54, 0}},
                                           SnapCase{"Patient5Angina", 5, 1, {147, 54, 0}}),
                         [](const ::testing::TestParamInfo<SnapCase>& p) { return p.param.name; });

TEST_F(BPCuffTest, AfterTheReadingTheCuffGoesBackAndTheThermometerSlotComesNext) {
  PlaceCuff(3);
  const double read = TakeReading();
  EXPECT_EQ(play.Plays("bp_max"), 1u);
  play.WaitTill(read + 0.45);
  EXPECT_EQ(Cuff().parent(), &Arm()) << "the cuff waits 0.5 s";
  play.WaitTill(read + 0.55);
  EXPECT_EQ(Cuff().parent(), &Slot(2));
  EXPECT_EQ(play.Find("FinishParticles").parent(), &Arm());
  EXPECT_TRUE(Near(Machine().transform.localPosition(), {300, 0, 0})) << "the machine left";
  play.WaitTill(read + 0.78);
  EXPECT_EQ(Tool(3).tag, "Untagged");
  play.WaitTill(read + 0.85);
  EXPECT_EQ(Tool(3).tag, "MoveToolTag");
  EXPECT_TRUE(Near(Cuff().transform.localPosition(), Cuff().GetComponent<SP_BP>()->returnPosition));
  EXPECT_FALSE(Cuff().child(0)->activeSelf());
  EXPECT_EQ(play.Plays("popup_down"), 0u) << "no report outside gameplay 1";
  play.Wait(6.5);
  EXPECT_EQ(play.Plays("popup_down"), 0u);
}

TEST_F(BPCuffTest, InTheAnginaGameplayTheReportStaysFiveSecondsBeforeTheCapsuleComes) {
  PlaceCuff(1);
  const double read = TakeReading();
  // BPBack: 0.5 s, the move back, 0.3 s; then EnablePopup waits 0.5 s.
  const double popup = read + 0.5 + 0.3 + 0.5;
  play.WaitTill(popup - 0.05);
  EXPECT_EQ(play.Plays("popup_down"), 0u);
  EXPECT_EQ(Report().transform.localScale().x, 0.f);
  EXPECT_EQ(Tool(4).tag, "Untagged") << "no EnableTool(3) or (4) straight after the cuff";
  play.WaitTill(popup + 0.5);
  EXPECT_EQ(play.Plays("popup_down"), 1u);
  EXPECT_NEAR(Report().transform.localScale().x, 1.f, 1e-3f) << "the report scaled in";
  play.WaitTill(popup + 4.95);
  EXPECT_NEAR(Report().transform.localScale().x, 1.f, 1e-3f) << "it stays 5 s";
  play.WaitTill(popup + 5.35);
  EXPECT_LT(Report().transform.localScale().x, 0.9f) << "scaling out";
  EXPECT_EQ(Tool(4).tag, "Untagged");
  play.WaitTill(popup + 5.55);
  EXPECT_EQ(Tool(4).tag, "MoveToolTag") << "the capsule, 0.5 s after the report starts out";
  EXPECT_EQ(Tool(3).tag, "Untagged");
  play.Wait(1.0);
  EXPECT_NEAR(Report().transform.localScale().x, 0.f, 1e-3f);
  EXPECT_NEAR(Cuff().transform.localPosition().x, 500.f, 0.5f) << "the used cuff slid out";
}

}  // namespace
}  // namespace medivane
