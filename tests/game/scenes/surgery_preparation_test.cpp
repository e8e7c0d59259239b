// The real check-up scene before the surgery, loaded headless: the nurse
// tells her story, then the five tools are played through the real pointer
// only (the mask and the stethoscope held on the body until the check bar
// has filled, the cuff put on the arm and the machine's bulb squeezed at a
// calm pace, the thermometer under the arm, the sugar meter on the finger of
// the hand close-up), and the surgery scene follows.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/pointer_driver.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/image.h"
#include "game/scenes/scene_registry.h"
#include "game/scenes/scenes.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/tools/sp_bar.h"
#include "game/tools/sp_bpmachine.h"
#include "game/tools/sp_manager.h"
#include "game/tools/sp_sugar.h"
#include "game/tools/tool_tags.h"
#include "support/game_fixture.h"
#include "ward_walk.h"

namespace medivane {
namespace {

struct WalkCase {
  const char* name;
  int patient;
  int gameplay;
  friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
};

class SurgeryPreparationTest : public wardtest::WardWalkTest, public ::testing::WithParamInterface<WalkCase> {
 protected:
  void SetUp() override {
    WardWalkTest::SetUp();
    MyUtils::SetBool(MyConstants::KEY_IS_APP_LAUNCHED_FIRST_TIME, true);
    RegisterGameScenes(engine());
  }

  void Load(const WalkCase& c) {
    Constans::GP_NO = c.gameplay;
    Constans::CHAR_NO = c.patient;
    engine().LoadSceneNow("SurgeryPreperation_" + std::to_string(c.patient));
    engine().Step();
    TakeTools(5);
  }



};

TEST_P(SurgeryPreparationTest, TheFiveChecksThroughThePointerLeadToTheSurgery) {
  const WalkCase& c = GetParam();
  Load(c);
  ASSERT_EQ(scene().name(), "SurgeryPreperation_" + std::to_string(c.patient));
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Tool(i).tag, tags::kUntagged) << "no tool before the story ends";
  const std::string n = std::to_string(c.patient);
  EXPECT_EQ(Find("Canvas/Patient" + n + "/Body").GetComponent<mv::Image>()->sprite, "patients/body_" + n);
  EXPECT_EQ(Find("Canvas/SugarPopup").GetComponent<mv::Image>()->sprite, "prep/hand_closeup_" + n);
  // The check machines and the hand wait off the canvas until their checks.
  for (const char* away : {"Canvas/CheckBarHolder/CheckBar", "Canvas/ECGHolder/ECGMonitor",
                           "Canvas/BPMachineHolder/BPMachine", "Canvas/BPMachineHolder/BPMachine/Bulb",
                           "Canvas/SugarPopup"})
    EXPECT_TRUE(OffCanvas(Find(away))) << away << " shows before its check";
  EXPECT_TRUE(InPlayArea(Find("Canvas/Patient" + n + "/Face")));
  EXPECT_TRUE(InPlayArea(Find("Canvas/ThermDisplay")));

  // The story ends by bringing the oxygen mask.
  ASSERT_TRUE(ToolIn(0, 15)) << "the nurse's story never brought the first tool";
  EXPECT_FALSE(Find("Canvas/NurseStory/Dim").GetComponent<mv::Image>()->enabled()) << "the story's veil is gone";
  EXPECT_EQ(Tool(1).tag, tags::kUntagged);

  // 0: the mask, held on the face until the check bar is full.
  mv::GameObject& face = Find("Canvas/PatientTargets/OxygenCollider");
  mv::GameObject& bar = Find("Canvas/CheckBarHolder/CheckBar");
  CarryOnto(0, face);
  engine().RunFor(1.0);
  EXPECT_TRUE(bar.transform.localPosition().Distance(SP_Bar::kShownAt) < 0.05f) << "the bar comes in while held";
  EXPECT_TRUE(InPlayArea(bar));
  ASSERT_TRUE(WaitUntil([&] { return Tool(0).parent() == &face; }, 3.0)) << "the mask never went on";
  finger.Release();
  ASSERT_TRUE(ToolIn(1, 6)) << "the stethoscope never came";
  EXPECT_EQ(Tool(0).parent(), &Slot(0)) << "the mask is back in its slot";

  // 1: the stethoscope on the chest; the ECG monitor draws, then leaves.
  mv::GameObject& chest = Find("Canvas/PatientTargets/StethCollider");
  ASSERT_TRUE(HoldOn(1, chest, 3.5)) << "the stethoscope was never fixed on the chest";
  mv::GameObject& monitor = Find("Canvas/ECGHolder/ECGMonitor");
  engine().RunFor(1.5);
  EXPECT_LT(monitor.transform.localPosition().Distance({0, 0, 0}), 0.05f) << "the monitor is in";
  EXPECT_TRUE(InPlayArea(monitor));
  EXPECT_TRUE(OffCanvas(bar)) << "the bar has made room for the monitor";
  ASSERT_TRUE(ToolIn(2, 6)) << "the cuff never came";

  // 2: the cuff on the arm, then six calm squeezes of the bulb.
  mv::GameObject& arm = Find("Canvas/PatientTargets/BPCollider");
  mv::GameObject& machine = Find("Canvas/BPMachineHolder/BPMachine");
  mv::GameObject& bulb = Find("Canvas/BPMachineHolder/BPMachine/Bulb");
  ASSERT_TRUE(HoldOn(2, arm, 1.0)) << "the cuff was not taken by the arm";
  engine().RunFor(0.6);
  ASSERT_LT(machine.transform.localPosition().Distance(SP_BPMachine::kShownAt), 0.05f) << "the machine is in";
  EXPECT_TRUE(InPlayArea(machine));
  EXPECT_TRUE(InPlayArea(bulb));
  const float arrowAtRest = machine.child(0)->transform.localRotation();
  for (int squeeze = 0; squeeze <= SP_BPMachine::kSqueezes; ++squeeze) {
    finger.Tap(bulb);
    engine().RunFor(0.5);
    if (squeeze == 0) {
      EXPECT_NE(machine.child(0)->transform.localRotation(), arrowAtRest) << "the dial moves";
    }
  }
  EXPECT_EQ(bulb.tag, tags::kUntagged) << "the reading is taken";
  ASSERT_TRUE(ToolIn(3, 4)) << "the thermometer never came";

  // 3: the thermometer under the arm; the display counts up.
  mv::GameObject& armpit = Find("Canvas/PatientTargets/ThermCollider");
  ASSERT_TRUE(HoldOn(3, armpit, 1.0)) << "the thermometer was not taken";
  engine().RunFor(1.5);
  mv::Text* reading = Find("Canvas/ThermDisplay/ThermText").GetComponent<mv::Text>();
  EXPECT_FALSE(reading->text.empty()) << "the temperature counts on the display";
  ASSERT_TRUE(ToolIn(4, 14)) << "the sugar meter never came";  // the count runs some ten seconds

  // 4: the sugar meter: picked up, the hand comes in; onto the fingertip.
  mv::GameObject& popup = Find("Canvas/SugarPopup");
  mv::GameObject& fingertip = Find("Canvas/SugarPopup/sugarCollider");
  const mv::Vec2 from = mv::PointerDriver::CentreOf(Tool(4));
  finger.Press(from);
  finger.MoveTo(from + mv::Vec2{-80, 60}, 10);
  engine().RunFor(0.6);
  ASSERT_LT(popup.transform.localPosition().Distance({0, 0, 0}), 0.5f) << "the hand close-up is in";
  EXPECT_TRUE(InPlayArea(popup));
  mv::GameObject& meter = Tool(4);
  finger.MoveTo(mv::PointerDriver::CentreOf(fingertip), 20);
  ASSERT_TRUE(WaitUntil([&] { return meter.parent() == &fingertip; }, 1.0)) << "the meter never touched the finger";
  finger.Release();

  // The last reading ends the check-up: the surgery follows.
  ASSERT_TRUE(WaitUntil([&] { return engine().activeScene().name() == SP_Manager::kSurgeryScene; }, 25))
      << "still in " << engine().activeScene().name();
  engine().RunFor(0.5);
  ASSERT_NE(scene().Find("Title"), nullptr);
  EXPECT_TRUE(InPlayArea(*scene().Find("Title")));
  ASSERT_NE(scene().Find("Patient" + n), nullptr) << "the checked patient is shown";
  EXPECT_EQ(scene().Find("Patient" + n)->Find("Body")->GetComponent<mv::Image>()->sprite, "patients/body_" + n);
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

class HomeOfScene : public mvtest::GameTest, public ::testing::WithParamInterface<HomeCase> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MyUtils::SetBool(MyConstants::KEY_IS_APP_LAUNCHED_FIRST_TIME, true);
    RegisterGameScenes(engine());
  }
  mv::PointerDriver finger;
};

// The gear opens the fan; its home button leads out of the play.
TEST_P(HomeOfScene, TheSettingsHomeButtonLeadsToItsScene) {
  const HomeCase& c = GetParam();
  Constans::GP_NO = 2;
  engine().LoadSceneNow(c.scene);
  engine().RunFor(2.2);  // the fade-in lets go of the pointer
  mv::GameObject* fan = scene().Find("SettingsControl")->Find("Fan");
  ASSERT_NE(fan, nullptr);
  finger.Tap(*fan->Find("Gear"));
  engine().RunFor(0.6);
  finger.Tap(*fan->Find("Home"));
  const double end = mv::Time::time() + 6;
  while (scene().name() == c.scene && mv::Time::time() < end) engine().Step();
  EXPECT_EQ(scene().name(), c.home);
}

INSTANTIATE_TEST_SUITE_P(Scenes, HomeOfScene,
                         ::testing::Values(HomeCase{"CheckUp", "SurgeryPreperation_3", "CharacterSelection"},
                                           HomeCase{"SurgeryStandIn", "5_HeartTransplant", "MainMenu"}),
                         [](const ::testing::TestParamInfo<HomeCase>& p) { return p.param.name; });

// A patient number the game does not have is told and drawn as patient 1,
// and the check-up still starts.
TEST_F(SurgeryPreparationTest, AnUnknownPatientIsLoggedAndDrawnAsPatientOne) {
  engine().RegisterScene("OddPatient", [](mv::Scene& s) { scenes::BuildSurgeryPreparation(s, 9); });
  Constans::GP_NO = 2;
  mv::Log::Clear();
  engine().LoadSceneNow("OddPatient");
  engine().Step();
  EXPECT_TRUE(mv::Log::Contains("no patient 9", mv::LogLevel::Error));
  EXPECT_EQ(Find("Canvas/Patient1/Body").GetComponent<mv::Image>()->sprite, "patients/body_1");
  EXPECT_EQ(Find("Canvas/SugarPopup").GetComponent<mv::Image>()->sprite, "prep/hand_closeup_1");
  TakeTools(5);
  EXPECT_TRUE(ToolIn(0, 15)) << "the story still brings the first tool";
}

}  // namespace
}  // namespace medivane
