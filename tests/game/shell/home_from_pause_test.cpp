// Home from the settings control, in every scene that carries one: the
// player pauses (where the scene offers the pause button), goes home, and the
// screen they land on must take their next tap, whatever game time the way
// home left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/pointer_driver.h"
#include "engine/ui/button.h"
#include "game/common/scene_names.h"
#include "game/scenes/scene_registry.h"
#include "game/shell/settings_button.h"
#include "support/game_fixture.h"

namespace medivane {
namespace {

// The button each screen reached by Home offers first.
const std::map<std::string, std::string>& FirstButtonOf() {
  static const std::map<std::string, std::string> m{
      {scene_names::kMainMenu, "PlayButton"},
      {scene_names::kCharacterSelection, "Character1"},
  };
  return m;
}

class HomeFromPauseTest : public mvtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RegisterGameScenes(engine());
  }

  // The registered scenes that carry the settings control, found by loading
  // each one.
  std::vector<std::string> ScenesWithSettings() {
    std::vector<std::string> found;
    for (const std::string& name : engine().SceneNames()) {
      if (!engine().LoadSceneNow(name)) continue;
      engine().Step();
      if (engine().FindObjectOfType<SettingsButton>()) found.push_back(name);
    }
    return found;
  }

  mv::GameObject& Under(mv::GameObject& root, const char* path) {
    mv::GameObject* g = root.Find(path);
    if (!g) throw std::runtime_error(std::string("the settings control has no ") + path);
    return *g;
  }

  mv::PointerDriver finger;
};

TEST_F(HomeFromPauseTest, TheGameplayAndMenuScenesCarryTheSettingsControl) {
  const std::vector<std::string> scenes = ScenesWithSettings();
  for (const std::string& name : {scene_names::Angina(1), scene_names::SurgeryPreparation(3),
                                 std::string(scene_names::kHeartTransplant), std::string(scene_names::kPrefabTest)})
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), name), scenes.end()) << name;
  EXPECT_EQ(std::find(scenes.begin(), scenes.end(), scene_names::kMainMenu), scenes.end());
}

TEST_F(HomeFromPauseTest, TheScreenReachedByHomeTakesATapWithinThreeSeconds) {
  const std::vector<std::string> scenes = ScenesWithSettings();
  ASSERT_FALSE(scenes.empty());
  for (const std::string& name : scenes) {
    SCOPED_TRACE(name);
    mv::Time::SetTimeScale(1);
    ASSERT_TRUE(engine().LoadSceneNow(name));
    engine().RunFor(3.5);  // the scene's own fade-in lets go of the pointer
    SettingsButton* settings = engine().FindObjectOfType<SettingsButton>();
    ASSERT_NE(settings, nullptr);
    mv::GameObject& control = settings->gameObject();

    mv::GameObject& pause = Under(control, "PauseButton");
    if (pause.activeInHierarchy()) {
      finger.Tap(pause);
      ASSERT_TRUE(Under(control, "PausePanel").activeInHierarchy()) << "the pause button did not answer";
      ASSERT_EQ(mv::Time::timeScale(), 0.0);
      engine().RunFor(0.5);
      finger.Tap(Under(control, "PausePanel/Card/Home"));
    } else {
      // No pause here (the selection screens): home is in the gear's fan.
      finger.Tap(Under(control, "Fan/Gear"));
      engine().RunFor(1.1);
      finger.Tap(Under(control, "Fan/Home"));
    }
    ASSERT_TRUE(engine().RunUntil([&] { return engine().activeScene().name() != name; }, 0.5)) << "Home did not leave";
    const std::string landed = engine().activeScene().name();
    const auto first = FirstButtonOf().find(landed);
    ASSERT_NE(first, FirstButtonOf().end()) << "Home led to " << landed << ", a screen this test does not know";
    SCOPED_TRACE("landed on " + landed);

    const double gameTime = mv::Time::time();
    engine().RunFor(3.0);
    EXPECT_GT(mv::Time::time(), gameTime + 2.9) << "game time must run on the screen Home leads to";
    mv::GameObject* button = engine().Find(first->second);
    ASSERT_NE(button, nullptr) << first->second;
    const std::uint64_t clicks = button->GetComponent<mv::Button>()->clicks();
    finger.Tap(*button);
    EXPECT_EQ(button->GetComponent<mv::Button>()->clicks(), clicks + 1) << first->second << " took no tap";
  }
}

}  // namespace
}  // namespace medivane
