// "SurgeryPreperation_1" .. "SurgeryPreperation_5": the check-up before the
// surgery of gameplays 2 to 5. The patient sits on the ward bed; the nurse
// tells what comes, then five tools come in one after the other from the
// tray at the bottom right: the oxygen mask (held on the face until the
// check bar at the top has filled), the stethoscope (the same on the chest,
// then the ECG monitor draws the heart beat), the pressure cuff (on the arm,
// then the bulb of the pressure machine is squeezed at a calm pace), the
// thermometer (under the arm; its reading counts up on the display over the
// shoulder) and the sugar meter (a close-up of the hand comes in; on the
// fingertip a drop of blood, then the reading). The last tool takes the
// player on to "5_HeartTransplant".
//
// Layout (canvas units, origin at the centre, y up; the top 110 units are
// the banner's):
//   bed (0, -250), patient sitting in it at (0, 97), scale 1.2: face
//   centre (0, 241), chest about (0, 37), arms at x -134 and 134
//   nurse story root (-710, -80); the nurse comes in from x -1400 of it
//   tray strip along the bottom, slot frame at (770, -425)
//   check bar (436, 370) when shown, off the right edge when not
//   ECG monitor (760, 110) and pressure machine (810, 70), each off the
//   right edge until its check
//   temperature display (300, 210)
//   hand close-up centred when shown, 980 above it when not
//   settings gear (840, 345), pause (-840, 345)
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/event_trigger.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/overlay_prefabs.h"
#include "game/scenes/patient_prefab.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/scenes.h"
#include "game/scenes/shell_prefabs.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/scenes/tool_prefabs.h"
#include "game/shell/nurse_story.h"
#include "game/tools/sp_bar.h"
#include "game/tools/sp_bp.h"
#include "game/tools/sp_bpmachine.h"
#include "game/tools/sp_ecg.h"
#include "game/tools/sp_oxygen.h"
#include "game/tools/sp_manager.h"
#include "game/tools/sp_slowdown.h"
#include "game/tools/sp_steth.h"
#include "game/tools/sp_sugar.h"
#include "game/tools/sp_therm.h"
#include "game/tools/tool_tags.h"

namespace medivane::scenes {
namespace {

constexpr const char* kStory = "Hello! Before your surgery we check your breath, heart, pressure and more.";

// The seated patient.
// Drawn before the bed, so that the mattress hides the legs: the gown ends
// on the mattress top (canvas y -148).
constexpr mv::Vec2 kPatientAt{0, 97};
constexpr float kPatientScale = 1.2f;

// Where each tool works (canvas units; the colliders sit where the tool's
// own snap puts its working end on the body).
constexpr mv::Vec2 kMouth{0, 186};
constexpr mv::Vec2 kChestPiece{-35, 30};
constexpr mv::Vec2 kArm{134, -5};
constexpr mv::Vec2 kArmpit{-120, 25};
constexpr mv::Vec2 kFingertip{-32, 118};  // in the hand close-up

// The held pictures, at the STYLE sizes scaled to this patient.
constexpr mv::Vec2 kMaskSize{192, 224};    // cup centre (-13, 26)
constexpr mv::Vec2 kStethSize{221, 255};   // chest piece (-49, 61)
constexpr mv::Vec2 kCuffSize{170, 186};
constexpr mv::Vec2 kThermSize{68, 221};    // tip 110 above the centre
constexpr mv::Vec2 kMeterSize{128, 208};   // strip tip (0, 98)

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

mv::GameObject* Holder(mv::GameObject* parent, const char* name, mv::Vec2 at, float scale = 1) {
  mv::GameObject* g = parent->CreateChild(name);
  g->transform.SetLocalPosition({at.x, at.y, 0});
  g->transform.SetLocalScale({scale, scale, 1});
  return g;
}

// A picture that lets the pointer through.
mv::GameObject* Art(mv::GameObject* parent, std::string name, std::string sprite, mv::Vec2 at, mv::Vec2 size) {
  mv::GameObject* g = prefab::Picture(parent, std::move(name), std::move(sprite), at.x, at.y, size.x, size.y);
  g->GetComponent<mv::Image>()->raycastTarget = false;
  return g;
}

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

struct Targets {
  mv::GameObject* face = nullptr;
  mv::GameObject* chest = nullptr;
  mv::GameObject* arm = nullptr;
  mv::GameObject* armpit = nullptr;
};

// The patient's targets. Each tool snaps to a fixed place on its collider, so
// each collider lies that far from the spot the tool works on.
Targets PatientTargets(mv::GameObject* canvas, int patient) {
  mv::GameObject* root = canvas->CreateChild("PatientTargets");
  Targets t;
  // The mask sits at the collider's centre with its cup (-13, 26) off it.
  t.face = Target(root, SP_Oxygen::kTarget, kMouth - mv::Vec2{-13, 26}, {180, 160});
  // The stethoscope is fixed at kFixedAt, its chest piece (-49, 61) off that.
  const mv::Vec2 stethFixed{SP_Steth::kFixedAt.x, SP_Steth::kFixedAt.y};
  t.chest = Target(root, SP_Steth::kTarget, kChestPiece - stethFixed - mv::Vec2{-49, 61}, {200, 180});
  // The cuff's place on the arm depends on the patient.
  mv::Vec3 cuff{};
  if (!SP_BP::SnapFor(patient, cuff)) SP_BP::SnapFor(1, cuff);
  t.arm = Target(root, SP_BP::kTarget, kArm - mv::Vec2{cuff.x, cuff.y}, {260, 220});
  // The thermometer snaps to (-70, -50); its tip is 110 above its centre.
  t.armpit = Target(root, "ThermCollider", kArmpit - mv::Vec2{-70, -50 + 110}, {160, 160});
  return t;
}

struct Machines {
  SP_Bar* bar = nullptr;
  SP_ECG* ecg = nullptr;
  SP_BPMachine* machine = nullptr;
  mv::Text* thermReading = nullptr;
};

Machines CheckMachines(mv::GameObject* canvas) {
  Machines m;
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
  mv::GameObject* machine = Art(machineHolder, "BPMachine", "prep/bp_machine", {SP_BPMachine::kHiddenAt.x, 0}, {300, 380});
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
  mv::GameObject* bar = Art(barHolder, "CheckBar", "prep/check_bar", {SP_Bar::kHiddenAt.x, SP_Bar::kHiddenAt.y}, barLocal);
  m.bar = bar->AddComponent<SP_Bar>();
  m.bar->bar_load = FilledFromLeft(Art(bar, "Fill", "prep/check_bar_fill", {0, 0}, barLocal));
  return m;
}

struct Tools {
  SP_Oxygen* oxygen = nullptr;
  SP_Steth* steth = nullptr;
  SP_BP* cuff = nullptr;
  SP_Therm* therm = nullptr;
  SP_Sugar* sugar = nullptr;
  mv::GameObject* meterMoving = nullptr;
};

// The five tools in the tray, in play order.
Tools PlaceTools(const std::vector<mv::GameObject*>& slots, const Targets& targets, const Machines& machines) {
  Tools t;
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

  t.cuff = prefab::PlaceTool<SP_BP>(
      slots[2], {.name = "BPCuff", .traySprite = "tools/bp_cuff_tray", .heldSprite = "tools/bp_cuff", .heldSize = kCuffSize});
  t.cuff->bp_collider = targets.arm;

  t.therm = prefab::PlaceTool<SP_Therm>(slots[3], {.name = "Thermometer", .traySprite = "tools/thermometer_tray",
                                                   .heldSprite = "tools/thermometer", .heldSize = kThermSize});
  t.therm->ThermText = machines.thermReading;

  t.sugar = prefab::PlaceTool<SP_Sugar>(
      slots[4], {.name = "SugarMeter", .traySprite = "tools/sugar_meter_tray", .heldSprite = "tools/sugar_meter",
                 .heldSize = kMeterSize},
      &parts);
  t.meterMoving = parts.moving;
  return t;
}

// The close-up of the patient's hand for the sugar check, waiting above the
// canvas: the fingertip target, the drop of blood and the meter's display.
void HandCloseUp(mv::GameObject* canvas, int patient, SP_Sugar* sugar) {
  mv::GameObject* popup = prefab::Picture(canvas, "SugarPopup", "prep/hand_closeup_" + std::to_string(patient),
                                          SP_Sugar::kPopupAway.x, SP_Sugar::kPopupAway.y, 700, 500);
  popup->GetComponent<mv::Image>()->raycastTarget = false;
  // The meter snaps to (-100, -87) turned to 318 degrees: its strip tip then
  // lies (82, 91) from its centre.
  Target(popup, "sugarCollider", kFingertip - mv::Vec2{-100 + 82, -87 + 91}, {140, 140});
  mv::GameObject* blood = Art(popup, "Blood", "prep/blood_drop", {-32, 152}, {60, 80});
  blood->transform.SetLocalScale({0, 0, 1});
  blood->AddComponent<mv::ScaleTween>(mv::Vec3{0, 0, 1}, mv::Vec3{1, 1, 1}, 0.5)->SetEnabled(false);
  mv::GameObject* display = Art(popup, "SugarDisplay", "prep/sugar_display", {250, 180}, {260, 120});
  mv::Text* reading = prefab::Label(display, "SugarReading", "", 37, 6, 166, 72, 56)->GetComponent<mv::Text>();
  reading->bold = true;
  reading->SetEnabled(false);
  sugar->sugarPopup = popup;
  sugar->blood = blood;
  sugar->sugar_reading = reading;
}

// The nurse who opens the scene; her story ends by bringing the first tool.
void Story(mv::GameObject* canvas) {
  mv::GameObject* root = Holder(canvas, "NurseStory", {-710, -80});
  mv::GameObject* dim = Art(root, "Dim", "ui/dim", {710, 80}, {1920, 1080});
  dim->GetComponent<mv::Image>()->color = {1, 1, 1, 0.55f};  // ui/dim is navy; this is its opacity
  mv::GameObject* nurse = Art(root, "Nurse", "nurse/body", {0, 0}, {500, 900});
  nurse->transform.SetLocalPosition({-1400, -60, 0});
  mv::GameObject* bubble = Art(nurse, "SpeechBubble", "nurse/speech_bubble", {440, 330}, {700, 300});
  bubble->transform.SetLocalScale({0, 0, 0});
  mv::Text* text = prefab::Label(bubble, "StoryText", kStory, 15, 22, 560, 176, 40)->GetComponent<mv::Text>();
  mv::GameObject* face = Art(nurse, "Face", "nurse/face_1", {0, 290}, {300, 300});
  auto* story = root->AddComponent<NurseStory>();
  story->txtString = text;
  story->nurse_loc = "nurse/face_";
  story->trans = dim;
  story->face_img = face->GetComponent<mv::Image>();
}

}  // namespace

void BuildSurgeryPreparation(mv::Scene& scene, int patient) {
  if (patient < 1 || patient > prefab::kPatientCount) {
    mv::Log::Error("SurgeryPreperation: there is no patient " + std::to_string(patient) + "; showing patient 1");
    patient = 1;
  }
  prefab::SoundControllerObject(scene);
  mv::GameObject* canvas = prefab::Canvas(scene);
  Art(canvas, "Background", "prep/background", {0, 0}, {1920, 1080});
  prefab::PatientParts figure = prefab::PatientFigure(canvas, patient, kPatientAt.x, kPatientAt.y, kPatientScale);
  prefab::AddIdleBlink(figure, patient, 3.3);
  Art(canvas, "Bed", "prep/bed", {0, -250}, {1400, 500});
  const Targets targets = PatientTargets(canvas, patient);
  const Machines machines = CheckMachines(canvas);

  const std::vector<mv::GameObject*> slots = prefab::ToolTray(canvas, {.slots = 5}).slots;
  const Tools tools = PlaceTools(slots, targets, machines);
  HandCloseUp(canvas, patient, tools.sugar);

  // Hints in the tools' order, over the hand close-up.
  const std::vector<mv::GameObject*> hints =
      prefab::HintSet(canvas, {{prefab::HintKind::Arrow, kMouth + mv::Vec2{0, 30}},
                               {prefab::HintKind::Arrow, kChestPiece},
                               {prefab::HintKind::Arrow, kArm},
                               {prefab::HintKind::Arrow, kArmpit},
                               {prefab::HintKind::Hand, kFingertip}});
  prefab::ToolManager(canvas, slots, hints);
  prefab::SlowdownPopup(canvas);
  Story(canvas);

  prefab::SettingsControl(canvas);
  prefab::QuitPopup(canvas, false);
  prefab::AdsLayer(scene);
  prefab::ScreenFade(scene);
}

}  // namespace medivane::scenes
