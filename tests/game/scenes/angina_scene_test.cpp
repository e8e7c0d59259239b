// The real angina screen of gameplay 1, loaded headless: the nurse tells her
// story, then the six tools are played through the real pointer only (the
// mask and the stethoscope held on the body until the check bar has filled,
// the thermometer under the arm, the cuff on the arm with the machine's bulb
// squeezed at a calm pace, the capsule swallowed at the mouth, the catheter
// pushed in and the balloon pumped open), the well-done popup's done button
// opens gameplay 2 and the gift leads back to the patient selection.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/pointer_driver.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "game/angina/ang_rod.h"
#include "game/scenes/scene_registry.h"
#include "game/scenes/scenes.h"
#include "game/services/house_ad_network.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/tools/sp_bar.h"
#include "game/tools/sp_bpmachine.h"
#include "game/tools/tool_tags.h"
#include "support/game_fixture.h"
#include "ward_walk.h"

namespace medivane {
namespace {

struct WalkCase {
  const char* name;
  int patient;
  bool unlockedBefore;  // gameplay 2 already open
  friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
};

constexpr int kTools = 6;

class AnginaSceneTest : public wardtest::WardWalkTest, public ::testing::WithParamInterface<WalkCase> {
 protected:
  void SetUp() override {
    WardWalkTest::SetUp();
    MyUtils::SetBool(MyConstants::KEY_IS_APP_LAUNCHED_FIRST_TIME, true);
    MyUtils::SetBool(MyConstants::SET_CONSENT, true);
    RegisterGameScenes(engine());
  }

  void Load(int patient) {
    Constans::GP_NO = 1;
    Constans::CHAR_NO = patient;
    engine().LoadSceneNow("Angina_Char" + std::to_string(patient));
    engine().Step();
    TakeTools(kTools);
  }

  // Taps the close button of the interstitial on screen; false when none shows.
  bool CloseInterstitial() {
    for (HouseAdNetwork* net : mv::FindObjectsOfType<HouseAdNetwork>())
      if (net->interstitialShowing()) {
        finger.Tap(*net->interstitialClose);
        return !net->interstitialShowing();
      }
    return false;
  }

  static bool Shown(mv::GameObject& g) { return g.activeInHierarchy() && g.transform.lossyScale().x > 0.5f; }

};

TEST_P(AnginaSceneTest, TheSixToolsThroughThePointerOpenGameplayTwo) {
  const WalkCase& c = GetParam();
  MyUtils::SetBool(MyConstants::LEVEL_2_UNLOCK, c.unlockedBefore);
  Load(c.patient);
  ASSERT_EQ(scene().name(), "Angina_Char" + std::to_string(c.patient));
  for (int i = 0; i < kTools; ++i) ASSERT_EQ(Tool(i).tag, tags::kUntagged) << "no tool before the story ends";
  const std::string n = std::to_string(c.patient);
  EXPECT_EQ(Find("Canvas/Patient" + n + "/Body").GetComponent<mv::Image>()->sprite, "patients/body_" + n);
  // The gameplay-1 order lies in the tray.
  const char* order[kTools] = {"OxygenMask", "Stethoscope", "Thermometer", "BPCuff", "Capsule", "BalloonRod"};
  for (int i = 0; i < kTools; ++i) EXPECT_EQ(Tool(i).name, order[i]) << "slot " << i;
  // What waits for its moment is out of sight.
  for (const char* away : {"Canvas/CheckBarHolder/CheckBar", "Canvas/ECGHolder/ECGMonitor",
                           "Canvas/BPMachineHolder/BPMachine", "Canvas/Timer", "Canvas/Pump"})
    EXPECT_TRUE(OffCanvas(Find(away))) << away << " shows before its moment";
  for (const char* small : {"Canvas/PressureReport", "Canvas/CapsuleReport", "Canvas/ArteryCloseup"})
    EXPECT_FALSE(Shown(Find(small))) << small << " shows before its moment";
  EXPECT_FALSE(Find("Canvas/OkButton").GetComponent<mv::Image>()->enabled());
  EXPECT_FALSE(Find("Canvas/WellDone").activeSelf());
  EXPECT_FALSE(Find("Canvas/Reward").activeSelf());
  EXPECT_TRUE(InPlayArea(Find("Canvas/Patient" + n + "/Face")));

  // The story ends by bringing the oxygen mask.
  ASSERT_TRUE(ToolIn(0, 15)) << "the nurse's story never brought the first tool";
  EXPECT_EQ(Tool(1).tag, tags::kUntagged);

  // 0: the mask, held on the face until the check bar is full.
  mv::GameObject& face = Find("Canvas/PatientTargets/OxygenCollider");
  CarryOnto(0, face);
  ASSERT_TRUE(WaitUntil([&] { return Tool(0).parent() == &face; }, 4.0)) << "the mask never went on";
  finger.Release();
  ASSERT_TRUE(ToolIn(1, 6)) << "the stethoscope never came";

  // 1: the stethoscope on the chest; the ECG monitor draws.
  mv::GameObject& chest = Find("Canvas/PatientTargets/StethCollider");
  ASSERT_TRUE(HoldOn(1, chest, 3.5)) << "the stethoscope was never fixed on the chest";
  engine().RunFor(1.5);
  EXPECT_TRUE(InPlayArea(Find("Canvas/ECGHolder/ECGMonitor")));
  ASSERT_TRUE(ToolIn(2, 8)) << "the thermometer never came second to last of the checks";

  // 2: the thermometer under the arm; the display counts up.
  mv::GameObject& armpit = Find("Canvas/PatientTargets/ThermCollider");
  ASSERT_TRUE(HoldOn(2, armpit, 1.0)) << "the thermometer was not taken";
  engine().RunFor(1.5);
  EXPECT_FALSE(Find("Canvas/ThermDisplay/ThermText").GetComponent<mv::Text>()->text.empty());
  ASSERT_TRUE(ToolIn(3, 14)) << "the cuff never came";

  // 3: the cuff on the arm, six calm squeezes, then the report card.
  mv::GameObject& arm = Find("Canvas/PatientTargets/BPCollider");
  mv::GameObject& machine = Find("Canvas/BPMachineHolder/BPMachine");
  mv::GameObject& bulb = Find("Canvas/BPMachineHolder/BPMachine/Bulb");
  ASSERT_TRUE(HoldOn(3, arm, 1.0)) << "the cuff was not taken by the arm";
  engine().RunFor(0.6);
  ASSERT_LT(machine.transform.localPosition().Distance(SP_BPMachine::kShownAt), 0.05f) << "the machine is in";
  EXPECT_TRUE(InPlayArea(bulb));
  for (int squeeze = 0; squeeze <= SP_BPMachine::kSqueezes; ++squeeze) {
    finger.Tap(bulb);
    engine().RunFor(0.5);
  }
  EXPECT_EQ(bulb.tag, tags::kUntagged) << "the reading is taken";
  mv::GameObject& pressureReport = Find("Canvas/PressureReport");
  ASSERT_TRUE(WaitUntil([&] { return Shown(pressureReport); }, 4)) << "the pressure report never showed";
  EXPECT_TRUE(InPlayArea(pressureReport));
  ASSERT_TRUE(ToolIn(4, 10)) << "the capsule never came";
  EXPECT_FALSE(Shown(pressureReport));

  // 4: the capsule let go on the chest goes back; on the mouth it is swallowed.
  CarryOnto(4, chest);
  finger.Release();
  engine().RunFor(0.8);
  EXPECT_EQ(Tool(4).parent(), &Slot(4)) << "a capsule let go off the mouth goes back";
  EXPECT_EQ(Tool(4).tag, tags::kMoveTool);
  mv::GameObject& mouth = Find("Canvas/PatientTargets/CapsuleCollider");
  EXPECT_TRUE(InPlayArea(mouth));
  ASSERT_TRUE(HoldOn(4, mouth, 1.0)) << "the mouth did not take the capsule";
  mv::GameObject& timer = Find("Canvas/Timer");
  engine().RunFor(1.5);
  EXPECT_TRUE(InPlayArea(timer)) << "the timer stands in view while its hand turns";
  mv::GameObject& capsuleReport = Find("Canvas/CapsuleReport");
  ASSERT_TRUE(WaitUntil([&] { return Shown(capsuleReport); }, 12)) << "the capsule report never showed";
  EXPECT_TRUE(InPlayArea(capsuleReport));
  EXPECT_TRUE(OffCanvas(timer)) << "the timer has left";
  ASSERT_TRUE(ToolIn(5, 8)) << "the balloon rod never came";
  EXPECT_TRUE(OffCanvas(Slot(4))) << "the emptied capsule slot slid out";

  // 5: the catheter in at the arm; the close-up, then the pump.
  mv::GameObject& entry = Find("Canvas/PatientTargets/RodCollider");
  ASSERT_TRUE(HoldOn(5, entry, 1.5)) << "the artery did not take the catheter";
  mv::GameObject& closeup = Find("Canvas/ArteryCloseup");
  mv::GameObject& pump = Find("Canvas/Pump");
  mv::GameObject& pumpButton = Find("Canvas/Pump/PumpButton");
  engine().RunFor(4.2);
  EXPECT_TRUE(Shown(closeup));
  EXPECT_TRUE(InPlayArea(pump)) << "the pump has come in";
  mv::GameObject& ok = Find("Canvas/OkButton");
  auto* okImage = ok.GetComponent<mv::Image>();
  int presses = 0;
  while (pumpButton.GetComponent<mv::Button>()->interactable && presses < 30) {
    finger.Tap(pumpButton);
    ++presses;
    engine().RunFor(0.4);
  }
  ASSERT_FALSE(pumpButton.GetComponent<mv::Button>()->interactable) << "the stent never opened";
  EXPECT_GT(presses, 2) << "opening the stent takes a few pumps";
  ASSERT_TRUE(WaitUntil([&] { return okImage->enabled(); }, 1.5)) << "OK never showed";
  EXPECT_TRUE(InPlayArea(ok));
  finger.Tap(ok);
  EXPECT_FALSE(okImage->enabled());

  // The blood flows, the close-up leaves and the well-done popup opens.
  mv::GameObject& blood = Find("Canvas/ArteryCloseup/Artery/BloodFlow");
  ASSERT_TRUE(WaitUntil([&] { return blood.GetComponent<mv::ParticleEffect>()->isPlaying(); }, 2.5));
  mv::GameObject& wellDone = Find("Canvas/WellDone");
  ASSERT_TRUE(WaitUntil([&] { return wellDone.activeSelf(); }, 7)) << "the well-done popup never opened";
  EXPECT_TRUE(OffCanvas(closeup)) << "the close-up has flown away";
  engine().RunFor(2.5);
  CloseInterstitial();  // the ad after the gameplay, if one showed
  mv::GameObject& done = Find("Canvas/WellDone/Done");
  ASSERT_TRUE(done.activeInHierarchy());
  EXPECT_TRUE(InPlayArea(done));
  finger.Tap(done);
  EXPECT_EQ(MyUtils::GetInt(MyConstants::LEVEL_2_UNLOCK), 1) << "gameplay 2 is open, stored as 1";

  mv::GameObject& reward = Find("Canvas/Reward");
  if (!c.unlockedBefore) {
    // First completion: the gift, whose tap leads to the patient selection.
    EXPECT_TRUE(reward.activeSelf());
    engine().RunFor(1.5);
    EXPECT_EQ(scene().name(), "Angina_Char" + n) << "the done button itself does not leave";
    finger.Tap(Find("Canvas/Reward/Gift"));
  } else {
    EXPECT_FALSE(reward.activeSelf()) << "no second gift";
  }
  ASSERT_TRUE(WaitUntil([&] { return engine().activeScene().name() == ANG_rod::kNextScene; }, 6))
      << "still in " << engine().activeScene().name();
}

INSTANTIATE_TEST_SUITE_P(Patients, AnginaSceneTest,
                         ::testing::Values(WalkCase{"Patient1First", 1, false}, WalkCase{"Patient4First", 4, false},
                                           WalkCase{"Patient1Later", 1, true}),
                         [](const ::testing::TestParamInfo<WalkCase>& p) { return p.param.name; });

// A patient number the game does not have is told and drawn as patient 1,
// and the treatment still starts.
TEST_F(AnginaSceneTest, AnUnknownPatientIsLoggedAndDrawnAsPatientOne) {
  engine().RegisterScene("OddPatient", [](mv::Scene& s) { scenes::BuildAngina(s, 0); });
  Constans::GP_NO = 1;
  mv::Log::Clear();
  engine().LoadSceneNow("OddPatient");
  engine().Step();
  EXPECT_TRUE(mv::Log::Contains("no patient 0", mv::LogLevel::Error));
  EXPECT_EQ(Find("Canvas/Patient1/Body").GetComponent<mv::Image>()->sprite, "patients/body_1");
  TakeTools(kTools);
  EXPECT_TRUE(ToolIn(0, 15)) << "the story still brings the first tool";
}

}  // namespace
}  // namespace medivane
