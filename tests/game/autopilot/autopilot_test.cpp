// The autopilot on a fresh install: from the start-up screen, through the
// consent question and the menus, into the chosen gameplay, and through the
// preparation checks to the surgery, by the pointer alone.
#include <gtest/gtest.h>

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
#include "game/tools/sp_manager.h"
#include "support/engine_fixture.h"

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

class AutopilotTest : public mvtest::EngineTest, public ::testing::WithParamInterface<PlayCase> {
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
        PlayCase{"Patient1Gameplay2", 1, 2, "SurgeryPreperation_", SP_Manager::kSurgeryScene, kCheckUp},
        PlayCase{"Patient3Gameplay2", 3, 2, "SurgeryPreperation_", SP_Manager::kSurgeryScene, kCheckUp},
        // The angina ends on the well-done popup and the gift, back on the patients.
        PlayCase{"Patient1Gameplay1", 1, 1, "Angina_Char", "CharacterSelection", kAngina, MyConstants::LEVEL_2_UNLOCK},
        PlayCase{"Patient3Gameplay1", 3, 1, "Angina_Char", "CharacterSelection", kAngina, MyConstants::LEVEL_2_UNLOCK},
        // Picked up where the game stands: on the patient screen.
        PlayCase{"FromThePatientScreen", 1, 2, "SurgeryPreperation_", SP_Manager::kSurgeryScene, kCheckUp, "",
                 "CharacterSelection"}),
    [](const ::testing::TestParamInfo<PlayCase>& p) { return p.param.name; });

// A patient that is still locked takes the tap and leads nowhere: the
// autopilot stops tapping after a few tries and says why, once.
TEST_F(AutopilotTest, ALockedPatientIsTriedAFewTimesThenReported) {
  engine().LoadSceneNow("CharacterSelection");
  Autopilot* pilot = Autopilot::Install(engine(), {.patient = 4, .gameplay = 2});
  engine().RunFor(40);
  EXPECT_EQ(engine().activeScene().name(), "CharacterSelection");
  EXPECT_EQ(mv::Log::Count("tapped Patients/Character4", mv::LogLevel::Info), std::size_t(Autopilot::kMenuTries));
  EXPECT_EQ(mv::Log::Count("is it locked?", mv::LogLevel::Warning), 1u);
  EXPECT_FALSE(MyUtils::GetBool(MyConstants::CharUnlockKey(4))) << "the autopilot never sets state";
  EXPECT_EQ(pilot->lastStep(), "Patients/Character4 leads nowhere (locked?); waiting");
}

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

// Every Carry row names a target and a hold time, every Press row a calm pace
// (the pressure bulb warns at 0.3 s or less), and no key is listed twice for
// the same work and place.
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
    for (std::size_t j = i + 1; j < rows.size(); ++j)
      EXPECT_FALSE(r.work == rows[j].work && std::string(r.key) == rows[j].key && std::string(r.under) == rows[j].under)
          << r.key << " twice";
  }
  EXPECT_EQ(autopilot::CarryRowFor("SP_Oxygen")->target, std::string("OxygenCollider"));
  EXPECT_EQ(autopilot::CarryRowFor("NoSuchTool"), nullptr);
  EXPECT_EQ(autopilot::PressRowFor("SP_Oxygen"), nullptr) << "a Carry key is no Press key";
}

}  // namespace
}  // namespace medivane
