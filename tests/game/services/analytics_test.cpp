// The game's analytics events: every event of the game with its parameter
// and value, values built from the selection at the moment of the call, and
// the events reaching the JSON-lines file of the data directory.
#include "engine/platform/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/scenes/services_prefab.h"
#include "game/services/analytics_events.h"
#include "game/services/fire_base_custom_callings.h"
#include "game/common/constans.h"
#include "support/engine_fixture.h"

namespace medivane {
namespace {

// The selection in Constans is static and so shared by every test in the process, which is why it
// is reset on both sides of a test. A test sets CHAR_NO and GP_NO, calls an AnalyticsEvents
// function, and reads what was logged back through recorder() or from the file in the data
// directory.
class GameAnalyticsTest : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Comes before any event is logged. recorder() dereferences mv::Analytics::Recorder() without
    // a check, so a recorder has to be in place once the sink is null.
    mv::Analytics::SetSink(nullptr);
    Constans::Reset();
  }
  void TearDown() override {
    // Constans outlives the fixture, so a level or patient left set here would be seen by
    // whichever test runs next.
    Constans::Reset();
    EngineTest::TearDown();
  }
  mv::AnalyticsRecorder& recorder() { return *mv::Analytics::Recorder(); }
};

struct EventCase {
  const char* call;
  // A plain function pointer: it fits only static functions without arguments, so an event can get
  // its numbers from nowhere but the static selection.
  void (*log)();
  // Written to CHAR_NO and GP_NO before the call. In the rows whose value carries a number the two
  // differ, so an event that read the wrong one would fail: patient 5 with gameplay 3 must give
  // Character5ButtonClick, not Character3ButtonClick.
  int patient, gameplay;  // the selection when the event is logged
  const char* event;
  const char* parameter;
  const char* value;
};

// Every event of the game, as the screens log them.
const EventCase kEvents[] = {
    {"MainMenuStart", AnalyticsEvents::MainMenuStart, 1, 1, "LevelDesignEvents", "MainMenu", "MainMenuStart"},
    {"PlayClicked", AnalyticsEvents::PlayClicked, 1, 1, "MainMenuEvents", "ButtonClick", "Play"},
    {"PlayClickedDelay", AnalyticsEvents::PlayClickedDelay, 1, 1, "LevelDesignEvents", "MainMenu", "MainMenuEnd"},
    {"RateClicked", AnalyticsEvents::RateClicked, 1, 1, "MainMenuEvents", "ButtonClick", "RateUs"},
    {"MoreClicked", AnalyticsEvents::MoreClicked, 1, 1, "MainMenuEvents", "ButtonClick", "MoreApps"},
    {"PrivacyPolicyClicked", AnalyticsEvents::PrivacyPolicyClicked, 1, 1, "MainMenuEvents", "ButtonClick",
     "Privacy-Policy"},
    {"QuitBtnMethod", AnalyticsEvents::QuitBtnMethod, 1, 1, "MainMenuEvents", "ButtonClick", "Quit"},
    {"CharacterSelectionStart", AnalyticsEvents::CharacterSelectionStart, 1, 1, "LevelDesignEvents",
     "CharacterSelection", "CharacterSelectionStart"},
    {"CharacterClicked", AnalyticsEvents::CharacterClicked, 2, 1, "LevelDesignEvents", "ButtonClicked",
     "Character2ButtonClick"},
    {"CharacterClicked", AnalyticsEvents::CharacterClicked, 5, 3, "LevelDesignEvents", "ButtonClicked",
     "Character5ButtonClick"},
    {"Changescene", AnalyticsEvents::Changescene, 2, 1, "LevelDesignEvents", "CharacterSelection",
     "CharacterSelectionEnd"},
    {"LevelSelectionStart", AnalyticsEvents::LevelSelectionStart, 1, 1, "LevelDesignEvents", "LevelSelection",
     "LevelSelectionStart"},
    {"GamePlayClicked", AnalyticsEvents::GamePlayClicked, 1, 3, "LevelDesignEvents", "ButtonClicked",
     "Level3ButtonClick"},
    {"GamePlayClicked", AnalyticsEvents::GamePlayClicked, 4, 1, "LevelDesignEvents", "ButtonClicked",
     "Level1ButtonClick"},
    {"LoadGameplay", AnalyticsEvents::LoadGameplay, 1, 3, "LevelDesignEvents", "LevelSelection", "LevelSelectionEnd"},
    {"LevelStarted", AnalyticsEvents::LevelStarted, 3, 1, "LevelProgression", "Started", "Level1"},
    {"LevelStarted", AnalyticsEvents::LevelStarted, 1, 4, "LevelProgression", "Started", "Level4"},
    {"LevelCompleted", AnalyticsEvents::LevelCompleted, 2, 1, "LevelProgression", "Completed", "Level1"},
    {"LevelCompleted", AnalyticsEvents::LevelCompleted, 2, 5, "LevelProgression", "Completed", "Level5"},
    {"LevelNext", AnalyticsEvents::LevelNext, 1, 2, "LevelProgression", "Next", "Level2"},
    {"PauseClicked", AnalyticsEvents::PauseClicked, 1, 3, "LevelDesignEvents", "PauseClicked", "Level3"},
    {"ResumeClicked", AnalyticsEvents::ResumeClicked, 1, 3, "LevelDesignEvents", "ResumeClicked", "Level3"},
    {"Mainmenu", AnalyticsEvents::Mainmenu, 1, 5, "LevelDesignEvents", "MainMenuClicked", "Level5"},
    {"GoToLink", AnalyticsEvents::GoToLink, 1, 1, "LevelDesignEvents", "ButtonClick", "CrossPromo"},
};

TEST_F(GameAnalyticsTest, EveryEventIsLoggedOnceWithItsParameterAndValue) {
  for (const auto& c : kEvents) {
    // Without this the size check below would count the events of the earlier rows too.
    recorder().Clear();
    Constans::CHAR_NO = c.patient;
    Constans::GP_NO = c.gameplay;
    c.log();
    // Fatal because Last() is dereferenced next and there may be no event to point to. It also
    // ends the loop, so the rows after a failing one are not tried.
    ASSERT_EQ(recorder().size(), 1u) << c.call;
    const mv::AnalyticsEvent& e = *recorder().Last();
    EXPECT_EQ(e.event, c.event) << c.call;
    EXPECT_EQ(e.parameter, c.parameter) << c.call;
    EXPECT_EQ(e.value, c.value) << c.call;
  }
}

TEST_F(GameAnalyticsTest, ValuesAreBuiltFromTheSelectionAtTheMomentOfTheCall) {
  // The screen sets the new selection first; the event then carries it, not the previous one.
  Constans::CHAR_NO = 4;
  AnalyticsEvents::CharacterClicked();
  Constans::GP_NO = 2;
  AnalyticsEvents::GamePlayClicked();
  AnalyticsEvents::PauseClicked();
  // The level changes between pause and resume. The pause has already been logged as Level2, and
  // the resume must say Level5, so neither a cached text nor a later lookup of the pause's level
  // would pass.
  Constans::GP_NO = 5;
  AnalyticsEvents::ResumeClicked();
  std::vector<std::string> values;
  // Compares the whole list in logging order, so an extra, missing or swapped event fails as well
  // as a wrong value.
  for (const auto& e : recorder().events()) values.push_back(e.value);
  EXPECT_EQ(values, (std::vector<std::string>{"Character4ButtonClick", "Level2ButtonClick", "Level2", "Level5"}));
}

// Calls the three text builders directly, with no event logged. 1 must give Level1 and not
// Level01, and 10 shows that a second digit is kept whole.
TEST_F(GameAnalyticsTest, NumbersAreWrittenWithoutLeadingZeros) {
  const struct {
    int number;
    const char *level, *levelButton, *character;
  } cases[] = {{1, "Level1", "Level1ButtonClick", "Character1ButtonClick"},
               {10, "Level10", "Level10ButtonClick", "Character10ButtonClick"}};
  for (const auto& c : cases) {
    Constans::GP_NO = c.number;
    Constans::CHAR_NO = c.number;
    EXPECT_EQ(AnalyticsEvents::LevelValue(), c.level);
    EXPECT_EQ(AnalyticsEvents::LevelButtonValue(), c.levelButton);
    EXPECT_EQ(AnalyticsEvents::CharacterButtonValue(), c.character);
  }
}

TEST_F(GameAnalyticsTest, LevelStartCallByNameLogsLevelOneWhateverTheSelection) {
  // Filled in by the scene's builder, which runs inside LoadSceneNow, so it may be dereferenced
  // only after the load.
  mv::GameObject* g = nullptr;
  engine().RegisterScene("T", [&](mv::Scene& s) { g = prefab::AnalyticsCallingsObject(s); });
  engine().LoadSceneNow("T");
  // Set to a level other than 1 so that the Level1 expected below can't have come from the
  // selection.
  Constans::GP_NO = 4;
  ASSERT_EQ(mv::SendMessage(*g, "LevelStartCall"), 1);
  ASSERT_EQ(recorder().size(), 1u);
  EXPECT_EQ(recorder().Last()->event, "LevelProgression");
  EXPECT_EQ(recorder().Last()->parameter, "Started");
  EXPECT_EQ(recorder().Last()->value, "Level1");
  EXPECT_TRUE(mv::Log::Contains("level start call", mv::LogLevel::Debug));
}

TEST_F(GameAnalyticsTest, TheGamesEventsReachTheJsonLinesOfTheDataDirectory) {
  Constans::GP_NO = 3;
  // Runs of 0.5 s at 60 frames a second are 30 frames each. The second run lies between the two
  // events, which gives the time and frame differences checked at the end.
  engine().RunFor(0.5);
  AnalyticsEvents::LevelStarted();
  engine().RunFor(0.5);
  AnalyticsEvents::LevelCompleted();
  // Read while the engine is still up, so each event must have reached the disk by the time its
  // call returned, not at shutdown.
  std::ifstream in(dataDir() / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  // Every line must be a complete JSON document of its own: parse throws on a blank or cut-off
  // line, and the test fails.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].at("parameter"), "Started");
  EXPECT_EQ(lines[1].at("parameter"), "Completed");
  EXPECT_EQ(lines[1].at("value"), "Level3");
  EXPECT_NEAR(lines[1].at("time").get<double>() - lines[0].at("time").get<double>(), 0.5, 1e-6);
  EXPECT_EQ(lines[1].at("frame").get<int>() - lines[0].at("frame").get<int>(), 30);
}

}  // namespace
}  // namespace medivane
