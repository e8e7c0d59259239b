// The pressure cuff through the real pointer: taken on the arm at first
// touch, snapped to the patient's place, the machine comes in; once the
// reading is taken the cuff goes back and, by gameplay, the thermometer
// comes next or the report popup shows for 5 s before the capsule.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/physics/box_collider_2d.h"
#include "sp_prep_test_support.h"

namespace medivane::preptest {
namespace {

class BPCuffTest : public PrepToolTest {
 protected:
  mv::GameObject& Cuff() { return built.cuff->gameObject(); }
  int CuffSlot() const { return Constans::GP_NO == 1 ? 3 : 2; }
  // The cuff brought in and dropped on the arm; the machine has come in.
  void PlaceCuff() {
    LoadWithToolIn(CuffSlot());
    finger.Drag(Cuff(), *built.arm, 20);
    Wait(0.6);
  }
  // Six calm squeezes: five turn the arrow, the sixth reads. Returns the
  // game time of the reading.
  double TakeReading() {
    for (int i = 0; i < SP_BPMachine::kSqueezes; ++i) {
      finger.Tap(*built.bulb);
      Wait(0.5);
    }
    finger.Press(mv::PointerDriver::CentreOf(*built.bulb));
    const double read = mv::Time::time();  // the frame that took the press
    finger.Release();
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
  Constans::CHAR_NO = c.patient;
  Constans::GP_NO = c.gameplay;
  LoadWithToolIn(CuffSlot());
  const int hint = CuffSlot();  // hint 2 with slot 2, hint 3 with slot 3
  finger.Press(mv::PointerDriver::CentreOf(Cuff()));
  finger.MoveTo(mv::PointerDriver::CentreOf(*built.arm), 20);
  EXPECT_EQ(Cuff().parent(), built.arm) << "taken while still held";
  EXPECT_EQ(Cuff().tag, tags::kUntagged);
  EXPECT_EQ(Cuff().child(0)->tag, tags::kClickTool) << "the placed cuff takes presses";
  EXPECT_FALSE(Cuff().GetComponent<mv::BoxCollider2D>()->enabled());
  EXPECT_FALSE(HintObject(hint).activeSelf());
  finger.Release();
  Wait(0.55);
  EXPECT_TRUE(Near(Cuff().transform.localPosition(), c.at));
  EXPECT_TRUE(Near(built.machine->transform().localPosition(), SP_BPMachine::kShownAt));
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
  Constans::GP_NO = 3;
  PlaceCuff();
  const double read = TakeReading();
  EXPECT_EQ(PlaysOf("bp_max"), 1u);
  WaitTill(read + 0.45);
  EXPECT_EQ(Cuff().parent(), built.arm) << "the cuff waits 0.5 s";
  WaitTill(read + 0.55);
  EXPECT_EQ(Cuff().parent(), &Slot(2));
  EXPECT_EQ(built.manager.finishParticles->gameObject().parent(), built.arm);
  EXPECT_TRUE(Near(built.machine->transform().localPosition(), SP_BPMachine::kHiddenAt)) << "the machine left";
  WaitTill(read + 0.78);
  EXPECT_EQ(SlotTool(3).tag, tags::kUntagged);
  WaitTill(read + 0.85);
  EXPECT_EQ(SlotTool(3).tag, tags::kMoveTool);
  EXPECT_TRUE(Near(Cuff().transform.localPosition(), built.cuff->returnPosition));
  EXPECT_FALSE(Cuff().child(0)->activeSelf());
  EXPECT_EQ(PlaysOf("popup_down"), 0u) << "no report outside gameplay 1";
  Wait(6.5);
  EXPECT_EQ(built.report->transform.localScale().x, 0.f);
}

TEST_F(BPCuffTest, InTheAnginaGameplayTheReportStaysFiveSecondsBeforeTheCapsuleComes) {
  Constans::GP_NO = 1;
  PlaceCuff();
  const double read = TakeReading();
  // BPBack: 0.5 s, the move back, 0.3 s; then EnablePopup waits 0.5 s.
  const double popup = read + 0.5 + 0.3 + 0.5;
  WaitTill(popup - 0.05);
  EXPECT_EQ(PlaysOf("popup_down"), 0u);
  EXPECT_EQ(built.report->transform.localScale().x, 0.f);
  EXPECT_EQ(SlotTool(4).tag, tags::kUntagged) << "no EnableTool(3) or (4) straight after the cuff";
  WaitTill(popup + 0.5);
  EXPECT_EQ(PlaysOf("popup_down"), 1u);
  EXPECT_NEAR(built.report->transform.localScale().x, 1.f, 1e-3f) << "the report scaled in";
  WaitTill(popup + 4.95);
  EXPECT_NEAR(built.report->transform.localScale().x, 1.f, 1e-3f) << "it stays 5 s";
  WaitTill(popup + 5.35);
  EXPECT_LT(built.report->transform.localScale().x, 0.9f) << "scaling out";
  EXPECT_EQ(SlotTool(4).tag, tags::kUntagged);
  WaitTill(popup + 5.55);
  EXPECT_EQ(SlotTool(4).tag, tags::kMoveTool) << "the capsule, 0.5 s after the report starts out";
  EXPECT_EQ(SlotTool(3).tag, tags::kUntagged);
  Wait(1.0);
  EXPECT_NEAR(built.report->transform.localScale().x, 0.f, 1e-3f);
  EXPECT_NEAR(Cuff().transform.localPosition().x, SP_Manager::kSlideOutX, 0.5f) << "the used cuff slid out";
}

}  // namespace
}  // namespace medivane::preptest
