// The real angina screen of gameplay 1, loaded headless: the nurse tells her
// story, then the six tools are played through the real pointer only (the
// mask and the stethoscope held on the body until the check bar has filled,
// the thermometer under the arm, the cuff on the arm with the machine's bulb
// squeezed at a calm pace, the capsule swallowed at the mouth, the catheter
// pushed in and the balloon pumped open), the well-done popup's done button
// opens gameplay 2 and the gift leads back to the patient selection.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "game/scenes/scenes.h"
#include "support/ward_fixture.h"

namespace medivane {
namespace {

struct WalkCase {
  const char* name;
  int patient;
  bool unlockedBefore;  // gameplay 2 already open
  friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
};

constexpr int kTools = 6;

class AnginaSceneTest : public mvtest::WardTest, public ::testing::WithParamInterface<WalkCase> {
 protected:
  static bool Shown(mv::GameObject& g) { return g.activeInHierarchy() && g.transform.lossyScale().x > 0.5f; }
};

TEST_P(AnginaSceneTest, TheSixToolsThroughThePointerOpenGameplayTwo) {
  const WalkCase& c = GetParam();
  engine().prefs().SetInt("level_1_unlock", c.unlockedBefore ? 1 : 0);  // gameplay 2's key
  Open(1, c.patient);
  ASSERT_EQ(play.SceneName(), "Angina_Char" + std::to_string(c.patient));
  for (int i = 0; i < kTools; ++i) ASSERT_EQ(Tool(i).tag, "Untagged") << "no tool before the story ends";
  const std::string n = std::to_string(c.patient);
  EXPECT_EQ(play.Get<mv::Image>("Canvas/Patient" + n + "/Body").sprite, "patients/body_" + n);
  // The gameplay-1 order lies in the tray.
  const char* order[kTools] = {"OxygenMask", "Stethoscope", "Thermometer", "BPCuff", "Capsule", "BalloonRod"};
  for (int i = 0; i < kTools; ++i) EXPECT_EQ(Tool(i).name, order[i]) << "slot " << i;
  // What waits for its moment is out of sight.
  for (const char* away : {"Canvas/CheckBarHolder/CheckBar", "Canvas/ECGHolder/ECGMonitor",
                           "Canvas/BPMachineHolder/BPMachine", "Canvas/Timer", "Canvas/Pump"})
    EXPECT_TRUE(play.OffCanvas(play.Find(away))) << away << " shows before its moment";
  for (const char* small : {"Canvas/PressureReport", "Canvas/CapsuleReport", "Canvas/ArteryCloseup"})
    EXPECT_FALSE(Shown(play.Find(small))) << small << " shows before its moment";
  EXPECT_FALSE(play.Get<mv::Image>("Canvas/OkButton").enabled());
  EXPECT_FALSE(play.Find("Canvas/WellDone").activeSelf());
  EXPECT_FALSE(play.Find("Canvas/Reward").activeSelf());
  EXPECT_TRUE(InPlayArea(play.Find("Canvas/Patient" + n + "/Face")));

  // The story ends by bringing the oxygen mask.
  ASSERT_TRUE(ToolIn(0, 15)) << "the nurse's story never brought the first tool";
  EXPECT_EQ(Tool(1).tag, "Untagged");

  // 0: the mask, held on the face until the check bar is full.
  mv::GameObject& face = play.Find("Canvas/PatientTargets/OxygenCollider");
  play.Carry(Tool(0), face);
  ASSERT_TRUE(play.WaitUntil([&] { return Tool(0).parent() == &face; }, 4.0, "the mask put on"));
  play.Release();
  ASSERT_TRUE(ToolIn(1, 6)) << "the stethoscope never came";

  // 1: the stethoscope on the chest; the ECG monitor draws.
  mv::GameObject& chest = play.Find("Canvas/PatientTargets/StethCollider");
  ASSERT_TRUE(HoldOn(1, chest, 3.5)) << "the stethoscope was never fixed on the chest";
  play.Wait(1.5);
  EXPECT_TRUE(InPlayArea(play.Find("Canvas/ECGHolder/ECGMonitor")));
  ASSERT_TRUE(ToolIn(2, 8)) << "the thermometer never came second to last of the checks";

  // 2: the thermometer under the arm; the display counts up.
  mv::GameObject& armpit = play.Find("Canvas/PatientTargets/ThermCollider");
  ASSERT_TRUE(HoldOn(2, armpit, 1.0)) << "the thermometer was not taken";
  play.Wait(1.5);
  EXPECT_FALSE(play.Get<mv::Text>("Canvas/ThermDisplay/ThermText").text.empty());
  ASSERT_TRUE(ToolIn(3, 14)) << "the cuff never came";

  // 3: the cuff on the arm, six calm squeezes, then the report card.
  mv::GameObject& arm = play.Find("Canvas/PatientTargets/BPCollider");
  mv::GameObject& machine = play.Find("Canvas/BPMachineHolder/BPMachine");
  mv::GameObject& bulb = play.Find("Canvas/BPMachineHolder/BPMachine/Bulb");
  ASSERT_TRUE(HoldOn(3, arm, 1.0)) << "the cuff was not taken by the arm";
  play.Wait(0.6);
  ASSERT_TRUE(mvtest::Near(machine.transform.localPosition(), {0, 0, 0}, 0.05f)) << "the machine is in";
  EXPECT_TRUE(InPlayArea(bulb));
  for (int squeeze = 0; squeeze < 6; ++squeeze) {
    play.Tap(bulb);
    play.Wait(0.5);
  }
  EXPECT_EQ(bulb.tag, "Untagged") << "the reading is taken";
  mv::GameObject& pressureReport = play.Find("Canvas/PressureReport");
  ASSERT_TRUE(play.WaitUntil([&] { return Shown(pressureReport); }, 4, "the pressure report"));
  EXPECT_TRUE(InPlayArea(pressureReport));
  ASSERT_TRUE(ToolIn(4, 10)) << "the capsule never came";
  EXPECT_FALSE(Shown(pressureReport));

  // 4: the capsule let go on the chest goes back; on the mouth it is swallowed.
  play.Carry(Tool(4), chest);
  play.Release();
  play.Wait(0.8);
  EXPECT_EQ(Tool(4).parent(), &Slot(4)) << "a capsule let go off the mouth goes back";
  EXPECT_EQ(Tool(4).tag, "MoveToolTag");
  mv::GameObject& mouth = play.Find("Canvas/PatientTargets/CapsuleCollider");
  EXPECT_TRUE(InPlayArea(mouth));
  ASSERT_TRUE(HoldOn(4, mouth, 1.0)) << "the mouth did not take the capsule";
  mv::GameObject& timer = play.Find("Canvas/Timer");
  play.Wait(1.5);
  EXPECT_TRUE(InPlayArea(timer)) << "the timer stands in view while its hand turns";
  mv::GameObject& capsuleReport = play.Find("Canvas/CapsuleReport");
  ASSERT_TRUE(play.WaitUntil([&] { return Shown(capsuleReport); }, 12, "the capsule report"));
  EXPECT_TRUE(InPlayArea(capsuleReport));
  EXPECT_TRUE(play.OffCanvas(timer)) << "the timer has left";
  ASSERT_TRUE(ToolIn(5, 8)) << "the balloon rod never came";
  EXPECT_TRUE(play.OffCanvas(Slot(4))) << "the emptied capsule slot slid out";

  // 5: the catheter in at the arm; the close-up, then the pump.
  mv::GameObject& entry = play.Find("Canvas/PatientTargets/RodCollider");
  ASSERT_TRUE(HoldOn(5, entry, 1.5)) << "the artery did not take the catheter";
  mv::GameObject& closeup = play.Find("Canvas/ArteryCloseup");
  mv::GameObject& pump = play.Find("Canvas/Pump");
  mv::GameObject& pumpButton = play.Find("Canvas/Pump/PumpButton");
  play.Wait(4.2);
  EXPECT_TRUE(Shown(closeup));
  EXPECT_TRUE(InPlayArea(pump)) << "the pump has come in";
  mv::GameObject& ok = play.Find("Canvas/OkButton");
  auto* okImage = ok.GetComponent<mv::Image>();
  int presses = 0;
  while (pumpButton.GetComponent<mv::Button>()->interactable && presses < 30) {
    play.Tap(pumpButton);
    ++presses;
    play.Wait(0.4);
  }
  ASSERT_FALSE(pumpButton.GetComponent<mv::Button>()->interactable) << "the stent never opened";
  EXPECT_GT(presses, 2) << "opening the stent takes a few pumps";
  ASSERT_TRUE(play.WaitUntil([&] { return okImage->enabled(); }, 1.5, "the OK button"));
  EXPECT_TRUE(InPlayArea(ok));
  play.Tap(ok);
  EXPECT_FALSE(okImage->enabled());

  // The blood flows, the close-up leaves and the well-done popup opens.
  mv::GameObject& blood = play.Find("Canvas/ArteryCloseup/Artery/BloodFlow");
  ASSERT_TRUE(play.WaitUntil([&] { return blood.GetComponent<mv::ParticleEffect>()->isPlaying(); }, 2.5, "the blood flow"));
  mv::GameObject& wellDone = play.Find("Canvas/WellDone");
  ASSERT_TRUE(play.WaitUntil([&] { return wellDone.activeSelf(); }, 7, "the well-done popup"));
  EXPECT_TRUE(play.OffCanvas(closeup)) << "the close-up has flown away";
  play.WaitRealtime(2.5);  // a full-screen ad after the gameplay holds the game
  CloseInterstitial();
  mv::GameObject& done = play.Find("Canvas/WellDone/Done");
  ASSERT_TRUE(done.activeInHierarchy());
  EXPECT_TRUE(InPlayArea(done));
  play.Tap(done);
  EXPECT_EQ(engine().prefs().GetInt("level_1_unlock", -1), 1) << "gameplay 2 is open, stored as 1";

  mv::GameObject& reward = play.Find("Canvas/Reward");
  if (!c.unlockedBefore) {
    // First completion: the gift, whose tap leads to the patient selection.
    EXPECT_TRUE(reward.activeSelf());
    play.Wait(1.5);
    EXPECT_EQ(play.SceneName(), "Angina_Char" + n) << "the done button itself does not leave";
    play.Tap("Canvas/Reward/Gift");
  } else {
    EXPECT_FALSE(reward.activeSelf()) << "no second gift";
  }
  ASSERT_TRUE(play.WaitUntil([&] { return play.SceneName() == "CharacterSelection"; }, 6, "the patient selection"));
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
  ASSERT_TRUE(play.Load("OddPatient"));
  EXPECT_TRUE(mv::Log::Contains("no patient 0", mv::LogLevel::Error));
  EXPECT_EQ(play.Get<mv::Image>("Canvas/Patient1/Body").sprite, "patients/body_1");
  EXPECT_TRUE(play.WaitUntil([&] { return play.Find("ToolTray/Slot0/OxygenMask").tag == "MoveToolTag"; }, 15,
                             "the first tool, brought by the story"));
}

}  // namespace
}  // namespace medivane
