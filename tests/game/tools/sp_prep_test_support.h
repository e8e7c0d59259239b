#pragma once
// The fixture of the check-tool tests: a small preparation screen built from
// the real prefabs and the real check tools, loaded headless. A patient with
// the face, chest and arm targets; the tray of five slots with the oxygen
// mask (slot 0), the stethoscope (slot 1) and the pressure cuff (slot 2, or
// slot 3 in gameplay 1), plain tools in the other slots; the hints; the
// SP_Manager; the check bar at the top, the ECG monitor and the pressure
// machine waiting off the right edge; the report popup of gameplay 1; the
// slow-down popup; the sound controller and the ads layer. The finger is the
// real pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/event_trigger.h"
#include "engine/input/pointer_driver.h"
#include "engine/platform/audio.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/scenes/tool_prefabs.h"
#include "game/services/ads_wrapper.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/tools/sp_bar.h"
#include "game/tools/sp_bp.h"
#include "game/tools/sp_bpmachine.h"
#include "game/tools/sp_ecg.h"
#include "game/tools/sp_manager.h"
#include "game/tools/sp_oxygen.h"
#include "game/tools/sp_slowdown.h"
#include "game/tools/sp_steth.h"
#include "game/tools/tool_tags.h"
#include "support/game_fixture.h"

namespace medivane::preptest {

inline constexpr const char* kScene = "PrepToolTest";

// What the builder made (valid while the scene is loaded).
struct Built {
  std::vector<mv::GameObject*> slots;
  std::vector<mv::GameObject*> hints;
  prefab::ToolManagerParts manager;
  mv::GameObject* face = nullptr;   // "OxygenCollider"
  mv::GameObject* chest = nullptr;  // "StethCollider"
  mv::GameObject* arm = nullptr;    // "BPCollider"
  SP_Oxygen* oxygen = nullptr;
  SP_Steth* steth = nullptr;
  SP_BP* cuff = nullptr;
  SP_Bar* bar = nullptr;
  SP_ECG* ecg = nullptr;
  SP_BPMachine* machine = nullptr;
  mv::GameObject* bulb = nullptr;
  mv::GameObject* report = nullptr;
  prefab::SlowdownPopupParts slowdown;
};

class PrepToolTest : public mvtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Constans::GP_NO = 2;
    engine().RegisterScene(kScene, [this](mv::Scene& s) { Build(s); });
  }

  static mv::GameObject* Bare(mv::GameObject* parent, const char* name, mv::Vec3 at, float scale = 1) {
    mv::GameObject* g = parent->CreateChild(name);
    g->transform.SetLocalPosition(at);
    g->transform.SetLocalScale({scale, scale, 1});
    return g;
  }
  static mv::Image* Filled(mv::GameObject* g) {
    auto* img = g->GetComponent<mv::Image>();
    img->fillMethod = mv::FillMethod::Horizontal;
    img->fillOrigin = 0;
    img->SetFillAmount(0);
    img->raycastTarget = false;
    return img;
  }

  void Build(mv::Scene& scene) {
    built = {};
    prefab::SoundControllerObject(scene);
    prefab::AdsLayer(scene);
    mv::GameObject* canvas = prefab::Canvas(scene);

    mv::GameObject* patient = canvas->CreateChild("Patient");
    built.face = &prefab::TargetCollider(patient, SP_Oxygen::kTarget, {-300, 300}, {180, 160})->gameObject();
    built.chest = &prefab::TargetCollider(patient, SP_Steth::kTarget, {-300, 20}, {220, 180})->gameObject();
    built.arm = &prefab::TargetCollider(patient, SP_BP::kTarget, {200, 40}, {160, 200})->gameObject();

    built.slots = prefab::ToolTray(canvas, {.slots = 5}).slots;
    const int cuffSlot = Constans::GP_NO == 1 ? 3 : 2;
    for (int i = 0; i < 5; ++i) {
      mv::GameObject* slot = built.slots[static_cast<std::size_t>(i)];
      if (i == 0) {
        prefab::ToolParts parts;
        built.oxygen = prefab::PlaceTool<SP_Oxygen>(slot, {.name = "OxygenMask", .traySprite = "tools/oxygen_mask_tray",
                                                           .heldSprite = "tools/oxygen_mask", .heldSize = {240, 280}},
                                                    &parts);
        mv::ParticleConfig flow;
        flow.sprite = "particles/bubble";
        flow.burst = 0;
        flow.rate = 18;
        flow.looping = true;
        flow.gravity = 60;
        flow.speedMin = 40;
        flow.speedMax = 90;
        flow.sizeStart = 26;
        flow.sizeEnd = 6;
        parts.tool->CreateChild("OxygenFlow")->AddComponent<mv::ParticleEffect>(flow);
        built.oxygen->oxygen_collider = built.face;
      } else if (i == 1) {
        built.steth = prefab::PlaceTool<SP_Steth>(slot, {.name = "Stethoscope", .traySprite = "tools/stethoscope_tray",
                                                         .heldSprite = "tools/stethoscope", .heldSize = {260, 300}});
        built.steth->steth_collider = built.chest;
      } else if (i == cuffSlot) {
        built.cuff = prefab::PlaceTool<SP_BP>(slot, {.name = "BPCuff", .traySprite = "tools/bp_cuff_tray",
                                                     .heldSprite = "tools/bp_cuff", .heldSize = {220, 240}});
        built.cuff->bp_collider = built.arm;
      } else {
        prefab::ToolObject(slot, {.name = "Other" + std::to_string(i), .traySprite = "tools/gown_tray",
                                  .heldSprite = "tools/gown"});
      }
    }

    built.hints = prefab::HintSet(canvas, {{prefab::HintKind::Arrow, {-300, 400}},
                                           {prefab::HintKind::Arrow, {-300, 120}},
                                           {prefab::HintKind::Arrow, {200, 160}},
                                           {prefab::HintKind::Arrow, {200, 160}},
                                           {prefab::HintKind::Arrow, {0, 0}}});
    built.manager = prefab::ToolManager(canvas, built.slots, built.hints);

    // The check bar at the top: its holder is scaled so that the bar's two
    // local places (x 76 shown, x 261 away, y 510) fall on and off the canvas.
    mv::GameObject* barHolder = Bare(canvas, "CheckBarHolder", {370, -1305, 0}, 3.5f);
    mv::GameObject* bar = prefab::Picture(barHolder, "CheckBar", "prep/check_bar", SP_Bar::kHiddenAt.x,
                                          SP_Bar::kHiddenAt.y, 600 / 3.5f, 90 / 3.5f);
    bar->GetComponent<mv::Image>()->raycastTarget = false;
    built.bar = bar->AddComponent<SP_Bar>();
    built.bar->bar_load = Filled(prefab::Picture(bar, "Fill", "prep/check_bar_fill", 0, 0, 600 / 3.5f, 90 / 3.5f));

    // The ECG monitor, off the right edge.
    mv::GameObject* ecgHolder = Bare(canvas, "ECGHolder", {720, 150, 0}, 1.2f);
    mv::GameObject* monitor = prefab::Picture(ecgHolder, "ECGMonitor", "prep/ecg_monitor", SP_ECG::kHiddenAt.x, 0,
                                              350, 267);
    monitor->GetComponent<mv::Image>()->raycastTarget = false;
    built.ecg = monitor->AddComponent<SP_ECG>();
    // The trace lies on the monitor's screen, which sits above its middle.
    built.ecg->heart_beat = Filled(prefab::Picture(monitor, "Trace", "prep/ecg_trace", 0, 37, 280, 120));

    // The pressure machine, off the right edge: dial arrow on a pivot at the
    // dial's centre, the bulb below with its squeezed picture over it.
    mv::GameObject* bpHolder = Bare(canvas, "BPMachineHolder", {810, 150, 0});
    mv::GameObject* machine = prefab::Picture(bpHolder, "BPMachine", "prep/bp_machine", SP_BPMachine::kHiddenAt.x,
                                              0, 300, 380);
    machine->GetComponent<mv::Image>()->raycastTarget = false;
    built.machine = machine->AddComponent<SP_BPMachine>();
    mv::GameObject* arrow = Bare(machine, "Arrow", {0, 50, 0});
    arrow->transform.SetLocalRotation(SP_BPMachine::kArrowRest);
    prefab::Picture(arrow, "Needle", "prep/bp_needle", 0, 58, 24, 140)->GetComponent<mv::Image>()->raycastTarget =
        false;
    built.machine->bp_arrow = arrow;
    built.bulb = prefab::Picture(machine, "Bulb", "prep/bp_bulb", -54, -270, 120, 170);
    built.bulb->tag = tags::kClickTool;
    auto* bulbEvents = built.bulb->AddComponent<mv::EventTrigger>();
    bulbEvents->Add(mv::PointerEvent::Down, machine, "Press");
    bulbEvents->Add(mv::PointerEvent::Up, machine, "Unpress");
    built.machine->moving_bp = built.bulb->GetComponent<mv::Image>();
    mv::GameObject* squeezed = prefab::Picture(built.bulb, "Squeezed", "prep/bp_bulb_pressed", 0, 0, 120, 170);
    auto* squeezedImg = squeezed->GetComponent<mv::Image>();
    squeezedImg->raycastTarget = false;
    squeezedImg->SetEnabled(false);
    built.machine->comp_bp = squeezedImg;

    // Gameplay 1's report popup: scales in from nothing.
    built.report = prefab::Picture(canvas, "Report", "prep/report_popup", 0, 0, 800, 600);
    built.report->GetComponent<mv::Image>()->raycastTarget = false;
    built.report->transform.SetLocalScale({0, 0, 0});
    auto* scaleIn = built.report->AddComponent<mv::ScaleTween>(mv::Vec3{0, 0, 0}, mv::Vec3{1, 1, 1}, 0.4);
    scaleIn->ease = mv::Ease::OutBack;
    scaleIn->SetEnabled(false);
    built.cuff->report = built.report;

    built.slowdown = prefab::SlowdownPopup(canvas);
  }

  void Load() {
    engine().LoadSceneNow(kScene);
    engine().RunFor(0.5);
  }
  // Loads and brings the tool of slot n in.
  void LoadWithToolIn(int n) {
    Load();
    Manager().EnableTool(n);
    Wait(0.9);
  }

  SP_Manager& Manager() { return *built.manager.manager; }
  mv::GameObject& Slot(int i) { return *built.slots[static_cast<std::size_t>(i)]; }
  mv::GameObject& SlotTool(int i) { return *Slot(i).child(0); }
  mv::GameObject& HintObject(int i) { return *built.hints[static_cast<std::size_t>(i)]; }
  float Fill() { return built.bar->GetFillAmount(); }
  mv::Vec3 BarAt() { return built.bar->transform().localPosition(); }

  void Wait(double seconds) { engine().RunFor(seconds); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().Step();
  }
  // Steps frame by frame (at most `limit` seconds) until `done` holds;
  // false when it never did.
  template <class F>
  bool WaitUntil(F done, double limit) {
    const double end = mv::Time::time() + limit;
    while (!done()) {
      if (mv::Time::time() > end) return false;
      engine().Step();
    }
    return true;
  }
  // Until the game clock reads `t` (the first frame at or after it).
  void WaitTill(double t) {
    while (mv::Time::time() < t) engine().Step();
  }

  // Picks the tool up and carries it onto `target` (the pointer stays down).
  void CarryOnto(mv::GameObject& tool, mv::GameObject& target, int frames = 20) {
    finger.Press(mv::PointerDriver::CentreOf(tool));
    finger.MoveTo(mv::PointerDriver::CentreOf(target), frames);
  }

  static std::size_t PlaysOf(const std::string& clip) {
    const auto& plays = mv::Audio::Headless()->plays();
    return static_cast<std::size_t>(
        std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.clip == clip; }));
  }
  static bool Near(mv::Vec3 a, mv::Vec3 b, float eps = 0.05f) { return a.Distance(b) <= eps; }

  Built built;
  mv::PointerDriver finger;

 private:
};

}  // namespace medivane::preptest
