// The start-up scene: first-launch defaults, what later launches keep, and
// the hand-over to the main menu.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "game/scenes/scene_registry.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/common/singleton.h"
#include "support/engine_fixture.h"

namespace medivane {
namespace {

class StartupTest : public mvtest::EngineTest {
 protected:
  // Constans holds static values that outlive an engine restart within one test run, so they are
  // reset first. The scenes must be registered before LoadSceneNow() can find kStartScene by name.
  void Launch() {
    Constans::Reset();
    RegisterGameScenes(engine());
    engine().LoadSceneNow(kStartScene);
  }
  // Goes through Launch() again, so the scenes are registered anew after Restart(). The tests
  // using it count on the stored preferences outlasting the restart.
  void Relaunch() {
    Restart();
    Launch();
  }
};

TEST_F(StartupTest, AFreshInstallHoldsExactlyTheFourFirstLaunchKeys) {
  Launch();
  engine().RunFor(0.5);
  // A second store opened on the same folder shows what has reached the disk, not just what the
  // game holds in memory. The comparison depends on order: capitals sort before small letters, so
  // SfxKeySound leads.
  mv::PreferenceStore reopened(dataDir());
  EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"SfxKeySound", "char_unlock_1", "isapplaunchedfirsttime", "keysound"}));
  for (const auto& k : reopened.Keys()) EXPECT_EQ(reopened.GetInt(k), 1) << k;
}

TEST_F(StartupTest, LoadsTheMainMenuFourTenthsOfASecondAfterStarting) {
  Launch();
  EXPECT_TRUE(mv::Log::Contains("-- Loading Main Scene --", mv::LogLevel::Debug));
  // 0.38 s and then 0.38 + 0.04 = 0.42 s bracket the 0.4 s hand-over with 0.02 s to spare on
  // either side.
  engine().RunFor(0.38);
  EXPECT_EQ(engine().activeScene().name(), "Splash");
  engine().RunFor(0.04);
  EXPECT_EQ(engine().activeScene().name(), "MainMenu");
}

TEST_F(StartupTest, LaterLaunchesKeepThePlayersSwitches) {
  Launch();
  engine().RunFor(0.5);
  MyUtils::SetBool(MyConstants::KEY_SOUND, false);  // the player turned the music off
  MyUtils::SetInt(MyConstants::SFX_KEY_SOUND, 0);
  Relaunch();
  engine().RunFor(0.5);
  EXPECT_FALSE(MyUtils::GetBool(MyConstants::KEY_SOUND));
  EXPECT_FALSE(MyUtils::GetBool(MyConstants::SFX_KEY_SOUND));
  EXPECT_TRUE(MyUtils::GetBool(MyConstants::CHAR_1_UNLOCK));
}

TEST_F(StartupTest, PatientOneIsUnlockedAgainAtEveryLaunch) {
  Launch();
  engine().RunFor(0.5);
  MyUtils::SetInt(MyConstants::CHAR_1_UNLOCK, 0);
  Relaunch();
  // Nothing runs between the relaunch and this check, so the unlock has to be written while the
  // start scene loads, not some frames later.
  EXPECT_EQ(MyUtils::GetInt(MyConstants::CHAR_1_UNLOCK), 1);
}

TEST_F(StartupTest, ABoolReadsTrueOnlyForExactlyOne) {
  Launch();
  // Plain C++ conversion would turn 2, -1 and 100 into true; GetBool() must compare with one
  // instead.
  const struct {
    int stored;
    bool reads;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {100, false}};
  for (const auto& c : cases) {
    MyUtils::SetInt(MyConstants::LEVEL_2_UNLOCK, c.stored);
    EXPECT_EQ(MyUtils::GetBool(MyConstants::LEVEL_2_UNLOCK), c.reads) << c.stored;
  }
  // A string under a bool key reads as false, an absent key too.
  MyUtils::SetString(MyConstants::LEVEL_3_UNLOCK, "1");
  EXPECT_FALSE(MyUtils::GetBool(MyConstants::LEVEL_3_UNLOCK));
  EXPECT_FALSE(MyUtils::GetBool("level_4_unlock"));
}

TEST_F(StartupTest, ADamagedPreferenceFileStartsFromDefaultsAndIsKeptAside) {
  {
    std::FILE* f = std::fopen((dataDir() / "prefs.json").c_str(), "w");
    // The text stops inside the values object, so it cannot be parsed. The 0 for keysound must not
    // be salvaged from it: the check below expects the default.
    std::fputs("{\"format\": 1, \"values\": {\"keysound\": 0", f);  // cut short
    std::fclose(f);
  }
  Launch();
  engine().RunFor(0.5);
  EXPECT_EQ(engine().activeScene().name(), "MainMenu");
  EXPECT_TRUE(MyUtils::GetBool(MyConstants::KEY_SOUND));
  int damaged = 0;
  // rfind() with position 0 tests for a prefix, so whatever follows the dash may vary.
  for (auto& e : std::filesystem::directory_iterator(dataDir()))
    if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) ++damaged;
  EXPECT_EQ(damaged, 1);
}

struct Screen : Singleton<Screen> {
  MV_SCRIPT(Screen)
};

TEST_F(StartupTest, SingletonFindsTheLiveInstanceAndForgetsADestroyedOne) {
  engine().RegisterScene("WithScreen", [](mv::Scene& s) { s.CreateObject("screen")->AddComponent<Screen>(); });
  engine().RegisterScene("Empty", [](mv::Scene&) {});
  EXPECT_EQ(Screen::Instance(), nullptr);
  engine().LoadSceneNow("WithScreen");
  Screen* first = Screen::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Screen::Instance(), first);
  engine().LoadSceneNow("Empty");
  EXPECT_EQ(Screen::Instance(), nullptr);
  engine().LoadSceneNow("WithScreen");
  // Not compared with first: that object is gone, and a new one may be given the same address.
  EXPECT_NE(Screen::Instance(), nullptr);
}

}  // namespace
}  // namespace medivane
