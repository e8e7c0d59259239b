#pragma once
// The end-to-end runs: the real game from its start-up screen on a data
// directory of its own (fresh for every test), played by the autopilot as a
// player would. Every ad is there (each network always has an ad, so every
// rewarded video can be watched and every interstitial must be closed), but no
// app-open ad: a headless run never goes to the background.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/analytics.h"
#include "engine/platform/url_opener.h"
#include "game/autopilot/autopilot.h"
#include "game/common/constans.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/scene_registry.h"
#include "support/engine_fixture.h"
#include "support/scene_driver.h"

namespace medivane {

class AutopilotRun : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    saved_ = prefab::AdsLayerSettings::Current();
    prefab::AdsLayerSettings& ads = prefab::AdsLayerSettings::Current();
    ads.primaryFillRate = 1;
    ads.secondaryFillRate = 0;
    ads.appOpenFillRate = 0;
    if (auto* rec = mv::Analytics::Recorder()) rec->Clear();
    if (auto* url = mv::Url::Headless()) url->Clear();
    Launch();
  }
  void TearDown() override {
    prefab::AdsLayerSettings::Current() = saved_;
    mv::Time::SetTimeScale(1);
    Constans::Reset();
    EngineTest::TearDown();
  }

  // Starts the game as the app does: its scenes, fresh selections.
  void Launch() {
    Constans::Reset();
    RegisterGameScenes(engine());
  }
  // Quits the game as the app does at its end, and starts it again on the same data.
  void Relaunch() {
    engine().Quit();
    Restart();
    Launch();
  }
  // The autopilot, from the start-up screen.
  Autopilot* Play(int patient, int gameplay) {
    Autopilot* pilot = Autopilot::Install(engine(), {.patient = patient, .gameplay = gameplay});
    engine().LoadSceneNow(kStartScene);
    return pilot;
  }
  // Index of the first analytics event at or after `from` with this
  // parameter (and value, when given); the count of events when none.
  std::size_t Find(const std::string& parameter, const std::string& value, std::size_t from) {
    const auto& ev = mv::Analytics::Recorder()->events();
    for (std::size_t i = from; i < ev.size(); ++i)
      if (ev[i].parameter == parameter && (value.empty() || ev[i].value == value)) return i;
    return ev.size();
  }
  // Hands the game to an autopilot asked for another patient and gameplay
  // (the one playing now leaves first).
  Autopilot* Replace(Autopilot* pilot, int patient, int gameplay) {
    engine().Destroy(&pilot->gameObject());
    engine().Step();
    return Autopilot::Install(engine(), {.patient = patient, .gameplay = gameplay});
  }
  // Runs until `scene` is on; fails the test when it is not within `limit`
  // s, or the autopilot gave up on the way (saying why).
  bool Reach(const std::string& scene, double limit, const Autopilot& pilot) {
    play_.WaitUntil([&] { return play_.SceneName() == scene || pilot.gaveUp(); }, limit, scene);
    if (pilot.gaveUp()) {
      // Its last steps and the game's last warnings, to see what went on.
      std::string steps;
      std::size_t shown = 0;
      const auto& entries = mv::Log::Entries();
      for (auto it = entries.rbegin(); it != entries.rend() && shown < 12; ++it)
        if (it->text.rfind("Autopilot: ", 0) == 0 || it->level >= mv::LogLevel::Warning) {
          steps = "  " + it->text + "\n" + steps;
          ++shown;
        }
      ADD_FAILURE() << "on the way to " << scene << " the autopilot gave up " << pilot.whyItGaveUp() << "\n" << steps;
    }
    return play_.SceneName() == scene;
  }

  mvtest::SceneDriver play_;
  prefab::AdsLayerSettings saved_;
};

}  // namespace medivane
