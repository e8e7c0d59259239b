// The monkey (--monkey EVENTS --seed N), run as the built program: a storm
// over every scene that the game survives with nothing unexpected in its log,
// after which the autopilot still finishes gameplay 1 on the same data; the
// same seed gives the same storm and another seed another one; an error the
// game logs fails the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/monkey.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

using mvtest::Outcome;
using mvtest::ReadAll;

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

class MonkeyRun : public mvtest::ProgramRun {
 protected:
  MonkeyRun() : ProgramRun("medivane-monkey") {}
};

// "scenes visited: A of B" from the summary.
std::pair<int, int> ScenesVisited(const std::string& summary) {
  const auto at = summary.find("scenes visited: ");
  if (at == std::string::npos) return {-1, -2};
  std::istringstream in(summary.substr(at + 16));
  int seen = -1, of = -2;
  std::string word;
  in >> seen >> word >> of;
  return {seen, of};
}

TEST_F(MonkeyRun, FiftyThousandEventsLeaveAGameTheAutopilotStillFinishes) {
  const Outcome storm =
      Run({"--headless", "--monkey", "50000", "--seed", "2026", "--data-dir", Data(), "--log-level", "warning"});
  ASSERT_EQ(storm.code, 0) << storm.out << storm.err.substr(0, 4000);
  EXPECT_EQ(storm.out.rfind("Monkey: seed 2026, 50000 events\n", 0), 0u) << "the seed comes first: " << storm.out;
  EXPECT_NE(storm.out.find("50000 of 50000 events sent"), std::string::npos) << storm.out;
  EXPECT_NE(storm.out.find(" 0 unexpected"), std::string::npos) << storm.out;
  const auto [visited, scenes] = ScenesVisited(storm.out);
  EXPECT_GE(scenes, 16) << storm.out;
  EXPECT_EQ(visited, scenes) << "every registered scene had its turn: " << storm.out;
  EXPECT_NE(storm.out.find("Monkey: passed"), std::string::npos) << storm.out;

  // The same data directory, as the storm left it.
  const Outcome play = Run({"--headless", "--autoplay", "--patient", "1", "--gameplay", "1", "--data-dir", Data(),
                            "--quit-after", "400", "--log-level", "info"});
  EXPECT_EQ(play.code, 0) << play.err.substr(play.err.size() > 4000 ? play.err.size() - 4000 : 0);
  EXPECT_NE(play.err.find("Autopilot: tapped WellDone/Done"), std::string::npos)
      << "gameplay 1 was not finished:\n" << play.err.substr(play.err.size() > 4000 ? play.err.size() - 4000 : 0);
  EXPECT_EQ(play.err.find(" ERROR "), std::string::npos) << play.err.substr(play.err.find(" ERROR "), 400);
}

TEST_F(MonkeyRun, TheSameSeedGivesTheSameStormAndAnotherSeedAnotherOne) {
  struct Storm {
    std::string out, log;
  };
  auto storm = [&](const char* seed, const char* dir) {
    const Outcome r = Run({"--headless", "--monkey", "3000", "--seed", seed, "--data-dir", Data(dir)});
    EXPECT_EQ(r.code, 0) << r.out;
    // Only the data directory's name differs between runs.
    return Storm{r.out, Replace(r.err, Data(dir), "DATA")};
  };
  const Storm first = storm("77", "a"), again = storm("77", "b"), other = storm("78", "c");
  ASSERT_NE(first.log.find("Monkey: down at ("), std::string::npos) << "the log shows the events";
  EXPECT_NE(first.log.find("Monkey: focus lost"), std::string::npos);
  EXPECT_TRUE(first.log == again.log) << "the same seed, another log";
  EXPECT_EQ(first.out, again.out);
  EXPECT_FALSE(first.log == other.log) << "seeds 77 and 78 gave the same storm";
  EXPECT_NE(other.out.find("Monkey: seed 78, 3000 events"), std::string::npos) << other.out;
}

TEST_F(MonkeyRun, TheStormPlaysInTheWindowToo) {
  // SDL's renderer on the offscreen driver loses a few kilobytes in the
  // system's graphics libraries; the headless storms check our own code.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const Outcome r = Run({"--monkey", "150", "--seed", "4", "--mute", "--size", "640x360", "--data-dir", Data()},
                        {{"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}});
  EXPECT_EQ(r.code, 0) << r.out << r.err.substr(0, 2000);
  EXPECT_NE(r.out.find("150 of 150 events sent"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Renderer: "), std::string::npos) << "no window was opened:\n" << r.err.substr(0, 2000);
  EXPECT_NE(r.err.find("Monkey: down at ("), std::string::npos);
}

TEST_F(MonkeyRun, AnErrorTheGameLogsFailsTheStormAndIsShown) {
  // No preferences can be saved here: the game says so with error lines.
  const Outcome r = Run({"--headless", "--monkey", "200", "--data-dir", "/proc/no/such/dir", "--log-level", "off"});
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("200 of 200 events sent"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("UNEXPECTED launch 1, frame 0: prefs: cannot save"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Monkey: FAILED"), std::string::npos) << r.out;
}

// The expected errors are matched narrowly: a neighbouring message of the
// same script still counts.
TEST(MonkeyExpectedErrors, OnlyTheListedLinesAreForgiven) {
  using medivane::app::Monkey;
  struct Case {
    const char* line;
    bool expected;
  };
  const Case cases[] = {
      {"RewardedAdButton: the object for the reward UnlockCharacter is gone", true},
      {"MissingReference in SP_BP.EnablePopup on 'BPCuff': reference never set (rest of the operation skipped)", true},
      {"RewardedAdButton on 'Unlock3': no reward operation is set", false},
      {"MissingReference in SP_BP.BPBack on 'BPCuff': reference never set (rest of the operation skipped)", false},
      {"MissingReference in SP_BP.EnablePopup on 'BPCuff': reference to a destroyed object (rest of the operation skipped)", false},
      {"LoadScene: there is no scene named 'Nowhere'; staying in 'MainMenu'", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Monkey::ExpectedBecause(c.line) != nullptr, c.expected);
  }
}

}  // namespace
