// The first gameplay, end to end: from the start-up screen on a fresh data
// directory (nothing stored, as on a new phone), the autopilot plays angina
// for each patient through the pointer alone. Patients 2 to 5 are locked
// there, so each is opened first as a player opens it: the unlock button and
// the rewarded video. The first completion unlocks gameplay 2 and shows the
// gift, whose tap leads back to the patients; the next completion leaves
// through the done button; the gameplay selection then shows gameplay 2 open.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/analytics.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "e2e/autopilot_run.h"

namespace medivane {
namespace {

class AnginaEndToEnd : public AutopilotRun, public ::testing::WithParamInterface<int> {};

TEST_P(AnginaEndToEnd, OpensThePatientPlaysGameplayOneTwiceAndOpensGameplayTwo) {
  const int patient = GetParam();
  const std::string scene = "Angina_Char" + std::to_string(patient);
  const std::string unlockKey = MyConstants::CharUnlockKey(patient);
  ASSERT_FALSE(engine().prefs().HasKey(unlockKey)) << "the data directory is not fresh";
  Autopilot* pilot = Play(patient, 1);

  // First completion: the gift, whose tap leads back to the patients.
  ASSERT_TRUE(Reach(scene, 60, *pilot));
  EXPECT_TRUE(MyUtils::GetBool(unlockKey)) << "the patient is open once played";
  const std::size_t unlockTaps = patient == 1 ? 0 : 1;
  EXPECT_EQ(mv::Log::Count("Autopilot: tapped Patients/Unlock" + std::to_string(patient)), unlockTaps);
  EXPECT_EQ(mv::Log::Count("Autopilot: watching the rewarded video"), unlockTaps);
  ASSERT_TRUE(Reach("CharacterSelection", 240, *pilot)) << "the first play did not come back";
  EXPECT_TRUE(MyUtils::GetBool(MyConstants::LEVEL_2_UNLOCK));
  EXPECT_FALSE(engine().prefs().HasKey("level_2_unlock"));
  EXPECT_EQ(mv::Log::Count("Autopilot: tapped Reward/Gift"), 1u);

  // The walk's analytics, in the order the screens log them.
  const std::vector<std::pair<std::string, std::string>> order = {
      {"MainMenu", "MainMenuStart"},         {"MainMenu", "MainMenuEnd"},
      {"CharacterSelection", "CharacterSelectionStart"}, {"CharacterSelection", "CharacterSelectionEnd"},
      {"LevelSelection", "LevelSelectionStart"},         {"LevelSelection", "LevelSelectionEnd"},
      {"Started", "Level1"},                 {"Completed", "Level1"},
      {"Next", "Level1"}};
  std::size_t at = 0;
  for (const auto& [parameter, value] : order) {
    at = Find(parameter, value, at);
    ASSERT_LT(at, mv::Analytics::Recorder()->size()) << parameter << " = " << value << " missing or out of order";
  }

  // A later completion leaves through the done button: no second gift, and
  // the patient, open now, needs no second video.
  ASSERT_TRUE(Reach(scene, 60, *pilot)) << "the second play did not start";
  ASSERT_TRUE(Reach("CharacterSelection", 240, *pilot)) << "the second play did not come back";
  EXPECT_EQ(mv::Log::Count("Autopilot: tapped Reward/Gift"), 1u);
  EXPECT_EQ(mv::Log::Count("Autopilot: tapped WellDone/Done"), 2u);
  EXPECT_EQ(mv::Log::Count("Autopilot: watching the rewarded video"), unlockTaps);

  // The gameplay selection now shows gameplay 2 open.
  ASSERT_TRUE(Reach("GPSelectionScreen", 30, *pilot));
  engine().Step();
  mv::GameObject* card = engine().activeScene().Find("GamePlay2");
  ASSERT_NE(card, nullptr);
  auto* button = card->GetComponent<mv::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->interactable);
  EXPECT_FALSE(pilot->gaveUp()) << pilot->whyItGaveUp();
  EXPECT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u) << "the walk logged errors";
}

INSTANTIATE_TEST_SUITE_P(EveryPatient, AnginaEndToEnd, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& p) { return "Patient" + std::to_string(p.param); });

}  // namespace
}  // namespace medivane
