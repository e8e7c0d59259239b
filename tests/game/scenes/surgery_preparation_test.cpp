// The real check-up scene before the surgery, loaded headless: the nurse
// tells her story, then the five tools are played through the real pointer
// only (the mask and the stethoscope held on the body until the check bar
// has filled, the cuff put on the arm and the machine's bulb squeezed at a
// calm pace, the thermometer under the arm, the sugar meter on the finger of
// the hand close-up), and the surgery scene follows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/image.h"
#include "game/scenes/scenes.h"
#include "support/ward_fixture.h"

namespace medivane {
namespace {

using mvtest::Near;

struct WalkCase {
  const char* name;
  int patient;
  int gameplay;
  friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
};

class SurgeryPreparationTest : public mvtest::WardTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(SurgeryPreparationTest, TheFiveChecksThroughThePointerLeadToTheSurgery) {
  const WalkCase& c = GetParam();
  Open(c.gameplay, c.patient);
  ASSERT_EQ(play.SceneName(), "SurgeryPreperation_" + std::to_string(c.patient));
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Tool(i).tag, "Untagged") << "no tool before the story ends";
  const std::string n = std::to_string(c.patient);
  EXPECT_EQ(play.Get<mv::Image>("Canvas/Patient" + n + "/Body").sprite, "patients/body_" + n);
  EXPECT_EQ(play.Get<mv::Image>("Canvas/SugarPopup").sprite, "prep/hand_closeup_" + n);
  // The check machines and the hand wait off the canvas until their checks.
  for (const char* away : {"Canvas/CheckBarHolder/CheckBar", "Canvas/ECGHolder/ECGMonitor",
                           "Canvas/BPMachineHolder/BPMachine", "Canvas/BPMachineHolder/BPMachine/Bulb",
                           "Canvas/SugarPopup"})
    EXPECT_TRUE(play.OffCanvas(play.Find(away))) << away << " shows before its check";
  EXPECT_TRUE(InPlayArea(play.Find("Canvas/Patient" + n + "/Face")));
  EXPECT_TRUE(InPlayArea(play.Find("Canvas/ThermDisplay")));

  // The story ends by bringing the oxygen mask.
  ASSERT_TRUE(ToolIn(0, 15)) << "the nurse's story never brought the first tool";
  EXPECT_FALSE(play.Get<mv::Image>("Canvas/NurseStory/Dim").enabled()) << "the story's veil is gone";
  EXPECT_EQ(Tool(1).tag, "Untagged");

  // 0: the mask, held on the face until the check bar is full.
  mv::GameObject& face = play.Find("Canvas/PatientTargets/OxygenCollider");
  mv::GameObject& bar = play.Find("Canvas/CheckBarHolder/CheckBar");
  play.Carry(Tool(0), face);
  play.Wait(1.0);
  EXPECT_TRUE(Near(bar.transform.localPosition(), {76, 510, 0}, 0.05f)) << "the bar comes in while held";
  EXPECT_TRUE(InPlayArea(bar));
  ASSERT_TRUE(play.WaitUntil([&] { return Tool(0).parent() == &face; }, 3.0, "the mask put on"));
  play.Release();
  ASSERT_TRUE(ToolIn(1, 6)) << "the stethoscope never came";
  EXPECT_EQ(Tool(0).parent(), &Slot(0)) << "the mask is back in its slot";

  // 1: the stethoscope on the chest; the ECG monitor draws, then leaves.
  mv::GameObject& chest = play.Find("Canvas/PatientTargets/StethCollider");
  ASSERT_TRUE(HoldOn(1, chest, 3.5)) << "the stethoscope was never fixed on the chest";
  mv::GameObject& monitor = play.Find("Canvas/ECGHolder/ECGMonitor");
  play.Wait(1.5);
  EXPECT_TRUE(Near(monitor.transform.localPosition(), {0, 0, 0}, 0.05f)) << "the monitor is in";
  EXPECT_TRUE(InPlayArea(monitor));
  EXPECT_TRUE(play.OffCanvas(bar)) << "the bar has made room for the monitor";
  ASSERT_TRUE(ToolIn(2, 6)) << "the cuff never came";

  // 2: the cuff on the arm, then six calm squeezes of the bulb.
  mv::GameObject& arm = play.Find("Canvas/PatientTargets/BPCollider");
  mv::GameObject& machine = play.Find("Canvas/BPMachineHolder/BPMachine");
  mv::GameObject& bulb = play.Find("Canvas/BPMachineHolder/BPMachine/Bulb");
  ASSERT_TRUE(HoldOn(2, arm, 1.0)) << "the cuff was not taken by the arm";
  play.Wait(0.6);
  ASSERT_TRUE(Near(machine.transform.localPosition(), {0, 0, 0}, 0.05f)) << "the machine is in";
  EXPECT_TRUE(InPlayArea(machine));
  EXPECT_TRUE(InPlayArea(bulb));
  const float arrowAtRest = machine.child(0)->transform.localRotation();
  for (int squeeze = 0; squeeze < 6; ++squeeze) {
    play.Tap(bulb);
    play.Wait(0.5);
    if (squeeze == 0) {
      EXPECT_NE(machine.child(0)->transform.localRotation(), arrowAtRest) << "the dial moves";
    }
  }
  EXPECT_EQ(bulb.tag, "Untagged") << "the reading is taken";
  ASSERT_TRUE(ToolIn(3, 4)) << "the thermometer never came";

  // 3: the thermometer under the arm; the display counts up.
  mv::GameObject& armpit = play.Find("Canvas/PatientTargets/ThermCollider");
  ASSERT_TRUE(HoldOn(3, armpit, 1.0)) << "the thermometer was not taken";
  play.Wait(1.5);
  EXPECT_FALSE(play.Get<mv::Text>("Canvas/ThermDisplay/ThermText").text.empty()) << "the temperature counts on the display";
  ASSERT_TRUE(ToolIn(4, 14)) << "the sugar meter never came";  // the count runs some ten seconds

  // 4: the sugar meter: picked up, the hand comes in; onto the fingertip.
  mv::GameObject& popup = play.Find("Canvas/SugarPopup");
  mv::GameObject& fingertip = play.Find("Canvas/SugarPopup/sugarCollider");
  const mv::Vec2 from = play.PointOf(Tool(4));
  play.Press(from);
  play.MoveTo(from + mv::Vec2{-80, 60}, 10);
  play.Wait(0.6);
  ASSERT_TRUE(Near(popup.transform.localPosition(), {0, 0, 0}, 0.5f)) << "the hand close-up is in";
  EXPECT_TRUE(InPlayArea(popup));
  mv::GameObject& meter = Tool(4);
  play.MoveTo(fingertip, 20);
  ASSERT_TRUE(play.WaitUntil([&] { return meter.parent() == &fingertip; }, 1.0, "the meter on the finger"));
  play.Release();

  // The last reading ends the check-up: the surgery follows.
  ASSERT_TRUE(play.WaitUntil([&] { return play.SceneName() == "5_HeartTransplant"; }, 25, "the surgery"));
  play.Wait(0.5);
  EXPECT_EQ(play.Get<mv::Image>("Canvas/Chest/CharacterBody").sprite, "surgery/body/" + n)
      << "the checked patient lies on the table";
}

INSTANTIATE_TEST_SUITE_P(Patients, SurgeryPreparationTest,
                         ::testing::Values(WalkCase{"Patient1Gameplay2", 1, 2}, WalkCase{"Patient2Gameplay3", 2, 3},
                                           WalkCase{"Patient1Gameplay4", 1, 4}, WalkCase{"Patient2Gameplay5", 2, 5}),
                         [](const ::testing::TestParamInfo<WalkCase>& p) { return p.param.name; });


struct HomeCase {
  const char* name;
  const char* scene;
  const char* home;
  friend void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.name; }
};

class HomeOfScene : public mvtest::WardTest, public ::testing::WithParamInterface<HomeCase> {};

// The gear opens the fan; its home button leads out of the play.
TEST_P(HomeOfScene, TheSettingsHomeButtonLeadsToItsScene) {
  const HomeCase& c = GetParam();
  Constans::GP_NO = 2;
  ASSERT_TRUE(play.Load(c.scene));
  play.Wait(2.2);  // the fade-in lets go of the pointer
  play.Tap("SettingsControl/Fan/Gear");
  play.Wait(0.6);
  play.Tap("SettingsControl/Fan/Home");
  EXPECT_TRUE(play.WaitUntil([&] { return play.SceneName() == c.home; }, 6, c.home));
}

INSTANTIATE_TEST_SUITE_P(Scenes, HomeOfScene,
                         ::testing::Values(HomeCase{"CheckUp", "SurgeryPreperation_3", "CharacterSelection"},
                                           HomeCase{"Surgery", "5_HeartTransplant", "CharacterSelection"}),
                         [](const ::testing::TestParamInfo<HomeCase>& p) { return p.param.name; });

// A patient number the game does not have is told and drawn as patient 1,
// and the check-up still starts.
TEST_F(SurgeryPreparationTest, AnUnknownPatientIsLoggedAndDrawnAsPatientOne) {
  engine().RegisterScene("OddPatient", [](mv::Scene& s) { scenes::BuildSurgeryPreparation(s, 9); });
  Constans::GP_NO = 2;
  mv::Log::Clear();
  ASSERT_TRUE(play.Load("OddPatient"));
  EXPECT_TRUE(mv::Log::Contains("no patient 9", mv::LogLevel::Error));
  EXPECT_EQ(play.Get<mv::Image>("Canvas/Patient1/Body").sprite, "patients/body_1");
  EXPECT_EQ(play.Get<mv::Image>("Canvas/SugarPopup").sprite, "prep/hand_closeup_1");
  EXPECT_TRUE(play.WaitUntil([&] { return play.Find("ToolTray/Slot0/OxygenMask").tag == "MoveToolTag"; }, 15,
                             "the first tool, brought by the story"));
}

}  // namespace
}  // namespace medivane
