// The five gameplays in a row for patient 1 on a fresh install, each opened
// by finishing the one before (no key is written by the test): the fourth
// stores "level_5_unlock" and shows the gift; the transplant then opens
// patient 2 and goes back to the patients, with no gift.
#include <gtest/gtest.h>

#include <string>

#include "e2e/autopilot_run.h"
#include "engine/core/engine.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"

namespace medivane {
namespace {

class CampaignEndToEnd : public AutopilotRun {};

TEST_F(CampaignEndToEnd, FiveGameplaysInTurnOpenEachNextAndTheTransplantOpensTheNextPatient) {
  Autopilot* pilot = Play(1, 1);
  ASSERT_TRUE(Reach("Angina_Char1", 60, *pilot));
  ASSERT_TRUE(Reach("CharacterSelection", 240, *pilot));
  for (int gameplay = 2; gameplay <= 5; ++gameplay) {
    SCOPED_TRACE("gameplay " + std::to_string(gameplay));
    pilot = Replace(pilot, 1, gameplay);
    ASSERT_TRUE(Reach("5_HeartTransplant", 180, *pilot));
    ASSERT_TRUE(Reach("CharacterSelection", 400, *pilot)) << "the surgery did not come back";
    if (gameplay == 4) {
      EXPECT_EQ(MyUtils::GetInt(MyConstants::LEVEL_5_UNLOCK), 1);
      EXPECT_EQ(mv::Log::Count("Autopilot: tapped Reward/Gift"), 4u) << "a gift for each first completion";
      EXPECT_FALSE(MyUtils::GetBool(MyConstants::CharUnlockKey(2)));
    }
  }
  EXPECT_TRUE(MyUtils::GetBool(MyConstants::CharUnlockKey(2))) << "the transplant opens the next patient";
  EXPECT_EQ(mv::Log::Count("Autopilot: tapped Reward/Gift"), 4u) << "the transplant gives no gift";
  EXPECT_EQ(mv::Log::Count("Autopilot: tapped TimeOutPanel/ExtraTime"), 0u) << "every clock held";
  EXPECT_FALSE(pilot->gaveUp()) << pilot->whyItGaveUp();
  EXPECT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u) << "the walk logged errors";
}

}  // namespace
}  // namespace medivane
