#pragma once
// The fixture of the tool tests: a small treatment screen built from the
// real prefabs, loaded headless. A tray of slots at the bottom right, each
// holding a plain test tool (family A unless a test asks for B) that is
// taken by its own target collider on the "patient", pops, works a while
// and goes back; a hint per tool; the SP_Manager with its particle effects;
// the well-done popup and its stars; the slow-down popup with a pump that
// warns when pressed too fast; the sound controller, the ads layer (ads that
// always fill) and the screen fade. `play` drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/event_trigger.h"
#include "engine/platform/analytics.h"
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
#include "game/tools/managed_drag_tool.h"
#include "game/tools/sp_manager.h"
#include "game/tools/sp_slowdown.h"
#include "support/game_fixture.h"
#include "support/scene_driver.h"

namespace medivane::tooltest {

// A plain tool of SP_Manager: taken by the collider named `target`, it snaps
// to `snap` (and to z `snapAngle` when `rotates`), pops, works `workSeconds`
// and goes back into its slot, then enables `nextSlot` (none when negative).
class TestTool : public ManagedDragTool<SP_Manager> {
  MV_SCRIPT(TestTool)
 public:
  TestTool() : ManagedDragTool<SP_Manager>(kFamilyA) {}
  static void RegisterMethods(mv::MethodTableBuilder<TestTool>& m) { AddToolOperations(m); }
  template <class T>
  static void AddToolOperations(mv::MethodTableBuilder<T>& m) {
    AddDragOperations(m);
    m.Add("TestBack", &TestTool::TestBack);
  }

  std::string target = "Target0";
  int hint = 0;
  int nextSlot = -1;
  mv::Vec3 snap{0, 0, 0};
  bool rotates = false;
  float snapAngle = 0;
  double workSeconds = 1.0;
  mv::Ref<mv::GameObject> test_collider;
  int drops = 0;

  mv::Routine TestBack() {
    co_await ReturnStep(
        {.waitBefore = workSeconds, .finishOn = test_collider, .rotateBack = rotates, .nextSlot = nextSlot});
  }

 protected:
  explicit TestTool(const Protocol& p) : ManagedDragTool<SP_Manager>(p) {}
  std::string_view TargetName() const override { return target; }
  int HintIndex() const override { return hint; }
  void Snap(mv::GameObject&) override {
    mv::Tween::MoveLocal(&gameObject(), snap, 0.2).Ease(mv::Ease::OutExpo);
    if (rotates) mv::Tween::RotateLocal(&gameObject(), snapAngle, 0.2).Ease(mv::Ease::OutExpo);
  }
  void Treat(mv::GameObject& t) override {
    ++drops;
    test_collider = &t;
    PopOnManager();
    StartCoroutine("TestBack");
  }
};

// The same tool on the family B protocol.
class TestToolB : public TestTool {
  MV_SCRIPT(TestToolB)
 public:
  TestToolB() : TestTool(kFamilyB) {}
  static void RegisterMethods(mv::MethodTableBuilder<TestToolB>& m) { AddToolOperations(m); }
};

// A bulb that must be pressed calmly: a press 0.3 s or less after the
// previous one, while at most five are counted, raises the slow-down warning
// and starts the count over.
class TestPump : public mv::Behaviour {
  MV_SCRIPT(TestPump)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<TestPump>& m) { m.Add("Press", &TestPump::Press); }
  mv::Ref<SP_Slowdown> _slowdown;
  int clicks = 0;
  int warnings = 0;
  double previousTime = 0;
  void Start() override { _slowdown = mv::FindObjectOfType<SP_Slowdown>(); }
  void Press() {
    ++clicks;
    const double now = mv::Time::time();
    if (now - previousTime <= 0.3 && clicks <= 5) {
      ++warnings;
      clicks = 0;
      _slowdown->ShowPopup();
    }
    previousTime = now;
  }
};

struct SceneSetup {
  int slots = 3;
  bool familyB = false;
  bool slotsOffstage = false;
  float waitingX = 500;
};

// What the builder made (valid while the scene is loaded).
struct Built {
  std::vector<mv::GameObject*> slots;
  std::vector<TestTool*> tools;
  std::vector<mv::GameObject*> targets;
  std::vector<mv::GameObject*> hints;
  prefab::ToolManagerParts manager;
  prefab::WellDonePopupParts wellDone;
  mv::GameObject* stars = nullptr;
  prefab::SlowdownPopupParts slowdown;
  mv::GameObject* pump = nullptr;
  mv::GameObject* patient = nullptr;
};

// Names the cases of a table by their `name`.
struct ByName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& p) const {
    return p.param.name;
  }
};
struct OnOff {
  std::string operator()(const ::testing::TestParamInfo<bool>& p) const { return p.param ? "On" : "Off"; }
};

inline constexpr const char* kScene = "ToolTest";
inline constexpr float kTargetSpacing = 360;
inline constexpr float kTargetY = 160;

class ToolTest : public mvtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Constans::GP_NO = 2;
    engine().RegisterScene(kScene, [this](mv::Scene& s) { Build(s); });
    // Where the preparation scene leads, as a plain stand-in.
    engine().RegisterScene("5_HeartTransplant", [](mv::Scene& s) { prefab::Canvas(s); });
  }

  void Build(mv::Scene& scene) {
    built = {};
    prefab::SoundControllerObject(scene);
    prefab::AdsLayer(scene);
    mv::GameObject* canvas = prefab::Canvas(scene);

    // The patient: one target per tool in a row.
    built.patient = canvas->CreateChild("Patient");
    for (int i = 0; i < setup.slots; ++i) {
      const float x = (static_cast<float>(i) - static_cast<float>(setup.slots - 1) / 2) * kTargetSpacing;
      built.targets.push_back(
          &prefab::TargetCollider(built.patient, "Target" + std::to_string(i), {x, kTargetY}, {160, 160})->gameObject());
    }

    prefab::ToolTrayOptions tray;
    tray.slots = setup.slots;
    tray.slotsOffstage = setup.slotsOffstage;
    built.slots = prefab::ToolTray(canvas, tray).slots;
    for (int i = 0; i < setup.slots; ++i) {
      prefab::ToolSpec spec;
      spec.name = "Tool" + std::to_string(i);
      spec.traySprite = "tools/thermometer_tray";
      spec.heldSprite = "tools/thermometer";
      spec.waitingX = setup.waitingX;
      mv::GameObject* slot = built.slots[static_cast<std::size_t>(i)];
      TestTool* t = setup.familyB ? prefab::PlaceTool<TestToolB>(slot, spec) : prefab::PlaceTool<TestTool>(slot, spec);
      t->target = "Target" + std::to_string(i);
      t->hint = i;
      t->nextSlot = i + 1 < setup.slots ? i + 1 : -1;
      t->snap = {10, -20, 0};
      built.tools.push_back(t);
    }

    std::vector<prefab::HintSpec> hints;
    for (mv::GameObject* target : built.targets)
      hints.push_back({prefab::HintKind::Arrow, target->transform.localPosition().xy() + mv::Vec2{0, 90}});
    built.hints = prefab::HintSet(canvas, hints);

    // The pump the slow-down tests press.
    built.pump = prefab::Picture(canvas, "Pump", "prep/bp_bulb", -700, -380, 160, 160);
    built.pump->AddComponent<TestPump>();
    built.pump->AddComponent<mv::EventTrigger>()->Add(mv::PointerEvent::Down, built.pump, "Press");

    built.wellDone = prefab::WellDonePopup(canvas);
    built.stars = prefab::WellDoneStars(canvas);
    built.manager = prefab::ToolManager(canvas, built.slots, built.hints, built.wellDone.root, built.stars);
    built.slowdown = prefab::SlowdownPopup(canvas);
    prefab::ScreenFade(scene);
  }

  // Loads the screen and waits until its fade-in has let go of the pointer.
  void Load() {
    ASSERT_TRUE(play.Load(kScene));
    play.Wait(2.1);
  }
  // Loads and brings tool `n` in (EnableTool, then the slide of Enable).
  void LoadWithToolIn(int n = 0) {
    Load();
    Manager().EnableTool(n);
    play.Wait(0.9);
  }

  SP_Manager& Manager() { return *built.manager.manager; }
  TestTool& Tool(int i) { return *built.tools[static_cast<std::size_t>(i)]; }
  mv::GameObject& ToolObject(int i) { return Tool(i).gameObject(); }
  mv::GameObject& Moving(int i) { return *ToolObject(i).child(0); }
  mv::Image& TrayImage(int i) { return *ToolObject(i).GetComponent<mv::Image>(); }
  mv::GameObject& Target(int i) { return *built.targets[static_cast<std::size_t>(i)]; }
  mv::GameObject& HintObject(int i) { return *built.hints[static_cast<std::size_t>(i)]; }
  mv::GameObject& Slot(int i) { return *built.slots[static_cast<std::size_t>(i)]; }
  mv::ScaleTween& Pulse(int i) { return *ToolObject(i).GetComponent<mv::ScaleTween>(); }

  static int HintsShown(const std::vector<mv::GameObject*>& hints) {
    return static_cast<int>(std::count_if(hints.begin(), hints.end(), [](auto* h) { return h->activeSelf(); }));
  }

  SceneSetup setup;
  Built built;
  mvtest::SceneDriver play;
};

}  // namespace medivane::tooltest
