// From a fresh install, through the real shell by pointer taps alone: the
// start-up screen, the consent question, the main menu, the patient and the
// treatment, up to the door of the chosen gameplay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/pointer_driver.h"
#include "engine/platform/analytics.h"
#include "engine/prefs/preference_store.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/scene_registry.h"
#include "game/common/constans.h"
#include "support/engine_fixture.h"

namespace medivane {
namespace {

class ShellWalkTest : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    saved_ = prefab::AdsLayerSettings::Current();
    // No full-screen ads in the way of the walk (the ads have tests of their own).
    prefab::AdsLayerSettings::Current().primaryFillRate = 0;
    prefab::AdsLayerSettings::Current().secondaryFillRate = 0;
    prefab::AdsLayerSettings::Current().appOpenFillRate = 0;
    Constans::Reset();
    if (auto* rec = mv::Analytics::Recorder()) rec->Clear();
    RegisterGameScenes(engine());
  }
  void TearDown() override {
    prefab::AdsLayerSettings::Current() = saved_;
    Constans::Reset();
    EngineTest::TearDown();
  }
  mv::GameObject& Part(const std::string& path) {
    mv::GameObject* g = nullptr;
    for (mv::GameObject* root : engine().activeScene().rootObjects())
      if (!g) g = root->name == path ? root : root->Find(path);
    for (mv::GameObject* root : engine().persistentScene().rootObjects())
      if (!g) g = root->name == path ? root : root->Find(path);
    EXPECT_NE(g, nullptr) << path;
    return *g;
  }
  // The position of each of these events in the analytics log.
  std::vector<std::size_t> Order(const std::vector<std::pair<std::string, std::string>>& wanted) {
    std::vector<std::size_t> at;
    const auto& events = mv::Analytics::Recorder()->events();
    for (const auto& [event, value] : wanted) {
      std::size_t i = 0;
      while (i < events.size() && !(events[i].event == event && events[i].value == value)) ++i;
      at.push_back(i);
    }
    return at;
  }
  prefab::AdsLayerSettings saved_;
};

TEST_F(ShellWalkTest, AFreshInstallReachesTheChosenGameplayByTapsAlone) {
  const int patient = 1, gameplay = 1;
  std::string reached;
  engine().RegisterScene("Angina_Char1", [&](mv::Scene&) { reached = "Angina_Char1"; });
  mv::PointerDriver finger;

  engine().LoadSceneNow(kStartScene);
  engine().RunFor(0.5);
  ASSERT_EQ(engine().activeScene().name(), "MainMenu");

  // The first launch asks for consent before any ad; the answer is stored.
  engine().RunFor(0.2);
  ASSERT_TRUE(Part("ConsentDialog/Panel").activeInHierarchy());
  finger.Tap(Part("ConsentDialog/Panel/Card/Yes"));
  EXPECT_FALSE(Part("ConsentDialog/Panel").activeInHierarchy());
  EXPECT_EQ(engine().prefs().GetInt("setConsent", -1), 1);

  engine().RunFor(2.5);  // the fade clears and Play slides in
  finger.Tap(Part("PlayButton"));
  engine().RunFor(4.6);
  ASSERT_EQ(engine().activeScene().name(), "CharacterSelection");

  engine().RunFor(2.1);
  finger.Tap(Part("Patients/Character" + std::to_string(patient)));
  engine().RunFor(1.2);
  ASSERT_EQ(engine().activeScene().name(), "GPSelectionScreen");
  EXPECT_EQ(Constans::CHAR_NO, patient);

  engine().RunFor(2.1);
  finger.Tap(Part("Scroller/GamePlay" + std::to_string(gameplay)));
  engine().RunFor(4.6);
  EXPECT_EQ(reached, "Angina_Char1");
  EXPECT_EQ(Constans::GP_NO, gameplay);

  // The walk's analytics, in the order the screens log them.
  const auto at = Order({{"LevelDesignEvents", "MainMenuStart"},
                         {"MainMenuEvents", "Play"},
                         {"LevelDesignEvents", "MainMenuEnd"}});
  const std::size_t n = mv::Analytics::Recorder()->size();
  for (std::size_t i : at) EXPECT_LT(i, n);
  EXPECT_LT(at[0], at[1]);
  EXPECT_LT(at[1], at[2]);
  EXPECT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u) << "the walk logged errors";
}

}  // namespace
}  // namespace medivane
