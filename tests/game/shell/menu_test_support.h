#pragma once
// What the main-menu, fade, quit-popup and decoration tests share: a fresh
// engine with the game's scenes, a player whose first launch is behind them
// (both sound switches on, the ad consent answered), and ways to look at what
// was heard, logged and opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/platform/analytics.h"
#include "engine/platform/audio.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/image.h"
#include "game/scenes/scene_registry.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "support/engine_fixture.h"

namespace medivane::menutest {

class MenuTest : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Constans::Reset();
    mv::Analytics::SetSink(nullptr);
    if (auto* audio = mv::Audio::Headless()) audio->ClearPlays();
    if (auto* urls = mv::Url::Headless()) urls->Clear();
    MyUtils::SetBool(MyConstants::KEY_SOUND, true);
    MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, true);
    MyUtils::SetBool(MyConstants::KEY_IS_APP_LAUNCHED_FIRST_TIME, true);
    MyUtils::SetInt(MyConstants::SET_CONSENT, 1);
    RegisterGameScenes(engine());
    // The patient selection stands in as an empty room when it is not there.
    if (!engine().HasScene("CharacterSelection")) engine().RegisterScene("CharacterSelection", [](mv::Scene&) {});
  }
  void TearDown() override {
    Constans::Reset();
    EngineTest::TearDown();
  }

  // Registers `builder` as a scene of its own and loads it.
  void OpenScene(const std::string& name, mv::SceneBuilder builder) {
    engine().RegisterScene(name, std::move(builder));
    ASSERT_TRUE(engine().LoadSceneNow(name));
  }

  // Runs until the unscaled clock reads `t` seconds since the engine began.
  void RunUntilTime(double t) {
    while (mv::Time::unscaledTime() + 1e-9 < t) engine().Step();
  }

  mv::GameObject* Find(const char* name) {
    mv::GameObject* g = engine().Find(name);
    EXPECT_NE(g, nullptr) << name;
    return g;
  }

  // How often `clip` was started, and when each time (unscaled clock).
  static std::vector<double> PlaysOf(const std::string& clip) {
    std::vector<double> at;
    for (const auto& p : mv::Audio::Headless()->plays())
      if (p.clip == clip) at.push_back(p.at);
    return at;
  }

  static std::size_t Events(const char* event, const char* parameter, const char* value) {
    return mv::Analytics::Recorder()->Count(event, parameter, value);
  }
};

}  // namespace medivane::menutest
