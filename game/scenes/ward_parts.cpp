/*
 * Builds the fixed objects of a hospital ward scene and wires each machine's script to the
 * pictures it drives. Ward comes first, because the canvas it returns is the parent that the other
 * builders take. Each machine builder hangs pictures under that canvas, adds a script where the
 * machine has one, fills in its fields and returns the script or text for the caller to drive.
 * Nearly all pictures are made by Art and so ignore the pointer; the pressure bulb is the
 * exception, as it must be pressed. Moving machines hang under a Holder, so their scripts' local
 * places stay independent of where the machine stands.
 */
#include "game/scenes/ward_parts.h"

#include "engine/input/event_trigger.h"
#include "engine/ui/image.h"
#include "game/scenes/patient_prefab.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/sound_controller_prefab.h"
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

namespace medivane::prefab::ward {
namespace {

// The check bar's holder: its scale makes SP_Bar's two local places fall at
// (400, 370), clear of the settings gear, and off the right edge.
constexpr float kBarHolderScale = 4.8f;
constexpr mv::Vec2 kBarShown{400, 370};
// Size as seen on the canvas, after the holder's scale; CheckBar divides the scale out again.
constexpr mv::Vec2 kBarSize{600, 60};

constexpr mv::Vec2 kEcgAt{760, 110};
constexpr mv::Vec2 kEcgSize{378, 288};  // ecg_monitor at 0.9
// Flush with the right edge: the machine slides its own width (300) away.
constexpr mv::Vec2 kMachineAt{810, 70};
constexpr mv::Vec2 kThermDisplayAt{300, 210};

// Starts empty, so nothing of the picture shows until a script raises the fill amount. The object
// must already carry an Image, as those from Art do, because the pointer is used without a check.
mv::Image* FilledFromLeft(mv::GameObject* g) {
  auto* img = g->GetComponent<mv::Image>();
  img->fillMethod = mv::FillMethod::Horizontal;
  img->fillOrigin = 0;
  img->SetFillAmount(0);
  return img;
}

}  // namespace

// Children inherit both place and scale: under a scale of 4.8, a child at local x 10 lands 48
// units from the holder.
mv::GameObject* Holder(mv::GameObject* parent, const char* name, mv::Vec2 at, float scale) {
  mv::GameObject* g = parent->CreateChild(name);
  g->transform.SetLocalPosition({at.x, at.y, 0});
  g->transform.SetLocalScale({scale, scale, 1});
  return g;
}

// With raycastTarget off, a picture laid over something clickable doesn't take its clicks. Use
// prefab::Picture directly for anything that must receive pointer events.
mv::GameObject* Art(mv::GameObject* parent, std::string name, std::string sprite, mv::Vec2 at, mv::Vec2 size) {
  mv::GameObject* g = prefab::Picture(parent, std::move(name), std::move(sprite), at.x, at.y, size.x, size.y);
  g->GetComponent<mv::Image>()->raycastTarget = false;
  return g;
}

mv::Text* UnitLabel(mv::GameObject* parent, const char* unit, mv::Vec2 at, float width) {
  mv::Text* text = prefab::Label(parent, std::string("Unit"), unit, at.x, at.y, width, 40, 28)->GetComponent<mv::Text>();
  text->bold = true;
  return text;
}

mv::Text* TemperatureDisplay(mv::GameObject* canvas) {
  // The reading sits in the display's number window, its unit under it.
  mv::GameObject* display = Art(canvas, "ThermDisplay", "prep/therm_display", kThermDisplayAt, {260, 120});
  // Blank until the caller writes a reading through the returned text; the unit is a separate
  // label, so only the number needs writing.
  mv::Text* reading = prefab::Label(display, "ThermText", "", 37, 6, 166, 72, 56)->GetComponent<mv::Text>();
  reading->bold = true;
  UnitLabel(display, "\u00b0F", {37, -78});
  return reading;
}

SP_ECG* EcgMonitor(mv::GameObject* canvas) {
  // Off the right edge until the stethoscope check is done.
  mv::GameObject* ecgHolder = Holder(canvas, "ECGHolder", kEcgAt);
  // Only x comes from the hidden place; the holder already supplies the height, so local y stays
  // 0.
  mv::GameObject* monitor = Art(ecgHolder, "ECGMonitor", "prep/ecg_monitor", {SP_ECG::kHiddenAt.x, 0}, kEcgSize);
  auto* ecg = monitor->AddComponent<SP_ECG>();
  // The trace is placed and sized in the monitor picture's own units times 0.9, to match kEcgSize.
  // Change one and the other must follow.
  ecg->heart_beat = FilledFromLeft(Art(monitor, "Trace", "prep/ecg_trace", {-4 * 0.9f, 43 * 0.9f},
                                       {512 * 0.66f * 0.9f, 128 * 0.66f * 0.9f}));
  UnitLabel(monitor, "bpm", {-6, -88}, 80);  // after the rate the monitor shows
  return ecg;
}

SP_BPMachine* PressureMachine(mv::GameObject* canvas) {
  // The dial's arrow on a pivot at the dial's centre, the bulb hanging below
  // with the squeezed bulb over it.
  mv::GameObject* machineHolder = Holder(canvas, "BPMachineHolder", kMachineAt);
  mv::GameObject* machine =
      Art(machineHolder, "BPMachine", "prep/bp_machine", {SP_BPMachine::kHiddenAt.x, 0}, {300, 380});
  auto* script = machine->AddComponent<SP_BPMachine>();
  // The script gets this pivot, not the needle picture, so a rotation swings the needle about the
  // dial's centre. The needle is 140 long and centred 58 above the pivot, so it reaches 128 up and
  // leaves a 12 unit tail below.
  mv::GameObject* arrow = Holder(machine, "Arrow", {0, 50});
  arrow->transform.SetLocalRotation(SP_BPMachine::kArrowRest);
  Art(arrow, "Needle", "prep/bp_needle", {0, 58}, {24, 140});
  script->bp_arrow = arrow;
  UnitLabel(machine, "mmHg", {2, -92}, 110);  // on the read-out under the dial
  // Made with Picture rather than Art, since the bulb has to catch the press and release hooked up
  // below.
  mv::GameObject* bulb = prefab::Picture(machine, "Bulb", "prep/bp_bulb", -54, -275, 120, 170);
  bulb->tag = tags::kClickTool;
  auto* bulbEvents = bulb->AddComponent<mv::EventTrigger>();
  bulbEvents->Add(mv::PointerEvent::Down, script, &SP_BPMachine::Press);
  bulbEvents->Add(mv::PointerEvent::Up, script, &SP_BPMachine::Unpress);
  script->moving_bp = bulb->GetComponent<mv::Image>();
  // Being a child of the bulb, it covers it exactly when enabled, and as Art it leaves the pointer
  // events to the bulb underneath.
  auto* squeezed = Art(bulb, "Squeezed", "prep/bp_bulb_pressed", {0, 0}, {120, 170})->GetComponent<mv::Image>();
  squeezed->SetEnabled(false);
  script->comp_bp = squeezed;
  return script;
}

// The holder is set back by the scaled shown place: if kShownAt.x were 10, it would stand at 400 -
// 48 = 352, and the bar at local 10 would land on 352 + 48 = 400. Moving kBarShown therefore
// shifts the hidden place by the same amount.
SP_Bar* CheckBar(mv::GameObject* canvas) {
  // The holder's scale makes SP_Bar's two local places fall at kBarShown and
  // off the right edge.
  mv::GameObject* barHolder =
      Holder(canvas, "CheckBarHolder",
             {kBarShown.x - SP_Bar::kShownAt.x * kBarHolderScale, kBarShown.y - SP_Bar::kShownAt.y * kBarHolderScale},
             kBarHolderScale);
  // 600 x 60 becomes 125 x 12.5 locally, which the holder's 4.8 brings back to full size.
  const mv::Vec2 barLocal = kBarSize * (1 / kBarHolderScale);
  mv::GameObject* bar =
      Art(barHolder, "CheckBar", "prep/check_bar", {SP_Bar::kHiddenAt.x, SP_Bar::kHiddenAt.y}, barLocal);
  auto* script = bar->AddComponent<SP_Bar>();
  script->bar_load = FilledFromLeft(Art(bar, "Fill", "prep/check_bar_fill", {0, 0}, barLocal));
  return script;
}

// Draws over what the canvas already holds, so call it after the room and machines are built if
// the dim is to cover them.
void Story(mv::GameObject* canvas, const char* storyText) {
  mv::GameObject* root = Holder(canvas, "NurseStory", {-710, -80});
  // The offset cancels the root's (-710, -80), which centres the dim on the canvas. Move the root
  // and this must change with it.
  mv::GameObject* dim = Art(root, "Dim", "ui/dim", {710, 80}, {1920, 1080});
  dim->GetComponent<mv::Image>()->color = {1, 1, 1, 0.55f};  // ui/dim is navy; this is its opacity
  mv::GameObject* nurse = Art(root, "Nurse", "nurse/body", {0, 0}, {500, 900});
  // Waits off the left side: -710 - 1400 puts her centre at -2110 on the canvas, and half her
  // width brings her right edge only to -1860, well short of the screen's edge at -960.
  nurse->transform.SetLocalPosition({-1400, -60, 0});
  mv::GameObject* bubble = Art(nurse, "SpeechBubble", "nurse/speech_bubble", {440, 330}, {700, 300});
  // Zero scale hides the bubble together with the story text inside it, until the scale is raised.
  bubble->transform.SetLocalScale({0, 0, 0});
  mv::Text* text = prefab::Label(bubble, "StoryText", storyText, 15, 22, 560, 176, 40)->GetComponent<mv::Text>();
  mv::GameObject* face = Art(nurse, "Face", "nurse/face_1", {0, 290}, {300, 300});
  auto* story = root->AddComponent<NurseStory>();
  story->txtString = text;
  // The common start of the face sprite names, such as nurse/face_1 above; renaming those sprites
  // means changing both.
  story->nurse_loc = "nurse/face_";
  story->trans = dim;
  story->face_img = face->GetComponent<mv::Image>();
}

// Pictures are added back to front, so the order of calls here is the drawing order, and whatever
// a caller adds to the returned canvas later appears in front of the bed.
mv::GameObject* Ward(mv::Scene& scene, int patient) {
  SoundControllerObject(scene);
  mv::GameObject* canvas = Canvas(scene);
  Art(canvas, "Background", "prep/background", {0, 0}, {1920, 1080});
  PatientParts figure = PatientFigure(canvas, patient, kPatientAt.x, kPatientAt.y, kPatientScale);
  // Needs the parts PatientFigure returned, and the same patient number, so that the blink matches
  // the figure shown.
  AddIdleBlink(figure, patient, 3.3);
  Art(canvas, "Bed", "prep/bed", {0, -250}, {1400, 500});
  return canvas;
}

}  // namespace medivane::prefab::ward
