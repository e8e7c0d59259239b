// The autopilot on a fresh install: from the start-up screen, through the
// consent question and the menus, into the chosen gameplay, and through the
// preparation checks to the surgery, by the pointer alone. Then the screens
// that stand in a player's way: a locked patient, a locked gameplay, a card
// scrolled out of view, and a screen where it finds nothing to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/preference_store.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/tool_table.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/overlay_prefabs.h"
#include "game/scenes/shell_prefabs.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/shell/panel_animation.h"
#include "engine/ui/button.h"
#include "game/scenes/scene_registry.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/scenes.h"
#include "game/scenes/tool_prefabs.h"
#include "game/services/ads_wrapper.h"
#include "game/tools/sp_manager.h"
#include "game/tools/sp_therm.h"
#include "game/tools/tool_tags.h"
#include "support/engine_fixture.h"
#include "support/scene_driver.h"

namespace medivane {
namespace {

struct PlayCase {
  const char* name;
  int patient;
  int gameplay;
  const char* firstScene;  // the gameplay's first scene, without the patient number
  const char* lastScene;   // where the play must get to
  std::vector<std::string> worked;  // the tool steps, in order ("bulb"/"pump": the presses)
  const char* unlocked = "";        // a key the end of the play stores as true
  const char* start = "Splash";
  friend void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }
};

class AutopilotFixture : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    saved_ = prefab::AdsLayerSettings::Current();
    // No full-screen ads on the way (the ads have tests of their own).
    prefab::AdsLayerSettings::Current().primaryFillRate = 0;
    prefab::AdsLayerSettings::Current().secondaryFillRate = 0;
    prefab::AdsLayerSettings::Current().appOpenFillRate = 0;
    Constans::Reset();
    RegisterGameScenes(engine());
  }
  void TearDown() override {
    prefab::AdsLayerSettings::Current() = saved_;
    mv::Time::SetTimeScale(1);
    Constans::Reset();
    EngineTest::TearDown();
  }
  // Steps until `scene` is the active one or `limit` seconds of game time passed.
  bool RunUntilScene(const std::string& scene, double limit) {
    const double end = mv::Time::time() + limit;
    while (engine().activeScene().name() != scene) {
      if (mv::Time::time() > end) return false;
      engine().Step();
    }
    return true;
  }
  prefab::AdsLayerSettings saved_;
};

class AutopilotTest : public AutopilotFixture, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(AutopilotTest, PlaysFromTheStartUpScreenToTheChosenGameplay) {
  const PlayCase& c = GetParam();
  const std::string first = c.firstScene + std::to_string(c.patient);
  bool stubbed = false;
  if (!engine().HasScene(first)) {
    stubbed = true;
    engine().RegisterScene(first, [](mv::Scene& s) { s.CreateObject("Stand-in"); });
  }
  // A player who has earned this patient and this gameplay (patient 1 and
  // gameplay 1 are open from the start).
  MyUtils::SetBool(MyConstants::CharUnlockKey(c.patient), true);
  constexpr const char* kGameplayKeys[] = {"", "", MyConstants::LEVEL_2_UNLOCK, MyConstants::LEVEL_3_UNLOCK,
                                           MyConstants::LEVEL_4_UNLOCK, MyConstants::LEVEL_5_UNLOCK};
  if (c.gameplay >= 2) MyUtils::SetBool(kGameplayKeys[c.gameplay], true);
  engine().LoadSceneNow(c.start);
  Autopilot* pilot = Autopilot::Install(engine(), {.patient = c.patient, .gameplay = c.gameplay});

  ASSERT_TRUE(RunUntilScene(first, 60)) << "stuck in " << engine().activeScene().name() << " after "
                                        << pilot->lastStep();
  // The choices the taps made are the ones asked for, and the consent is stored.
  EXPECT_EQ(Constans::CHAR_NO, c.patient);
  EXPECT_EQ(Constans::GP_NO, c.gameplay);
  if (std::string(c.start) == "Splash") {
    EXPECT_EQ(engine().prefs().GetInt("setConsent", -1), 1);
  }

  if (stubbed || std::string(c.lastScene).empty()) return;
  ASSERT_TRUE(RunUntilScene(c.lastScene, 120)) << "stuck in " << engine().activeScene().name() << " after "
                                               << pilot->lastStep();
  EXPECT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u) << "the play logged errors";
  // Each tool was worked once, in the game's order, the presses only once
  // their tool was in place, and nothing was dropped beside its target.
  std::vector<std::string> worked;
  for (const mv::LogEntry& e : mv::Log::Entries()) {
    if (!e.text.starts_with("Autopilot: ")) continue;
    const std::string step = e.text.substr(11, e.text.find(" [") - 11);
    for (const auto& [prefix, name] : {std::pair{"pressed Bulb", "bulb"}, std::pair{"pressed PumpButton", "pump"}})
      if (step.starts_with(prefix) && (worked.empty() || worked.back() != name)) worked.push_back(name);
    if (step.find(" worked on ") != std::string::npos) worked.push_back(step);
  }
  EXPECT_EQ(worked, c.worked);
  EXPECT_FALSE(mv::Log::Contains("; let go")) << "a tool was let go beside its target";
  if (*c.unlocked) {
    EXPECT_TRUE(MyUtils::GetBool(c.unlocked)) << c.unlocked;
  }
}

const std::vector<std::string> kCheckUp{"SP_Oxygen worked on OxygenCollider", "SP_Steth worked on StethCollider",
                                        "SP_BP worked on BPCollider",         "bulb",
                                        "SP_Therm worked on ThermCollider",   "SP_Sugar worked on sugarCollider"};
const std::vector<std::string> kAngina{"SP_Oxygen worked on OxygenCollider",  "SP_Steth worked on StethCollider",
                                       "SP_Therm worked on ThermCollider",    "SP_BP worked on BPCollider",
                                       "bulb",                                "ANG_capsule worked on CapsuleCollider",
                                       "ANG_rod worked on RodCollider",       "pump"};

INSTANTIATE_TEST_SUITE_P(
    Plays, AutopilotTest,
    ::testing::Values(
        PlayCase{"Patient1Gameplay2", 1, 2, "SurgeryPreperation_", "5_HeartTransplant", kCheckUp},
        PlayCase{"Patient3Gameplay2", 3, 2, "SurgeryPreperation_", "5_HeartTransplant", kCheckUp},
        // The angina ends on the well-done popup and the gift, back on the patients.
        PlayCase{"Patient1Gameplay1", 1, 1, "Angina_Char", "CharacterSelection", kAngina, MyConstants::LEVEL_2_UNLOCK},
        PlayCase{"Patient3Gameplay1", 3, 1, "Angina_Char", "CharacterSelection", kAngina, MyConstants::LEVEL_2_UNLOCK},
        // Picked up where the game stands: on the patient screen.
        PlayCase{"FromThePatientScreen", 1, 2, "SurgeryPreperation_", "5_HeartTransplant", kCheckUp, "",
                 "CharacterSelection"}),
    [](const ::testing::TestParamInfo<PlayCase>& p) { return p.param.name; });

// A locked patient is opened as a player opens it: its unlock button, then
// the rewarded video watched to its end. The video here runs longer than the
// autopilot's patience with an idle screen: watching it is not being idle.
TEST_F(AutopilotTest, OpensALockedPatientThroughItsUnlockButtonAndTheWholeVideo) {
  prefab::AdsLayerSettings::Current().primaryFillRate = 1;
  prefab::AdsLayerSettings::Current().rewardedVideoLength = 25;
  MyUtils::SetInt(AdsWrapper::ConsentValue, 1);
  engine().LoadSceneNow("CharacterSelection");
  Autopilot* pilot = Autopilot::Install(engine(), {.patient = 4, .gameplay = 1});
  mvtest::SceneDriver play;

  ASSERT_TRUE(play.WaitUntil([&] { return MyUtils::GetBool(MyConstants::CharUnlockKey(4)); }, 40,
                             "the video to open patient 4"));
  EXPECT_GE(mv::Time::realtimeSinceStartup(), 25.0) << "opened before the video was over";
  ASSERT_TRUE(play.WaitUntil([&] { return play.SceneName() == "GPSelectionScreen"; }, 10, "the gameplay selection"));
  EXPECT_EQ(Constans::CHAR_NO, 4);
  EXPECT_EQ(mv::Log::Count("tapped Patients/Unlock4", mv::LogLevel::Info), 1u);
  EXPECT_EQ(mv::Log::Count("watching the rewarded video", mv::LogLevel::Info), 1u);
  EXPECT_FALSE(mv::Log::Contains("Rewarded/Close")) << "the video was closed";
  EXPECT_FALSE(pilot->gaveUp()) << pilot->whyItGaveUp();
}

// No video to watch (the ad networks have none): the unlock button is tried
// a few times, 10 s apart; then the autopilot says why and ends the run.
TEST_F(AutopilotTest, GivesUpOnALockedPatientWhenNoVideoComes) {
  MyUtils::SetInt(AdsWrapper::ConsentValue, 1);
  engine().LoadSceneNow("CharacterSelection");
  Autopilot* pilot = Autopilot::Install(engine(), {.patient = 4, .gameplay = 2});
  mvtest::SceneDriver play;

  ASSERT_TRUE(play.WaitUntil([&] { return pilot->gaveUp(); }, 45, "the autopilot to give up"));
  EXPECT_EQ(mv::Log::Count("tapped Patients/Unlock4", mv::LogLevel::Info), 3u);
  EXPECT_EQ(mv::Log::Count("tapped Patients/Character4", mv::LogLevel::Info), 0u) << "a locked card was tapped";
  EXPECT_NE(pilot->whyItGaveUp().find("in CharacterSelection: patient 4 is locked"), std::string::npos)
      << pilot->whyItGaveUp();
  EXPECT_EQ(mv::Log::Count("Autopilot: gave up", mv::LogLevel::Error), 1u);
  EXPECT_TRUE(engine().quitRequested());
  EXPECT_EQ(engine().activeScene().name(), "CharacterSelection");
  EXPECT_FALSE(engine().prefs().HasKey(MyConstants::CharUnlockKey(4))) << "the autopilot never sets state";
}

// Only finishing the gameplay before it opens a gameplay, and nothing on the
// selection screen does: the autopilot says so, with the gameplay to play
// first, and ends the run, writing no key.
struct LockedCase {
  const char* name;
  std::vector<const char*> open;  // gameplay keys stored as true
  int gameplay;
  const char* advice;
  friend void PrintTo(const LockedCase& c, std::ostream* os) { *os << c.name; }
};

class AutopilotLockedGameplayTest : public AutopilotFixture, public ::testing::WithParamInterface<LockedCase> {};

TEST_P(AutopilotLockedGameplayTest, GivesUpAndSaysWhichGameplayToPlayFirst) {
  const LockedCase& c = GetParam();
  for (const char* key : c.open) MyUtils::SetBool(key, true);
  engine().LoadSceneNow("CharacterSelection");
  Autopilot* pilot = Autopilot::Install(engine(), {.patient = 1, .gameplay = c.gameplay});
  mvtest::SceneDriver play;

  ASSERT_TRUE(play.WaitUntil([&] { return pilot->gaveUp(); }, 15, "the autopilot to give up"));
  EXPECT_EQ(engine().activeScene().name(), "GPSelectionScreen");
  const std::string& why = pilot->whyItGaveUp();
  EXPECT_NE(why.find("gameplay " + std::to_string(c.gameplay) + " is locked"), std::string::npos) << why;
  EXPECT_NE(why.find(c.advice), std::string::npos) << why;
  EXPECT_EQ(mv::Log::Count("tapped Scroller/GamePlay", mv::LogLevel::Info), 0u);
  EXPECT_TRUE(engine().quitRequested());
  for (const char* key : {"level_1_unlock", "level_3_unlock", "level_4_unlock", "level_5_unlock"})
    EXPECT_EQ(engine().prefs().HasKey(key),
              std::find_if(c.open.begin(), c.open.end(), [&](const char* k) { return std::string(k) == key; }) !=
                  c.open.end())
        << key;
}

INSTANTIATE_TEST_SUITE_P(
    Locks, AutopilotLockedGameplayTest,
    ::testing::Values(LockedCase{"GameplayTwoOnAFreshInstall", {}, 2, "Play gameplay 1 first (--gameplay 1)"},
                      LockedCase{"GameplayThreeOnAFreshInstall", {}, 3,
                                 "Gameplay 2 is locked too: play gameplay 1 first (--gameplay 1), then gameplay 2"},
                      LockedCase{"GameplayFourWithGameplayThreeOpen", {"level_1_unlock", "level_3_unlock"}, 4,
                                 "Play gameplay 3 first (--gameplay 3)"},
                      LockedCase{"GameplayFourWithOnlyGameplayFiveOpen", {"level_5_unlock"}, 4,
                                 "Gameplays 2 to 3 are locked too: play gameplay 1 first"}),
    [](const ::testing::TestParamInfo<LockedCase>& p) { return p.param.name; });

// The gameplay list slides to the newest open gameplay; a card it leaves out
// of view (or half in it) is brought back with the list's arrows, one card a
// tap, before it is tapped.
struct ScrollCase {
  const char* name;
  std::vector<const char*> open;  // gameplay keys stored as true
  int gameplay;
  const char* arrow;
  int arrowTaps;
  friend void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }
};

class AutopilotScrollTest : public AutopilotFixture, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(AutopilotScrollTest, BringsTheChosenCardIntoViewWithTheArrowsBeforeTappingIt) {
  const ScrollCase& c = GetParam();
  std::string reached;
  for (const char* scene : {"Angina_Char1", "SurgeryPreperation_1"})
    engine().RegisterScene(scene, [&reached, scene](mv::Scene& s) {
      reached = scene;
      s.CreateObject("Stand-in");
    });
  for (const char* key : c.open) MyUtils::SetBool(key, true);
  engine().LoadSceneNow("CharacterSelection");
  Autopilot* pilot = Autopilot::Install(engine(), {.patient = 1, .gameplay = c.gameplay});
  mvtest::SceneDriver play;

  const char* first = c.gameplay == 1 ? "Angina_Char1" : "SurgeryPreperation_1";
  ASSERT_TRUE(play.WaitUntil([&] { return reached == first; }, 40, first))
      << "stuck after " << pilot->lastStep();
  EXPECT_EQ(Constans::GP_NO, c.gameplay);
  EXPECT_EQ(mv::Log::Count(std::string("tapped ") + c.arrow, mv::LogLevel::Info), static_cast<std::size_t>(c.arrowTaps));
  EXPECT_EQ(mv::Log::Count("tapped Arrow", mv::LogLevel::Info), static_cast<std::size_t>(c.arrowTaps))
      << "an arrow the wrong way";
  EXPECT_EQ(mv::Log::Count("tapped Scroller/GamePlay", mv::LogLevel::Info), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, AutopilotScrollTest,
    ::testing::Values(ScrollCase{"GameplayOneWithGameplayFiveOpen", {"level_5_unlock"}, 1, "ArrowLeft", 3},
                      ScrollCase{"GameplayOneWithGameplayFourOpen", {"level_4_unlock"}, 1, "ArrowLeft", 2},
                      // The list rests with gameplay 3 in the middle: card 1 is half out of view.
                      ScrollCase{"GameplayOneHalfOutOfView", {"level_1_unlock", "level_3_unlock"}, 1, "ArrowLeft", 1},
                      ScrollCase{"GameplayTwoWithAllOpen",
                                 {"level_1_unlock", "level_3_unlock", "level_4_unlock", "level_5_unlock"}, 2,
                                 "ArrowLeft", 2},
                      ScrollCase{"GameplayFiveWhereTheListStops",
                                 {"level_1_unlock", "level_3_unlock", "level_4_unlock", "level_5_unlock"}, 5,
                                 "ArrowRight", 0},
                      // On a fresh list card 3 pokes out on the right.
                      ScrollCase{"GameplayThreeOnTheRestingList", {"level_1_unlock", "level_3_unlock"}, 3, "ArrowRight",
                                 0}),
    [](const ::testing::TestParamInfo<ScrollCase>& p) { return p.param.name; });

// When the screen lacks what the autopilot needs, it does not wait for ever:
// after 20 s with nothing it recognises to do (or 60 s of watching a wait
// that does not end) it says where it stood and what it looked for, and ends
// the run.
struct StallCase {
  const char* name;
  const char* scene;  // the stand-in scene, loaded first
  std::function<void(mv::Scene&)> build;
  int patient;
  double notBefore;   // the autopilot is still at it this long after the start
  double by;          // and has given up by then
  std::vector<std::string> why;  // parts of its reason
  friend void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }
};

class AutopilotStallTest : public AutopilotFixture, public ::testing::WithParamInterface<StallCase> {};

TEST_P(AutopilotStallTest, SaysWhyAndEndsTheRunInsteadOfWaitingForEver) {
  const StallCase& c = GetParam();
  engine().RegisterScene(c.scene, c.build);
  MyUtils::SetInt(AdsWrapper::ConsentValue, 1);
  engine().LoadSceneNow(c.scene);
  Autopilot* pilot = Autopilot::Install(engine(), {.patient = c.patient, .gameplay = 1});
  mvtest::SceneDriver play;

  play.WaitRealtime(c.notBefore);
  EXPECT_FALSE(pilot->gaveUp()) << "gave up too soon: " << pilot->whyItGaveUp();
  EXPECT_FALSE(engine().quitRequested());
  ASSERT_TRUE(play.WaitUntil([&] { return pilot->gaveUp(); }, c.by - c.notBefore, "the autopilot to give up"));
  for (const std::string& part : c.why)
    EXPECT_NE(pilot->whyItGaveUp().find(part), std::string::npos) << pilot->whyItGaveUp() << "\nlacks: " << part;
  EXPECT_TRUE(mv::Log::Contains("Autopilot: gave up in " + std::string(c.scene), mv::LogLevel::Error));
  EXPECT_TRUE(engine().quitRequested());
  // Given up, it stays still.
  const int steps = pilot->steps();
  play.Frames(300);
  EXPECT_EQ(pilot->steps(), steps) << pilot->lastStep();
}

INSTANTIATE_TEST_SUITE_P(
    Stalls, AutopilotStallTest,
    ::testing::Values(
        StallCase{"AMainMenuWithoutItsPlayButton", "MainMenu",
                  [](mv::Scene& s) {
                    mv::GameObject* canvas = prefab::Canvas(s);
                    prefab::Picture(canvas, "Background", "menu/background", 0, 0, 1920, 1080);
                  },
                  1, 19, 22, {"in MainMenu", "nothing to do for 20 s", "looked for PlayButton"}},
        StallCase{"AToolWithoutItsTarget", "Angina_Char1",
                  [](mv::Scene& s) {
                    prefab::SoundControllerObject(s);
                    mv::GameObject* canvas = prefab::Canvas(s);
                    const prefab::ToolTrayParts tray = prefab::ToolTray(canvas, {.slots = 1});
                    auto* therm = prefab::PlaceTool<SP_Therm>(
                        tray.slots[0], {.name = "Thermometer", .traySprite = "tools/thermometer_tray",
                                        .heldSprite = "tools/thermometer", .waitingX = 0});
                    therm->gameObject().tag = tags::kMoveTool;  // ready in the tray, but no ThermCollider anywhere
                  },
                  1, 19, 22, {"in Angina_Char1", "looked for the target ThermCollider for SP_Therm"}},
        StallCase{"ARewardedVideoThatNeverEnds", "CharacterSelection",
                  [](mv::Scene& s) {
                    prefab::AdsLayerSettings::Current().primaryFillRate = 1;
                    prefab::AdsLayerSettings::Current().rewardedVideoLength = 1000;
                    scenes::BuildCharacterSelection(s);
                  },
                  2, 50, 70, {"in CharacterSelection", "watched the rewarded video for 60 s and nothing else came"}}),
    [](const ::testing::TestParamInfo<StallCase>& p) { return p.param.name; });

// The end of a gameplay: the well-done popup's button is pressed once, and
// the gift it brings is tapped once; the gift leads back to the patients.
TEST_F(AutopilotTest, PressesWellDoneThenTapsTheGift) {
  int doneTaps = 0;
  engine().RegisterScene("Angina_Char1", [&doneTaps](mv::Scene& s) {
    mv::GameObject* canvas = s.CreateObject("Canvas");
    prefab::SoundControllerObject(s);
    const prefab::WellDonePopupParts done = prefab::WellDonePopup(canvas);
    const prefab::RewardPopupParts gift = prefab::RewardPopup(canvas);  // over the popup
    done.done->GetComponent<mv::Button>()->listeners.emplace_back([&doneTaps, reward = gift.root] {
      ++doneTaps;
      reward->SetActive(true);
    });
    done.root->SetActive(true);
    done.script->Animate();
    prefab::ScreenFade(s);
  });
  MyUtils::SetBool(MyConstants::KEY_IS_APP_LAUNCHED_FIRST_TIME, true);
  engine().LoadSceneNow("Angina_Char1");
  Constans::CHAR_NO = 1;
  Constans::GP_NO = 1;
  Autopilot::Install(engine(), {.patient = 1, .gameplay = 1});
  ASSERT_TRUE(RunUntilScene("CharacterSelection", 20)) << "stuck in " << engine().activeScene().name();
  EXPECT_EQ(doneTaps, 1);
  EXPECT_EQ(mv::Log::Count("tapped WellDone/Done", mv::LogLevel::Info), 1u);
  EXPECT_EQ(mv::Log::Count("tapped Reward/Gift", mv::LogLevel::Info), 1u);
}

// The autopilot looks the screen over every frame, but walks the scenes for
// it only when the scene tree has changed: a screen that stands still is not
// walked again, and a control made later is found at the next look.
TEST_F(AutopilotTest, FindsAControlMadeLaterWithoutWalkingAStillScreenEveryFrame) {
  mv::GameObject* canvas = nullptr;
  engine().RegisterScene("Angina_Char1", [&canvas](mv::Scene& s) {
    canvas = prefab::Canvas(s);
    prefab::Picture(canvas, "Background", "angina/background", 0, 0, 1920, 1080);
  });
  MyUtils::SetInt(AdsWrapper::ConsentValue, 1);
  engine().LoadSceneNow("Angina_Char1");
  Autopilot* pilot = Autopilot::Install(engine(), {.patient = 1, .gameplay = 1});
  mvtest::SceneDriver play;

  play.Frames(60);
  const std::uint64_t walks = pilot->sceneWalks();
  EXPECT_GE(walks, 1u);
  play.Frames(120);
  EXPECT_EQ(pilot->sceneWalks(), walks) << "a screen that did not change was walked again";

  int taps = 0;
  mv::GameObject* ok = prefab::Picture(canvas, "OkButton", "angina/ok_button", 780, -60, 260, 120);
  ok->AddComponent<mv::Button>()->listeners.emplace_back([&taps] { ++taps; });
  ASSERT_TRUE(play.WaitUntil([&] { return taps > 0; }, 3, "the new OK button to be tapped"));
  EXPECT_EQ(pilot->sceneWalks(), walks + 1);
  EXPECT_EQ(mv::Log::Count("tapped OkButton", mv::LogLevel::Info), 1u);
  EXPECT_FALSE(pilot->gaveUp()) << pilot->whyItGaveUp();
}

// Every Carry row names a target and a hold time, every Press row a calm pace
// (the pressure bulb warns at 0.3 s or less), and no key is listed twice for
// the same job; a tool with several jobs (the tongs lift the heart, then
// massage it) has its rows side by side, told apart by target or part; a
// part it only watches is never one it works.
TEST(AutopilotToolTable, RowsAreCompleteAndUnique) {
  const auto rows = autopilot::ToolTable();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const autopilot::ToolRow& r = rows[i];
    if (r.work == autopilot::Work::Carry) {
      EXPECT_GT(std::string(r.target).size(), 0u) << r.key;
      EXPECT_GT(r.holdSeconds, 0.5) << r.key;
    }
    if (r.work == autopilot::Work::Press) {
      EXPECT_GT(r.presses, 0) << r.key;
      EXPECT_GT(r.everySeconds, 0.3) << r.key;
    }
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      const autopilot::ToolRow& other = rows[j];
      const bool samePart = std::string(r.key) == other.key && std::string(r.under) == other.under;
      const bool sameJob = std::string(r.target) == other.target && std::string(r.part) == other.part;
      EXPECT_FALSE(samePart && r.work == other.work && sameJob) << r.key << " twice";
      if (samePart && r.work == other.work) {
        EXPECT_EQ(j, i + 1) << r.key << "'s jobs stand apart";
      }
      EXPECT_FALSE(samePart && (r.work == autopilot::Work::Wait) != (other.work == autopilot::Work::Wait))
          << r.key << " is both watched and worked";
    }
  }
  EXPECT_EQ(autopilot::CarryRowFor("SP_Oxygen")->target, std::string("OxygenCollider"));
  EXPECT_EQ(autopilot::CarryRowFor("NoSuchTool"), nullptr);
  EXPECT_EQ(autopilot::CarryRowsFor("HS_Tongs").size(), 2u);
  EXPECT_EQ(autopilot::CarryRowsFor("HS_Sew").size(), 2u);
  EXPECT_EQ(autopilot::CarryRowsFor("SP_Oxygen").size(), 1u);
  EXPECT_TRUE(autopilot::CarryRowsFor("NoSuchTool").empty());
  EXPECT_EQ(autopilot::PressRowFor("SP_Oxygen"), nullptr) << "a Carry key is no Press key";
}

}  // namespace
}  // namespace medivane
