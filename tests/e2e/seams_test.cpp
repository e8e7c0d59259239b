// The timings at the seams of the game, read from the whole campaign's
// timeline (every log line and analytics event carries its game time): how
// long after a tap, a start or a last step the next screen, tool or popup
// comes. Each seam is measured at every place the campaign passes it (25
// plays) and must hold within one frame at 60 fps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/campaign_run.h"

namespace medivane {
namespace {

// A log line or an analytics event ("event parameter=value"), in the order of the run.
struct Moment {
  std::uint64_t frame;
  double time;
  std::string what;
};

std::vector<Moment> Moments(const campaign::Timeline& t) {
  std::vector<Moment> out;
  out.reserve(t.log.size() + t.events.size());
  std::size_t e = 0;
  for (const campaign::Line& l : t.log) {
    // Events of a frame come after its log lines up to then.
    for (; e < t.events.size() && t.events[e].frame < l.frame; ++e)
      out.push_back({t.events[e].frame, t.events[e].time,
                     t.events[e].event + " " + t.events[e].parameter + "=" + t.events[e].value});
    out.push_back({l.frame, l.time, l.text});
  }
  for (; e < t.events.size(); ++e)
    out.push_back({t.events[e].frame, t.events[e].time,
                   t.events[e].event + " " + t.events[e].parameter + "=" + t.events[e].value});
  return out;
}

// The text itself, or, with a trailing '*', any text that begins so.
bool Matches(std::string_view pattern, std::string_view text) {
  if (!pattern.empty() && pattern.back() == '*') return text.starts_with(pattern.substr(0, pattern.size() - 1));
  return text == pattern;
}

// Which plays end with the gift: the first completions of gameplays 1 to 4.
enum class Gift { Either, Shown, NotShown };

struct Seam {
  const char* name;
  const char* from;
  const char* to;  // the first after `from`, in the same play
  double seconds;
  // Where it is measured: the plays of these gameplays, 0 for the way from
  // the start-up screen to the first patient.
  std::vector<int> gameplays;
  Gift gift = Gift::Either;
};

constexpr double kFrame = 1.0 / 60;

TEST(Seams, EveryScreenToolAndPopupComesOnTimeThroughTheWholeCampaign) {
  // clang-format off
  const std::vector<Seam> seams{
      {"the main menu after the start-up screen starts", "-- Loading Main Scene --", "Scene loaded: MainMenu", 0.4, {0}},
      {"the patients after Play", "MainMenuEvents ButtonClick=Play", "Scene loaded: CharacterSelection", 4.4, {0}},
      {"the gameplays after a patient is tapped", "LevelDesignEvents ButtonClicked=Character*",
       "Scene loaded: GPSelectionScreen", 1.0, {1, 2, 3, 4, 5}},
      {"the angina scene after its card is tapped", "LevelDesignEvents ButtonClicked=Level1ButtonClick",
       "Scene loaded: Angina_Char*", 4.4, {1}},
      {"the preparation after its card is tapped", "LevelDesignEvents ButtonClicked=Level*",
       "Scene loaded: SurgeryPreperation_*", 4.4, {2, 3, 4, 5}},
      // The nurse's story: 2.57 s of waits before the typing, the story typed
      // at 16 characters a second, 2.67 s of waits after it (5.24 s of waits
      // in all; each wait ends on the first frame after it, so the whole story
      // may run some frames past their sum).
      {"the nurse's story begins to type after its scene starts", "LevelProgression Started=Level*",
       "NurseStory: typing the story*", 2.57, {1, 2, 3, 4, 5}},
      {"the angina's story of 71 characters is typed", "NurseStory: typing the story (71 characters)",
       "NurseStory: the story is typed", 71 / 16.0, {1}},
      {"the preparation's story of 74 characters is typed", "NurseStory: typing the story (74 characters)",
       "NurseStory: the story is typed", 74 / 16.0, {2, 3, 4, 5}},
      {"the first tool after the nurse's story", "NurseStory: the story is typed", "SP_Manager.EnableTool(0)*",
       2.67, {1, 2, 3, 4, 5}},
      {"the heart-block popup after it is asked for", "HS_PopupManager.OpenHeartBlock: asked",
       "HS_PopupManager.OpenHeartBlock: the popup is open", 2.7, {2}},
      {"the valve popup after it is asked for", "HS_PopupManager.OpenHeartAorta: asked",
       "HS_PopupManager.OpenHeartAorta: the popup is open", 2.7, {3}},
      {"the heart-repair popup after it is asked for", "HS_PopupManager.OpenHeartRepair: asked",
       "HS_PopupManager.OpenHeartRepair: the popup is open", 1.7, {4}},
      {"the well-done popup after the last bandage strip", "HS_Bandage: the last strip is on*",
       "LevelProgression Completed=Level*", 2.0, {2, 3, 4, 5}},
      {"the surgery after the preparation's last tool", "SP_Manager.ChangeScene", "Scene loaded: 5_HeartTransplant",
       1.7, {2, 3, 4, 5}},
      {"the patients after the done button", "LevelProgression Next=Level*", "Scene loaded: CharacterSelection", 0.7,
       {1, 2, 3, 4, 5}, Gift::NotShown},
      {"the patients after the gift is tapped", "RewardPopUp.GiftClick", "Scene loaded: CharacterSelection", 3.7,
       {1, 2, 3, 4}, Gift::Shown},
  };
  // clang-format on

  const campaign::Timeline& run = campaign::TheCampaign();
  SCOPED_TRACE("the campaign played in " + run.source);
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  const std::vector<Autopilot::CampaignPlay> order = Autopilot::CampaignOrder();
  ASSERT_EQ(run.completions, static_cast<int>(order.size()));
  // Patient 1's angina, then patient 1's gameplays 2 to 4 (play 2 is patient 2's angina).
  const std::vector<std::size_t> giftPlays{1, 3, 4, 5};

  // The timeline cut into plays: each begins with the tap on its patient.
  const std::vector<Moment> moments = Moments(run);
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < moments.size(); ++i)
    if (Matches("LevelDesignEvents ButtonClicked=Character*", moments[i].what)) starts.push_back(i);
  ASSERT_EQ(starts.size(), order.size() + 1) << "a patient tap for every play";
  starts.push_back(moments.size());

  for (const Seam& seam : seams) {
    SCOPED_TRACE(seam.name);
    double least = 1e9, most = -1e9;
    int measured = 0;
    for (std::size_t play = 0; play + 1 < starts.size(); ++play) {
      const int gameplay = play == 0 ? 0 : order[play - 1].gameplay;
      if (std::find(seam.gameplays.begin(), seam.gameplays.end(), gameplay) == seam.gameplays.end()) continue;
      const bool gift = std::find(giftPlays.begin(), giftPlays.end(), play) != giftPlays.end();
      if ((seam.gift == Gift::Shown && !gift) || (seam.gift == Gift::NotShown && gift)) continue;
      const std::string where = play == 0 ? std::string("before the first play")
                                          : "play " + std::to_string(play) + " (patient " +
                                                std::to_string(order[play - 1].patient) + ", gameplay " +
                                                std::to_string(gameplay) + ")";
      int found = 0;
      for (std::size_t i = starts[play]; i < starts[play + 1]; ++i) {
        if (!Matches(seam.from, moments[i].what)) continue;
        ++found;
        std::size_t j = i + 1;
        while (j < starts[play + 1] && !Matches(seam.to, moments[j].what)) ++j;
        if (j == starts[play + 1]) {
          ADD_FAILURE() << where << ": \"" << seam.to << "\" never came after \"" << moments[i].what << "\" (game time "
                        << moments[i].time << ")";
          continue;
        }
        const double took = moments[j].time - moments[i].time;
        least = std::min(least, took);
        most = std::max(most, took);
        ++measured;
        EXPECT_LE(std::abs(took - seam.seconds), kFrame + 1e-9)
            << where << ": " << took << " s from \"" << moments[i].what << "\" (game time " << moments[i].time
            << ") to \"" << moments[j].what << "\", expected " << seam.seconds << " s";
      }
      EXPECT_EQ(found, 1) << where << ": \"" << seam.from << "\" comes once";
    }
    std::printf("  %-72s %2d times, %.4f to %.4f s (expected %.4f)\n", seam.name, measured, least, most, seam.seconds);
  }
}

}  // namespace
}  // namespace medivane
