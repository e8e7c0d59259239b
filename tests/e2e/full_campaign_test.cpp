// The whole game as a player gets through it: from a fresh install the
// autopilot plays the campaign through the menus, every gameplay for every
// patient (25 plays), each gameplay opened by finishing the one before, one
// patient opened early through the rewarded video and the others by the
// transplant of the patient before. Afterwards every progress key is set,
// each play's analytics come in its order (started, completed, next), a
// player who leaves gets one reminder, and nothing was logged as an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/autopilot_run.h"
#include "engine/core/engine.h"
#include "engine/platform/notifications.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"

namespace medivane {
namespace {

class FullCampaign : public AutopilotRun {};

TEST_F(FullCampaign, EveryGameplayForEveryPatientInTurnFromAFreshInstall) {
  const std::vector<Autopilot::CampaignPlay> order = Autopilot::CampaignOrder();
  ASSERT_EQ(order.size(), 25u);
  Autopilot* pilot = Autopilot::Install(engine(), {.campaign = true});
  engine().LoadSceneNow(kStartScene);
  play_.WaitUntil([&] { return pilot->campaignOver() || pilot->gaveUp(); }, 8000, "the campaign's end");
  ASSERT_FALSE(pilot->gaveUp()) << pilot->whyItGaveUp();
  EXPECT_EQ(pilot->completions(), 25);

  // Progress: every gameplay open, every patient open (and the sixth's key,
  // which no screen reads), one rewarded unlock on the way.
  EXPECT_TRUE(MyUtils::GetBool(MyConstants::LEVEL_2_UNLOCK));
  for (const char* key : {MyConstants::LEVEL_3_UNLOCK, MyConstants::LEVEL_4_UNLOCK, MyConstants::LEVEL_5_UNLOCK})
    EXPECT_EQ(MyUtils::GetInt(key), 1) << key;
  for (int patient = 1; patient <= 6; ++patient)
    EXPECT_TRUE(MyUtils::GetBool(MyConstants::CharUnlockKey(patient))) << "patient " << patient;
  EXPECT_EQ(mv::Log::Count("Autopilot: watching the rewarded video"), 1u) << "patient 2, opened early";
  EXPECT_EQ(mv::Log::Count("Autopilot: tapped Reward/Gift"), 4u) << "a gift for the first completion of gameplays 1 to 4";

  // Each play's progression events, in the campaign's order.
  std::vector<std::string> progression;
  for (const mv::AnalyticsEvent& e : mv::Analytics::Recorder()->events())
    if (e.event == "LevelProgression") progression.push_back(e.parameter + " " + e.value);
  std::vector<std::string> expected;
  for (const Autopilot::CampaignPlay& p : order)
    for (const char* step : {"Started", "Completed", "Next"})
      expected.push_back(std::string(step) + " Level" + std::to_string(p.gameplay));
  EXPECT_EQ(progression, expected);

  // The player leaves: one daily reminder.
  engine().ApplicationPause(true);
  const mv::NotificationSchedule reminders =
      mv::StoredNotificationService(dataDir() / mv::StoredNotificationService::kFileName).Schedule();
  EXPECT_EQ(reminders.scheduled.size(), 1u);
  EXPECT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u) << "the campaign logged errors";
}

}  // namespace
}  // namespace medivane
