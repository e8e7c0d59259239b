// Gameplay 2 end to end: on a fresh install the autopilot plays the angina
// (gameplay 1) for patient 1, which opens gameplay 2, then gameplay 2 through
// the menus, the check-up and the surgery with its heart-block popup: the
// first completion stores "level_3_unlock" and shows the gift, whose tap
// leads back to the patients; the next completion of gameplay 2 opens
// patient 2 without a gift.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/autopilot_run.h"
#include "engine/core/engine.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"

namespace medivane {
namespace {

class HeartBlockEndToEnd : public AutopilotRun {};

TEST_F(HeartBlockEndToEnd, TheAnginaOpensGameplayTwoWhoseFirstEndGivesTheGiftAndTheNextOpensPatientTwo) {
  Autopilot* pilot = Play(1, 1);
  ASSERT_TRUE(Reach("Angina_Char1", 60, *pilot));
  ASSERT_TRUE(Reach("CharacterSelection", 240, *pilot)) << "the angina did not come back";
  ASSERT_TRUE(MyUtils::GetBool(MyConstants::LEVEL_2_UNLOCK));
  const std::size_t eventsBefore = mv::Analytics::Recorder()->size();

  pilot = Replace(pilot, 1, 2);
  ASSERT_TRUE(Reach("SurgeryPreperation_1", 60, *pilot));
  ASSERT_TRUE(Reach("5_HeartTransplant", 120, *pilot));
  EXPECT_EQ(MyUtils::GetInt(MyConstants::LEVEL_3_UNLOCK), 0);
  ASSERT_TRUE(Reach("CharacterSelection", 400, *pilot)) << "the surgery did not come back";
  EXPECT_EQ(MyUtils::GetInt(MyConstants::LEVEL_3_UNLOCK), 1);
  EXPECT_EQ(mv::Log::Count("Autopilot: tapped heartblock_popup/Artery0"), 1u);
  EXPECT_EQ(mv::Log::Count("Autopilot: tapped Reward/Gift"), 2u) << "the angina's gift and the surgery's";
  EXPECT_FALSE(MyUtils::GetBool(MyConstants::CharUnlockKey(2))) << "a first completion gives the gift only";

  // The walk's analytics since the patients came back, in the order the
  // screens log them.
  const std::vector<std::pair<std::string, std::string>> order = {
      {"CharacterSelection", "CharacterSelectionEnd"},
      {"LevelSelection", "LevelSelectionStart"},         {"LevelSelection", "LevelSelectionEnd"},
      {"Started", "Level2"},                             {"Completed", "Level2"},
      {"Next", "Level2"}};
  std::size_t at = eventsBefore;
  for (const auto& [parameter, value] : order) {
    at = Find(parameter, value, at);
    ASSERT_LT(at, mv::Analytics::Recorder()->size()) << parameter << " = " << value << " missing or out of order";
  }

  // Played again, gameplay 2 opens the next patient and leaves without a gift.
  ASSERT_TRUE(Reach("5_HeartTransplant", 180, *pilot)) << "the second play did not start";
  ASSERT_TRUE(Reach("CharacterSelection", 400, *pilot)) << "the second play did not come back";
  EXPECT_TRUE(MyUtils::GetBool(MyConstants::CharUnlockKey(2)));
  EXPECT_EQ(mv::Log::Count("Autopilot: tapped Reward/Gift"), 2u);
  EXPECT_FALSE(pilot->gaveUp()) << pilot->whyItGaveUp();
  EXPECT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u) << "the walk logged errors";
}

}  // namespace
}  // namespace medivane
