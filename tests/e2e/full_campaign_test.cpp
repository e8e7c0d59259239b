// The whole game as a player gets through it: from a fresh install the
// autopilot plays the campaign through the menus, every gameplay for every
// patient (25 plays), each gameplay opened by finishing the one before, one
// patient opened early through the rewarded video and the others by the
// transplant of the patient before. Afterwards the stored keys are exactly
// the progress of a finished campaign, the analytics hold every screen and
// every play's events in order, a player who leaves gets one reminder, and
// nothing was logged as an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "e2e/campaign_run.h"

namespace medivane {
namespace {

std::size_t CountLines(const campaign::Timeline& t, const std::string& text) {
  std::size_t n = 0;
  for (const campaign::Line& l : t.log) n += l.text.find(text) != std::string::npos;
  return n;
}

// What a player's way through the campaign reports, screen by screen.
std::vector<std::string> ExpectedEvents(const std::vector<Autopilot::CampaignPlay>& order) {
  std::vector<std::string> out{
      "LevelDesignEvents MainMenu=MainMenuStart",
      "MainMenuEvents ButtonClick=Play",
      "LevelDesignEvents MainMenu=MainMenuEnd",
  };
  for (const Autopilot::CampaignPlay& p : order) {
    const std::string patient = std::to_string(p.patient), level = "Level" + std::to_string(p.gameplay);
    for (const std::string& e : {
             std::string("LevelDesignEvents CharacterSelection=CharacterSelectionStart"),
             "LevelDesignEvents ButtonClicked=Character" + patient + "ButtonClick",
             std::string("LevelDesignEvents CharacterSelection=CharacterSelectionEnd"),
             std::string("LevelDesignEvents LevelSelection=LevelSelectionStart"),
             "LevelDesignEvents ButtonClicked=" + level + "ButtonClick",
             std::string("LevelDesignEvents LevelSelection=LevelSelectionEnd"),
             "LevelProgression Started=" + level,
             "LevelProgression Completed=" + level,
             "LevelProgression Next=" + level,
         })
      out.push_back(e);
  }
  // Back at the patients after the last play, where the player closes the game.
  out.push_back("LevelDesignEvents CharacterSelection=CharacterSelectionStart");
  return out;
}

TEST(FullCampaign, EveryGameplayForEveryPatientInTurnFromAFreshInstall) {
  const campaign::Timeline& run = campaign::TheCampaign();
  SCOPED_TRACE("the campaign played in " + run.source);
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  EXPECT_EQ(run.completions, 25);

  {
    SCOPED_TRACE("the stored keys");
    // The first launch's switches and marker, the consent given on the first
    // screen, every gameplay open, every patient open (and the sixth's key,
    // which the last transplant writes and no screen reads), and the marker
    // the game leaves when it is closed.
    const std::map<std::string, std::string> expected{
        {"char_unlock_1", "1"},
        {"char_unlock_2", "1"},
        {"char_unlock_3", "1"},
        {"char_unlock_4", "1"},
        {"char_unlock_5", "1"},
        {"char_unlock_6", "1"},
        {"isapplaunchedfirsttime", "1"},
        {"keysound", "1"},
        {"level_1_unlock", "1"},
        {"level_3_unlock", "1"},
        {"level_4_unlock", "1"},
        {"level_5_unlock", "1"},
        {"ownads", "\"quit\""},
        {"setConsent", "1"},
        {"SfxKeySound", "1"},
    };
    EXPECT_EQ(run.keys, expected);
  }

  {
    SCOPED_TRACE("the way there");
    EXPECT_EQ(CountLines(run, "Autopilot: watching the rewarded video"), 1u) << "patient 2, opened early";
    EXPECT_EQ(CountLines(run, "Autopilot: tapped Reward/Gift"), 4u) << "a gift for the first completion of gameplays 1 to 4";
  }

  {
    SCOPED_TRACE("the analytics, in order");
    const std::vector<Autopilot::CampaignPlay> order = Autopilot::CampaignOrder();
    ASSERT_EQ(order.size(), 25u);
    std::vector<std::string> logged;
    for (const campaign::Event& e : run.events) logged.push_back(e.event + " " + e.parameter + "=" + e.value);
    const std::vector<std::string> expected = ExpectedEvents(order);
    EXPECT_EQ(logged.size(), expected.size());
    // The first difference, with the play it belongs to (0: the main menu).
    for (std::size_t i = 0; i < std::max(logged.size(), expected.size()); ++i) {
      const std::string got = i < logged.size() ? logged[i] : "(nothing)";
      const std::string want = i < expected.size() ? expected[i] : "(nothing)";
      if (got == want) continue;
      const std::size_t play = i < 3 ? 0 : (i - 3) / 9 + 1;
      ADD_FAILURE() << "event " << i << " (play " << play << "): logged \"" << got << "\", expected \"" << want << "\"";
      break;
    }
  }

  EXPECT_EQ(run.reminders, 1u) << "one daily reminder for the player who leaves";

  std::string errors;
  for (const campaign::Line& l : run.log)
    if (l.level >= static_cast<int>(mv::LogLevel::Error)) errors += "\n  " + l.text;
  EXPECT_TRUE(errors.empty()) << "the campaign logged errors:" << errors;
}

}  // namespace
}  // namespace medivane
