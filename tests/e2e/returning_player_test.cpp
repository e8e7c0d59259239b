// A returning player, end to end: the game started again on the data of an
// earlier run. The launch after a quit shows the own ad over the main menu,
// and a player who has opened later gameplays finds the gameplay list
// scrolled to the newest one; the autopilot gets past both as a player does
// (the own ad's close, the list's arrows) and finishes gameplay 1 again.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/url_opener.h"
#include "engine/prefs/preference_store.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "e2e/autopilot_run.h"

namespace medivane {
namespace {

class ReturningPlayer : public AutopilotRun {
 protected:
  // One play of angina for patient 1, from the start-up screen back to the patients.
  void PlayGameplayOne(const char* run) {
    SCOPED_TRACE(run);
    Autopilot* pilot = Play(1, 1);
    ASSERT_TRUE(Reach("Angina_Char1", 60, *pilot));
    ASSERT_TRUE(Reach("CharacterSelection", 240, *pilot));
    EXPECT_FALSE(pilot->gaveUp()) << pilot->whyItGaveUp();
  }
};

TEST_F(ReturningPlayer, ASecondRunInTheSameDataDirectoryClosesTheOwnAdAndFinishesToo) {
  PlayGameplayOne("first run");
  Relaunch();
  ASSERT_EQ(engine().prefs().GetString(MyConstants::OWN_ADS_PREF), "quit") << "the quit was not stored";
  EXPECT_EQ(mv::Log::Count("Autopilot: tapped OwnAdPanel/Close"), 0u);

  PlayGameplayOne("second run");
  EXPECT_EQ(mv::Log::Count("Autopilot: tapped OwnAdPanel/Close"), 1u);
  EXPECT_FALSE(engine().prefs().HasKey(MyConstants::OWN_ADS_PREF));
  EXPECT_TRUE(mv::Url::Headless()->opened().empty()) << "the own ad was followed, not closed";
  EXPECT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u) << "the runs logged errors";
}

// A player who has come as far as gameplay 4 or 5 (the list slides to it
// when the screen opens, leaving gameplay 1 out of view) can still play
// gameplay 1.
class ReturningPlayerWithLaterGameplays : public ReturningPlayer, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReturningPlayerWithLaterGameplays, StillFinishesGameplayOne) {
  MyUtils::SetBool(GetParam(), true);
  PlayGameplayOne(GetParam());
  EXPECT_GE(mv::Log::Count("Autopilot: tapped ArrowLeft"), 2u) << "gameplay 1 was in view";
  EXPECT_TRUE(MyUtils::GetBool(MyConstants::LEVEL_2_UNLOCK));
  EXPECT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u) << "the run logged errors";
}

INSTANTIATE_TEST_SUITE_P(StoredKeys, ReturningPlayerWithLaterGameplays,
                         ::testing::Values(MyConstants::LEVEL_4_UNLOCK, MyConstants::LEVEL_5_UNLOCK),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                           return std::string(p.param) == "level_4_unlock" ? "GameplayFourOpen" : "GameplayFiveOpen";
                         });

}  // namespace
}  // namespace medivane
