#pragma once
// The fixture of the selection tests: the real "CharacterSelection" and
// "GPSelectionScreen" scenes loaded headless, ads that always fill (rewarded
// videos of one second), both sound switches on and the ad consent already
// given; the finger is the real pointer. The gameplay scenes the selection
// leads to are plain stand-ins where the game has none yet, each holding one
// object named after its scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/pointer_driver.h"
#include "engine/platform/analytics.h"
#include "engine/platform/audio.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/scene_registry.h"
#include "game/services/ads_wrapper.h"
#include "game/services/house_ad_network.h"
#include "game/common/constans.h"
#include "game/shell/fade.h"
#include "game/shell/selection_manager.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "support/game_fixture.h"

namespace medivane::selectiontest {

// How long a screen's fade-in holds the pointer (the overlay's image is on).
inline constexpr double kFadeInHold = 2.05;
inline constexpr double kRewardedLength = 1.0;

class SelectionTest : public mvtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    prefab::AdsLayerSettings::Current().rewardedVideoLength = kRewardedLength;
    Prime();
    RegisterScenes();
  }

  // What the start-up scene leaves behind on every launch, and the consent answer.
  static void Prime() {
    MyUtils::SetInt(AdsWrapper::ConsentValue, 1);
    MyUtils::SetBool(MyConstants::KEY_IS_APP_LAUNCHED_FIRST_TIME, true);
    MyUtils::SetBool(MyConstants::KEY_SOUND, true);
    MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, true);
    MyUtils::SetBool(MyConstants::CHAR_1_UNLOCK, true);
  }

  void RegisterScenes(bool gameplayStandIns = true) {
    RegisterGameScenes(engine());
    if (!gameplayStandIns) return;
    for (int n = 1; n <= 5; ++n)
      for (std::string name : {"Angina_Char" + std::to_string(n), "SurgeryPreperation_" + std::to_string(n)})
        if (!engine().HasScene(name)) engine().RegisterScene(name, [name](mv::Scene& s) { s.CreateObject(name); });
  }

  // Loads `name` and waits until its fade-in has let go of the pointer.
  void Open(const char* name) {
    engine().LoadSceneNow(name);
    Wait(kFadeInHold);
  }
  // An app restart on the same preferences.
  void RestartApp() {
    Restart();
    Constans::Reset();
    RegisterScenes();
  }
  // A new install: a restart with nothing saved but what the start-up writes.
  void FreshInstall() {
    RestartApp();
    for (const std::string& key : engine().prefs().Keys()) engine().prefs().DeleteKey(key);
    Prime();
    if (auto* audio = mv::Audio::Headless()) audio->ClearPlays();
    if (auto* rec = mv::Analytics::Recorder()) rec->Clear();
  }

  mv::GameObject& Part(const std::string& path) {
    mv::GameObject* canvas = scene().Find("Canvas");
    mv::GameObject* g = canvas ? canvas->Find(path) : nullptr;
    if (!g) throw std::runtime_error("the screen " + scene().name() + " has no " + path);
    return *g;
  }
  bool Shown(const std::string& path) { return Part(path).activeInHierarchy(); }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Part(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }
  // Steps until `seconds` of unscaled time have passed.
  void Wait(double seconds) { engine().RunFor(seconds); }
  void Tap(const std::string& path) { finger.Tap(Part(path)); }
  const std::string& SceneName() { return engine().activeScene().name(); }

  static std::size_t PlaysOf(const std::string& clip) {
    const auto& plays = mv::Audio::Headless()->plays();
    return static_cast<std::size_t>(
        std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.clip == clip; }));
  }
  static std::size_t Events(const char* event, const char* parameter, const std::string& value) {
    return mv::Analytics::Recorder()->Count(event, parameter, value);
  }
  // The object of the ads layer at `path` (e.g. "PrimaryAdNetwork/Rewarded").
  mv::GameObject* AdsPart(const char* path) {
    mv::GameObject* layer = engine().persistentScene().Find(prefab::kAdsLayerName);
    return layer ? layer->Find(path) : nullptr;
  }
  bool AdShown(const char* path) {
    mv::GameObject* g = AdsPart(path);
    return g && g->activeInHierarchy();
  }
  // Lets the load sequence of a tapped gameplay play out: its interstitial
  // is closed as soon as it can be, as a player does; the game waits behind
  // it, so the sequence takes its 4.4 s of game time whatever the ad took.
  void WaitThroughLoad() {
    const double end = mv::Time::time() + 4.4 + 0.1;
    engine().RunUntil(
        [&] {
          for (HouseAdNetwork* net : mv::FindObjectsOfType<HouseAdNetwork>())
            if (net->closeUnlocked()) finger.Tap(*net->interstitialClose);
          return mv::Time::time() >= end;
        },
        4.4 + 5);
  }
  // Keys of the saved preferences, as on disk.
  std::vector<std::string> StoredKeys() { return mv::PreferenceStore(dataDir()).Keys(); }

  mv::PointerDriver finger;

 private:
};

}  // namespace medivane::selectiontest
