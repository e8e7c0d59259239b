#include "game/scenes/prep_parts.h"

#include "engine/core/log.h"
#include "engine/input/event_trigger.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "game/scenes/patient_prefab.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/scenes/tool_prefabs.h"
#include "game/shell/nurse_story.h"
#include "game/tools/sp_bar.h"
#include "game/tools/sp_bp.h"
#include "game/tools/sp_bpmachine.h"
#include "game/tools/sp_ecg.h"
#include "game/tools/sp_oxygen.h"
#include "game/tools/sp_slowdown.h"
#include "game/tools/sp_steth.h"
#include "game/tools/sp_therm.h"
#include "game/tools/tool_tags.h"

namespace medivane::prefab::prep {
namespace {

// The held pictures, at the STYLE sizes scaled to this patient.
constexpr mv::Vec2 kMaskSize{192, 224};   // cup centre (-13, 26)
constexpr mv::Vec2 kStethSize{221, 255};  // chest piece (-49, 61)
constexpr mv::Vec2 kCuffSize{170, 186};
constexpr mv::Vec2 kThermSize{68, 221};  // tip 110 above the centre

// The check bar's holder: its scale makes SP_Bar's two local places fall at
// (436, 370) and off the right edge.
constexpr float kBarHolderScale = 4.5f;
constexpr mv::Vec2 kBarShown{436, 370};
constexpr mv::Vec2 kBarSize{600, 60};

constexpr mv::Vec2 kEcgAt{760, 110};
constexpr mv::Vec2 kEcgSize{378, 288};  // ecg_monitor at 0.9
// Flush with the right edge: the machine slides its own width (300) away.
constexpr mv::Vec2 kMachineAt{810, 70};
constexpr mv::Vec2 kThermDisplayAt{300, 210};

mv::Image* FilledFromLeft(mv::GameObject* g) {
  auto* img = g->GetComponent<mv::Image>();
  img->fillMethod = mv::FillMethod::Horizontal;
  img->fillOrigin = 0;
  img->SetFillAmount(0);
  return img;
}

mv::GameObject* Target(mv::GameObject* parent, const char* name, mv::Vec2 at, mv::Vec2 size) {
  return &prefab::TargetCollider(parent, name, at, size)->gameObject();
}

}  // namespace

mv::GameObject* Holder(mv::GameObject* parent, const char* name, mv::Vec2 at, float scale) {
  mv::GameObject* g = parent->CreateChild(name);
  g->transform.SetLocalPosition({at.x, at.y, 0});
  g->transform.SetLocalScale({scale, scale, 1});
  return g;
}

mv::GameObject* Art(mv::GameObject* parent, std::string name, std::string sprite, mv::Vec2 at, mv::Vec2 size) {
  mv::GameObject* g = prefab::Picture(parent, std::move(name), std::move(sprite), at.x, at.y, size.x, size.y);
  g->GetComponent<mv::Image>()->raycastTarget = false;
  return g;
}

// Each tool snaps to a fixed place on its collider, so each collider lies
// that far from the spot the tool works on.
CheckTargets PatientTargets(mv::GameObject* canvas, int patient) {
  CheckTargets t;
  t.root = canvas->CreateChild("PatientTargets");
  // The mask sits at the collider's centre with its cup (-13, 26) off it.
  t.face = Target(t.root, SP_Oxygen::kTarget, kMouth - mv::Vec2{-13, 26}, {180, 160});
  // The stethoscope is fixed at kFixedAt, its chest piece (-49, 61) off that.
  const mv::Vec2 stethFixed{SP_Steth::kFixedAt.x, SP_Steth::kFixedAt.y};
  t.chest = Target(t.root, SP_Steth::kTarget, kChestPiece - stethFixed - mv::Vec2{-49, 61}, {200, 180});
  // The cuff's place on the arm depends on the patient.
  mv::Vec3 cuff{};
  if (!SP_BP::SnapFor(patient, cuff)) SP_BP::SnapFor(1, cuff);
  t.arm = Target(t.root, SP_BP::kTarget, kArm - mv::Vec2{cuff.x, cuff.y}, {260, 220});
  // The thermometer snaps to (-70, -50); its tip is 110 above its centre.
  t.armpit = Target(t.root, "ThermCollider", kArmpit - mv::Vec2{-70, -50 + 110}, {160, 160});
  return t;
}

CheckMachines PlaceCheckMachines(mv::GameObject* canvas) {
  CheckMachines m;
  // Temperature display: the reading sits in its number window.
  mv::GameObject* display = Art(canvas, "ThermDisplay", "prep/therm_display", kThermDisplayAt, {260, 120});
  mv::GameObject* reading = prefab::Label(display, "ThermText", "", 37, 6, 166, 72, 56);
  m.thermReading = reading->GetComponent<mv::Text>();
  m.thermReading->bold = true;

  // ECG monitor, off the right edge until the stethoscope check is done.
  mv::GameObject* ecgHolder = Holder(canvas, "ECGHolder", kEcgAt);
  mv::GameObject* monitor = Art(ecgHolder, "ECGMonitor", "prep/ecg_monitor", {SP_ECG::kHiddenAt.x, 0}, kEcgSize);
  m.ecg = monitor->AddComponent<SP_ECG>();
  m.ecg->heart_beat = FilledFromLeft(Art(monitor, "Trace", "prep/ecg_trace", {-4 * 0.9f, 43 * 0.9f},
                                         {512 * 0.66f * 0.9f, 128 * 0.66f * 0.9f}));

  // Pressure machine: the dial's arrow on a pivot at the dial's centre, the
  // bulb hanging below with the squeezed bulb over it.
  mv::GameObject* machineHolder = Holder(canvas, "BPMachineHolder", kMachineAt);
  mv::GameObject* machine =
      Art(machineHolder, "BPMachine", "prep/bp_machine", {SP_BPMachine::kHiddenAt.x, 0}, {300, 380});
  m.machine = machine->AddComponent<SP_BPMachine>();
  mv::GameObject* arrow = Holder(machine, "Arrow", {0, 50});
  arrow->transform.SetLocalRotation(SP_BPMachine::kArrowRest);
  Art(arrow, "Needle", "prep/bp_needle", {0, 58}, {24, 140});
  m.machine->bp_arrow = arrow;
  mv::GameObject* bulb = prefab::Picture(machine, "Bulb", "prep/bp_bulb", -54, -275, 120, 170);
  bulb->tag = tags::kClickTool;
  auto* bulbEvents = bulb->AddComponent<mv::EventTrigger>();
  bulbEvents->Add(mv::PointerEvent::Down, machine, "Press");
  bulbEvents->Add(mv::PointerEvent::Up, machine, "Unpress");
  m.machine->moving_bp = bulb->GetComponent<mv::Image>();
  auto* squeezed = Art(bulb, "Squeezed", "prep/bp_bulb_pressed", {0, 0}, {120, 170})->GetComponent<mv::Image>();
  squeezed->SetEnabled(false);
  m.machine->comp_bp = squeezed;

  // Check bar at the top right.
  mv::GameObject* barHolder =
      Holder(canvas, "CheckBarHolder",
             {kBarShown.x - SP_Bar::kShownAt.x * kBarHolderScale, kBarShown.y - SP_Bar::kShownAt.y * kBarHolderScale},
             kBarHolderScale);
  const mv::Vec2 barLocal = kBarSize * (1 / kBarHolderScale);
  mv::GameObject* bar =
      Art(barHolder, "CheckBar", "prep/check_bar", {SP_Bar::kHiddenAt.x, SP_Bar::kHiddenAt.y}, barLocal);
  m.bar = bar->AddComponent<SP_Bar>();
  m.bar->bar_load = FilledFromLeft(Art(bar, "Fill", "prep/check_bar_fill", {0, 0}, barLocal));
  return m;
}

CheckTools PlaceCheckTools(const std::vector<mv::GameObject*>& slots, int cuffSlot, int thermSlot,
                           const CheckTargets& targets, const CheckMachines& machines) {
  CheckTools t;
  if (slots.size() < 4 || cuffSlot < 0 || thermSlot < 0 || static_cast<std::size_t>(cuffSlot) >= slots.size() ||
      static_cast<std::size_t>(thermSlot) >= slots.size()) {
    mv::Log::Error("PlaceCheckTools: the tray has too few slots for the check tools");
    return t;
  }
  prefab::ToolParts parts;
  t.oxygen = prefab::PlaceTool<SP_Oxygen>(
      slots[0], {.name = "OxygenMask", .traySprite = "tools/oxygen_mask_tray", .heldSprite = "tools/oxygen_mask",
                 .heldSize = kMaskSize},
      &parts);
  mv::ParticleConfig flow;
  flow.sprite = "particles/bubble";
  flow.colorStart = {0.75f, 0.93f, 1, 0.9f};
  flow.colorEnd = {0.75f, 0.93f, 1, 0};
  flow.burst = 0;
  flow.rate = 18;
  flow.looping = true;
  flow.gravity = 60;
  flow.speedMin = 40;
  flow.speedMax = 90;
  flow.sizeStart = 26;
  flow.sizeEnd = 6;
  mv::GameObject* flowObject = parts.tool->CreateChild("OxygenFlow");
  flowObject->transform.SetLocalPosition({-13, 26, 0});
  flowObject->AddComponent<mv::ParticleEffect>(flow);
  t.oxygen->oxygen_collider = targets.face;

  t.steth = prefab::PlaceTool<SP_Steth>(slots[1], {.name = "Stethoscope", .traySprite = "tools/stethoscope_tray",
                                                   .heldSprite = "tools/stethoscope", .heldSize = kStethSize});
  t.steth->steth_collider = targets.chest;

  t.cuff = prefab::PlaceTool<SP_BP>(slots[static_cast<std::size_t>(cuffSlot)],
                                    {.name = "BPCuff", .traySprite = "tools/bp_cuff_tray",
                                     .heldSprite = "tools/bp_cuff", .heldSize = kCuffSize});
  t.cuff->bp_collider = targets.arm;

  t.therm = prefab::PlaceTool<SP_Therm>(slots[static_cast<std::size_t>(thermSlot)],
                                        {.name = "Thermometer", .traySprite = "tools/thermometer_tray",
                                         .heldSprite = "tools/thermometer", .heldSize = kThermSize});
  t.therm->ThermText = machines.thermReading;
  return t;
}

void Story(mv::GameObject* canvas, const char* storyText) {
  mv::GameObject* root = Holder(canvas, "NurseStory", {-710, -80});
  mv::GameObject* dim = Art(root, "Dim", "ui/dim", {710, 80}, {1920, 1080});
  dim->GetComponent<mv::Image>()->color = {1, 1, 1, 0.55f};  // ui/dim is navy; this is its opacity
  mv::GameObject* nurse = Art(root, "Nurse", "nurse/body", {0, 0}, {500, 900});
  nurse->transform.SetLocalPosition({-1400, -60, 0});
  mv::GameObject* bubble = Art(nurse, "SpeechBubble", "nurse/speech_bubble", {440, 330}, {700, 300});
  bubble->transform.SetLocalScale({0, 0, 0});
  mv::Text* text = prefab::Label(bubble, "StoryText", storyText, 15, 22, 560, 176, 40)->GetComponent<mv::Text>();
  mv::GameObject* face = Art(nurse, "Face", "nurse/face_1", {0, 290}, {300, 300});
  auto* story = root->AddComponent<NurseStory>();
  story->txtString = text;
  story->nurse_loc = "nurse/face_";
  story->trans = dim;
  story->face_img = face->GetComponent<mv::Image>();
}

mv::GameObject* Ward(mv::Scene& scene, int patient) {
  SoundControllerObject(scene);
  mv::GameObject* canvas = Canvas(scene);
  Art(canvas, "Background", "prep/background", {0, 0}, {1920, 1080});
  PatientParts figure = PatientFigure(canvas, patient, kPatientAt.x, kPatientAt.y, kPatientScale);
  AddIdleBlink(figure, patient, 3.3);
  Art(canvas, "Bed", "prep/bed", {0, -250}, {1400, 500});
  return canvas;
}

}  // namespace medivane::prefab::prep
