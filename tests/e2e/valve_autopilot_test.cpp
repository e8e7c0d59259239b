// Gameplay 3 end to end, against the clock: on a fresh install the
// autopilot plays gameplays 1, 2 and 3 in order for patient 1, each first
// completion opening the next; the third stores "level_4_unlock" and shows
// the gift. And a play whose count-down runs out: the time-out panel comes,
// the extension is taken through a rewarded video (a minute more, and again
// each time that minute runs out) and the surgery still ends at the
// well-done popup.
#include <gtest/gtest.h>

#include <string>

#include "e2e/autopilot_run.h"
#include "engine/core/engine.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/shell/gp_timer.h"

namespace medivane {
namespace {

class ValveEndToEnd : public AutopilotRun {};

TEST_F(ValveEndToEnd, GameplaysOneTwoAndThreeInTurnOpenTheFourth) {
  Autopilot* pilot = Play(1, 1);
  ASSERT_TRUE(Reach("Angina_Char1", 60, *pilot));
  ASSERT_TRUE(Reach("CharacterSelection", 240, *pilot));
  for (int gameplay : {2, 3}) {
    SCOPED_TRACE("gameplay " + std::to_string(gameplay));
    pilot = Replace(pilot, 1, gameplay);
    ASSERT_TRUE(Reach("5_HeartTransplant", 180, *pilot));
    ASSERT_TRUE(Reach("CharacterSelection", 400, *pilot)) << "the surgery did not come back";
  }
  EXPECT_EQ(MyUtils::GetInt(MyConstants::LEVEL_3_UNLOCK), 1);
  EXPECT_EQ(MyUtils::GetInt(MyConstants::LEVEL_4_UNLOCK), 1);
  EXPECT_EQ(mv::Log::Count("Autopilot: tapped Reward/Gift"), 3u) << "a gift for each first completion";
  EXPECT_EQ(mv::Log::Count("Autopilot: tapped TimeOutPanel/ExtraTime"), 0u) << "the clock never ran out";
  EXPECT_FALSE(pilot->gaveUp()) << pilot->whyItGaveUp();
  EXPECT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u) << "the walk logged errors";
}

TEST_F(ValveEndToEnd, TheClockRunsOutTheExtensionIsTakenAndTheSurgeryStillEnds) {
  MyUtils::SetBool(MyConstants::LEVEL_2_UNLOCK, true);
  MyUtils::SetInt(MyConstants::LEVEL_3_UNLOCK, 1);
  Autopilot* pilot = Play(1, 3);
  ASSERT_TRUE(Reach("5_HeartTransplant", 180, *pilot));
  // Once the bar ticks, only a few seconds are left.
  GpTimer* timer = nullptr;
  ASSERT_TRUE(play_.WaitUntil(
      [&] {
        timer = mv::FindObjectOfType<GpTimer>();
        return timer && timer->timer > 0 && timer->timer < timer->totalTime;
      },
      60, "the count-down"));
  timer->timer = 3;
  ASSERT_TRUE(play_.WaitUntil([&] { return mv::Log::Count("Autopilot: tapped TimeOutPanel/ExtraTime") == 1; }, 30,
                              "the extension"));
  ASSERT_TRUE(play_.WaitUntil([&] { return timer->timer > 50; }, 30, "the extra minute"));
  EXPECT_GE(timer->timer, 55);
  EXPECT_LE(timer->timer, 60);
  ASSERT_TRUE(Reach("CharacterSelection", 400, *pilot)) << "the surgery did not come back";
  EXPECT_EQ(MyUtils::GetInt(MyConstants::LEVEL_4_UNLOCK), 1);
  EXPECT_FALSE(pilot->gaveUp()) << pilot->whyItGaveUp();
  EXPECT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u) << "the walk logged errors";
}

}  // namespace
}  // namespace medivane
