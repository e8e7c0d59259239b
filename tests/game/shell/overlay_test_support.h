#pragma once
// The fixture of the overlay tests: the real "PrefabTest" scene (settings
// control, pause popup, count-down with its panels, gift, well-done popup,
// quit popup, ads layer, screen fade), loaded headless with ads that always
// fill, both sound switches on and the consent already given; the finger is
// the real pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/pointer_driver.h"
#include "engine/platform/analytics.h"
#include "engine/platform/audio.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/scene_registry.h"
#include "game/services/ads_wrapper.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/shell/quit_btn.h"
#include "game/shell/sound_controller.h"
#include "support/game_fixture.h"

namespace medivane::overlaytest {

class OverlayTest : public mvtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    prefab::AdsLayerSettings::Current().rewardedVideoLength = 3.0;
    RegisterScenes();
  }

  void RegisterScenes() {
    RegisterGameScenes(engine());
    // The places the overlays lead to, as plain stand-ins where the game has none yet.
    for (const char* name : {"CharacterSelection", "MainMenu"})
      if (!engine().HasScene(name)) engine().RegisterScene(name, [](mv::Scene& s) { prefab::Canvas(s); });
  }

  // Loads the test screen and waits until its fade-in has let go of the pointer.
  void Load() {
    engine().LoadSceneNow("PrefabTest");
    engine().RunFor(2.1);
  }
  // An app restart on the same preferences, back on the test screen.
  void RestartApp() {
    Restart();
    RegisterScenes();
    Load();
  }

  mv::GameObject& Part(const char* path) {
    mv::GameObject* canvas = scene().Find("Canvas");
    mv::GameObject* g = canvas ? canvas->Find(path) : nullptr;
    if (!g) throw std::runtime_error(std::string("the test screen has no ") + path);
    return *g;
  }
  bool Shown(const char* path) { return Part(path).activeInHierarchy(); }
  template <class T>
  T& Get(const char* path) {
    T* c = Part(path).GetComponent<T>();
    if (!c) throw std::runtime_error(std::string("no such component on ") + path);
    return *c;
  }
  const std::string& Sprite(const char* path) { return Get<mv::Image>(path).sprite; }

  void Tap(const char* path) { finger.Tap(Part(path)); }
  // Steps until `seconds` of unscaled time have passed (game time may be stopped).
  void Wait(double seconds) { engine().RunFor(seconds); }

  static std::size_t PlaysOf(const std::string& clip) {
    const auto& plays = mv::Audio::Headless()->plays();
    return static_cast<std::size_t>(
        std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.clip == clip; }));
  }
  static std::size_t Events(const char* event, const char* parameter, const std::string& value) {
    return mv::Analytics::Recorder()->Count(event, parameter, value);
  }
  static SoundController& Sound() { return *SoundController::_sc; }
  static AdsWrapper& Ads() { return *AdsWrapper::instance; }
  static QuitBtn& Quit() { return *QuitBtn::Instance(); }

  mv::PointerDriver finger;

 private:
};

}  // namespace medivane::overlaytest
