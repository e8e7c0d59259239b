#pragma once
// The fixture of the angina tool tests: a small angina screen built from the
// real prefabs, loaded headless in gameplay 1. The patient with the mouth and
// artery targets; the tray of six slots (plain tools in slots 0 to 3, the
// capsule in slot 4, the balloon rod in slot 5); six hints; the SP_Manager;
// the capsule's timer and report; the artery close-up, the pump, the OK
// button; the well-done popup and the gift; the sound controller, the ads
// layer and the screen fade. A plain "CharacterSelection" stands in for the
// patient selection. The finger is the real pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/pointer_driver.h"
#include "engine/platform/analytics.h"
#include "engine/platform/audio.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "game/angina/ang_capsule.h"
#include "game/angina/ang_rod.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/angina_prefabs.h"
#include "game/scenes/overlay_prefabs.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/shell_prefabs.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/scenes/tool_prefabs.h"
#include "game/services/house_ad_network.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/shell/sound_controller.h"
#include "game/tools/sp_manager.h"
#include "game/tools/tool_tags.h"
#include "support/game_fixture.h"

namespace medivane::anginatest {

inline constexpr const char* kScene = "AnginaTest";
inline constexpr int kSlots = 6;

class AnginaTest : public mvtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Constans::GP_NO = 1;
    MyUtils::SetBool(MyConstants::KEY_SOUND, true);
    MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, true);
    engine().RegisterScene(kScene, [this](mv::Scene& s) { Build(s); });
    engine().RegisterScene(ANG_rod::kNextScene, [](mv::Scene& s) { prefab::Canvas(s); });
  }

  void Build(mv::Scene& scene) {
    prefab::SoundControllerObject(scene);
    prefab::AdsLayer(scene);
    mv::GameObject* canvas = prefab::Canvas(scene);
    mv::GameObject* patient = prefab::Picture(canvas, "Patient", "patients/patient_1", -300, 100, 500, 700);
    patient->GetComponent<mv::Image>()->raycastTarget = false;
    mouth = &prefab::MouthTarget(patient, {0, 250})->gameObject();
    artery = &prefab::ArteryTarget(patient, {150, -150})->gameObject();

    slots = prefab::ToolTray(canvas, {.slots = kSlots}).slots;
    for (int i = 0; i < 4; ++i)
      prefab::ToolObject(slots[static_cast<std::size_t>(i)], {.name = "Other" + std::to_string(i),
                                                              .traySprite = "tools/tray_slot",
                                                              .heldSprite = "tools/tray_slot"});
    std::vector<prefab::HintSpec> arrows;
    for (int i = 0; i < kSlots; ++i) arrows.push_back({prefab::HintKind::Arrow, {-600.f + 150.f * static_cast<float>(i), 300}});
    hints = prefab::HintSet(canvas, arrows);

    timer = prefab::CapsuleTimer(canvas);
    report = prefab::CapsuleReport(canvas);
    closeup = prefab::ArteryCloseup(canvas);
    pump = prefab::Pump(canvas);
    ok = prefab::OkButton(canvas);
    wellDone = prefab::WellDonePopup(canvas);
    reward = prefab::RewardPopup(canvas);
    capsule = prefab::CapsuleTool(slots[4], timer, report);
    rod = prefab::RodTool(slots[5], {closeup, pump, ok, wellDone.root, wellDone.done, reward.root});
    managerParts = prefab::ToolManager(canvas, slots, hints);
    prefab::ScreenFade(scene);
  }

  // Loads the screen, lets its fade-in pass and brings the tool of slot n in.
  void LoadWithToolIn(int n) {
    engine().LoadSceneNow(kScene);
    Wait(2.1);
    managerParts.manager->EnableTool(n);
    Wait(0.9);
    if (auto* audio = mv::Audio::Headless()) audio->ClearPlays();
    mv::Log::Clear();
  }

  // Picks `tool` up and carries it towards `target` until it is taken (the
  // pointer stays down); false when it never was.
  bool CarryOnto(mv::GameObject& tool, mv::GameObject& target) {
    const mv::Vec2 from = mv::PointerDriver::CentreOf(tool);
    finger.Press(from);
    finger.MoveTo(from + mv::Vec2{-40, 40}, 3);
    const mv::Vec2 start = finger.position(), goal = mv::PointerDriver::CentreOf(target);
    for (int frame = 1; frame <= 30 && tool.parent() != &target; ++frame)
      finger.MoveTo(start + (goal - start) * (static_cast<float>(frame) / 30));
    return tool.parent() == &target;
  }

  // Taps the close button of the interstitial on screen; false when none shows.
  bool CloseInterstitial() {
    for (HouseAdNetwork* net : mv::FindObjectsOfType<HouseAdNetwork>())
      if (net->interstitialShowing()) {
        finger.Tap(*net->interstitialClose);
        return !net->interstitialShowing();
      }
    return false;
  }

  void Wait(double seconds) { engine().RunFor(seconds); }
  // Until the game clock reads `t` (the first frame at or after it).
  void WaitTill(double t) {
    while (mv::Time::time() < t) engine().Step();
  }
  static std::size_t PlaysOf(const std::string& clip) {
    const auto& plays = mv::Audio::Headless()->plays();
    return static_cast<std::size_t>(
        std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.clip == clip; }));
  }
  static std::size_t PlaysOf(const mv::Ref<mv::AudioSource>& source) { return PlaysOf(source->clip); }
  int HintsShown() const {
    return static_cast<int>(std::count_if(hints.begin(), hints.end(), [](auto* h) { return h->activeSelf(); }));
  }
  static bool Near(mv::Vec3 a, mv::Vec3 b, float eps = 0.01f) { return a.Distance(b) <= eps; }
  SoundController& Sound() { return *SoundController::_sc; }

  mv::GameObject* mouth = nullptr;
  mv::GameObject* artery = nullptr;
  std::vector<mv::GameObject*> slots;
  std::vector<mv::GameObject*> hints;
  prefab::CapsuleTimerParts timer;
  mv::GameObject* report = nullptr;
  prefab::ArteryCloseupParts closeup;
  prefab::PumpParts pump;
  mv::GameObject* ok = nullptr;
  prefab::WellDonePopupParts wellDone;
  prefab::RewardPopupParts reward;
  ANG_capsule* capsule = nullptr;
  ANG_rod* rod = nullptr;
  prefab::ToolManagerParts managerParts;
  mv::PointerDriver finger;
};

}  // namespace medivane::anginatest
