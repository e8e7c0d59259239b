// The first gameplay, end to end: from the start-up screen on a fresh data
// directory, the autopilot plays angina for each patient through the pointer
// alone. The first completion unlocks gameplay 2 and shows the gift, whose tap
// leads back to the patients; the next completion leaves through the done
// button; the gameplay selection then shows gameplay 2 open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/platform/analytics.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "game/autopilot/autopilot.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/scene_registry.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "support/engine_fixture.h"

namespace medivane {
namespace {

class AnginaEndToEnd : public mvtest::EngineTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    saved_ = prefab::AdsLayerSettings::Current();
    prefab::AdsLayerSettings::Current().primaryFillRate = 0;  // no full-screen ads in the way
    prefab::AdsLayerSettings::Current().secondaryFillRate = 0;
    prefab::AdsLayerSettings::Current().appOpenFillRate = 0;
    Constans::Reset();
    if (auto* rec = mv::Analytics::Recorder()) rec->Clear();
    RegisterGameScenes(engine());
  }
  void TearDown() override {
    prefab::AdsLayerSettings::Current() = saved_;
    mv::Time::SetTimeScale(1);
    Constans::Reset();
    EngineTest::TearDown();
  }
  bool RunUntil(const std::function<bool()>& done, double limit) {
    const double end = mv::Time::time() + limit;
    while (!done()) {
      if (mv::Time::time() > end) return false;
      engine().Step();
    }
    return true;
  }
  bool RunUntilScene(const std::string& scene, double limit) {
    return RunUntil([&] { return engine().activeScene().name() == scene; }, limit);
  }
  // Index of the first event at or after `from` with this parameter (and value, when given).
  std::size_t Find(const std::string& parameter, const std::string& value, std::size_t from) {
    const auto& ev = mv::Analytics::Recorder()->events();
    for (std::size_t i = from; i < ev.size(); ++i)
      if (ev[i].parameter == parameter && (value.empty() || ev[i].value == value)) return i;
    return ev.size();
  }
  prefab::AdsLayerSettings saved_;
};

TEST_P(AnginaEndToEnd, PlaysGameplayOneTwiceAndOpensGameplayTwo) {
  const int patient = GetParam();
  const std::string scene = "Angina_Char" + std::to_string(patient);
  // A player who has earned this patient (patient 1 is always open).
  if (patient > 1) engine().prefs().SetInt(MyConstants::CharUnlockKey(patient), 1);
  Autopilot::Install(engine(), {.patient = patient, .gameplay = 1});
  engine().LoadSceneNow(kStartScene);

  // First completion: the gift, whose tap leads back to the patients.
  ASSERT_TRUE(RunUntilScene(scene, 60)) << "never reached " << scene;
  ASSERT_TRUE(RunUntilScene("CharacterSelection", 240)) << "the first play did not come back";
  EXPECT_TRUE(MyUtils::GetBool(MyConstants::LEVEL_2_UNLOCK));
  EXPECT_FALSE(engine().prefs().HasKey("level_2_unlock"));
  EXPECT_EQ(mv::Log::Count("Autopilot: tapped Reward/Gift"), 1u);

  // The walk's analytics, in the order the screens log them.
  const std::vector<std::pair<std::string, std::string>> order = {
      {"MainMenu", "MainMenuStart"},         {"MainMenu", "MainMenuEnd"},
      {"CharacterSelection", "CharacterSelectionStart"}, {"CharacterSelection", "CharacterSelectionEnd"},
      {"LevelSelection", "LevelSelectionStart"},         {"LevelSelection", "LevelSelectionEnd"},
      {"Started", "Level1"},                 {"Completed", "Level1"},
      {"Next", "Level1"}};
  std::size_t at = 0;
  for (const auto& [parameter, value] : order) {
    at = Find(parameter, value, at);
    ASSERT_LT(at, mv::Analytics::Recorder()->size()) << parameter << " = " << value << " missing or out of order";
  }

  // A later completion leaves through the done button: no second gift.
  ASSERT_TRUE(RunUntilScene(scene, 60)) << "the second play did not start";
  ASSERT_TRUE(RunUntilScene("CharacterSelection", 240)) << "the second play did not come back";
  EXPECT_EQ(mv::Log::Count("Autopilot: tapped Reward/Gift"), 1u);
  EXPECT_EQ(mv::Log::Count("Autopilot: tapped WellDone/Done"), 2u);

  // The gameplay selection now shows gameplay 2 open.
  ASSERT_TRUE(RunUntilScene("GPSelectionScreen", 30));
  engine().Step();
  mv::GameObject* card = engine().activeScene().Find("GamePlay2");
  ASSERT_NE(card, nullptr);
  auto* button = card->GetComponent<mv::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->interactable);
  EXPECT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u) << "the walk logged errors";
}

INSTANTIATE_TEST_SUITE_P(EveryPatient, AnginaEndToEnd, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& p) { return "Patient" + std::to_string(p.param); });

}  // namespace
}  // namespace medivane
