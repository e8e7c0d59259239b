#pragma once
// A small preparation screen for the tests of the check-up tools: a tray of
// five slots (plain tools without scripts in every slot but the one under
// test), six hints, the patient, the SP_Manager with its particles, the
// slow-down popup, the sound controller, the ads layer and the screen fade.
// It serves the tools that no real screen holds yet (the injection, the
// gown): a test fixture derives from PrepSceneTest and places its own tool
// (and the parts it needs) in PlaceToolUnderTest. `play` drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/audio.h"
#include "engine/ui/image.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/overlay_prefabs.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/shell_prefabs.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/scenes/tool_prefabs.h"
#include "game/services/ads_wrapper.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/tools/sp_manager.h"
#include "support/game_fixture.h"
#include "support/scene_driver.h"

namespace medivane::sptooltest {

inline constexpr const char* kScene = "SpToolTest";
inline constexpr int kSlots = 5;
inline constexpr int kHints = 6;

class PrepSceneTest : public mvtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Constans::GP_NO = 2;
    SetSound(true);
    engine().RegisterScene(kScene, [this](mv::Scene& s) { Build(s); });
    engine().RegisterScene("5_HeartTransplant", [](mv::Scene& s) { prefab::Canvas(s); });
  }

  static void SetSound(bool on) {
    MyUtils::SetBool(MyConstants::KEY_SOUND, on);
    MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, on);
  }

  // The slot the tool under test lies in, and the tool itself, placed by the fixture.
  virtual int SlotUnderTest() const = 0;
  virtual void PlaceToolUnderTest(mv::GameObject* canvas, mv::GameObject* slot) = 0;

  void Build(mv::Scene& scene) {
    prefab::SoundControllerObject(scene);
    prefab::AdsLayer(scene);
    canvas = prefab::Canvas(scene);
    patient = prefab::Picture(canvas, "Patient", "patients/patient_1", -300, 100, 500, 700);
    slots = prefab::ToolTray(canvas, {.slots = kSlots}).slots;
    for (int i = 0; i < kSlots; ++i) {
      mv::GameObject* slot = slots[static_cast<std::size_t>(i)];
      if (i == SlotUnderTest()) {
        PlaceToolUnderTest(canvas, slot);
      } else {
        prefab::ToolSpec spec;
        spec.name = "Other" + std::to_string(i);
        spec.traySprite = "tools/tray_slot";
        spec.heldSprite = "tools/tray_slot";
        prefab::ToolObject(slot, spec);
      }
    }
    std::vector<prefab::HintSpec> specs;
    for (int i = 0; i < kHints; ++i) specs.push_back({prefab::HintKind::Arrow, {-600.f + 150.f * static_cast<float>(i), 300}});
    hints = prefab::HintSet(canvas, specs);
    managerParts = prefab::ToolManager(canvas, slots, hints);
    slowdown = prefab::SlowdownPopup(canvas);
    prefab::ScreenFade(scene);
  }

  // Loads the screen, lets its fade-in pass and brings the tool under test in.
  void LoadWithToolIn() {
    ASSERT_TRUE(play.Load(kScene));
    play.Wait(2.1);
    Manager().EnableTool(SlotUnderTest());
    play.Wait(0.9);
    mvtest::SceneDriver::ForgetSounds();
    mv::Log::Clear();
  }

  SP_Manager& Manager() { return *managerParts.manager; }
  mv::GameObject& Slot(int i) { return *slots[static_cast<std::size_t>(i)]; }
  mv::GameObject& SlotTool(int i) { return *Slot(i).child(0); }
  int HintsShown() const {
    return static_cast<int>(std::count_if(hints.begin(), hints.end(), [](auto* h) { return h->activeSelf(); }));
  }


  mv::GameObject* canvas = nullptr;
  mv::GameObject* patient = nullptr;
  std::vector<mv::GameObject*> slots;
  std::vector<mv::GameObject*> hints;
  prefab::ToolManagerParts managerParts;
  prefab::SlowdownPopupParts slowdown;
  mvtest::SceneDriver play;
};

}  // namespace medivane::sptooltest
