#pragma once
// The parts of the angina screens ("Angina_Char1" .. "Angina_Char5"; their
// targets come from the tool kinds, ward_tools.h): the capsule's waiting timer and report card, the
// close-up of the artery with its catheter, balloon, stent and fat, the pump,
// the OK button, and the capsule and balloon rod placed in their slots with
// every part wired.
//
//   auto timer = prefab::CapsuleTimer(canvas);
//   auto report = prefab::CapsuleReport(canvas);
//   auto closeup = prefab::ArteryCloseup(canvas);
//   auto pump = prefab::Pump(canvas);
//   auto ok = prefab::OkButton(canvas);
//   auto wellDone = prefab::WellDonePopup(canvas);   // overlay_prefabs.h
//   auto gift = prefab::RewardPopup(canvas);
//   prefab::CapsuleTool(tray.slots[4], timer, report);
//   prefab::RodTool(tray.slots[5], {closeup, pump, ok, wellDone.root, wellDone.done, gift.root});
//
// Build the close-up, pump, OK button and popups after the patient and the
// tray so that they are drawn above them.
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/input/event_trigger.h"

namespace medivane {
class ANG_capsule;
class ANG_rod;
}  // namespace medivane

namespace medivane::prefab {

// ---- the capsule's wait ----------------------------------------------------------------

struct CapsuleTimerOptions {
  mv::Vec2 shown{620, 230};    // where the timer stands while the hand turns
  mv::Vec2 waiting{620, 800};  // above the canvas until it comes in
  double slideSeconds = 0.5;
  double turnSeconds = 10.0;   // one full turn of the hand
};

struct CapsuleTimerParts {
  mv::GameObject* timer = nullptr;  // PositionTween (off); child 0 the hand
  mv::GameObject* hand = nullptr;   // RotationTween (off)
};

CapsuleTimerParts CapsuleTimer(mv::GameObject* parent, const CapsuleTimerOptions& options = {});

// The report card after the capsule: scale 0 with a ScaleTween to 1 (off).
mv::GameObject* CapsuleReport(mv::GameObject* parent, mv::Vec2 at = {0, 40});

// ---- the artery close-up --------------------------------------------------------------------

struct ArteryCloseupOptions {
  mv::Vec2 at{0, 40};
  float leaveY = 1300;         // the close-up flies up there when done
  float stentStart = 0.5f;     // x scale of the closed stent and balloon: 5 pumps open it
  float fatStart = 0.6f;       // y scale of the fat: 5 pumps flatten it to 0.1
};

struct ArteryCloseupParts {
  mv::GameObject* popup = nullptr;     // scale 0; ScaleTween (in) and PositionTween (away), both off
  mv::GameObject* artery = nullptr;    // the artery picture, the stent stays under it
  mv::GameObject* rod = nullptr;       // the catheter, off to the left; PositionTween (in, off)
  mv::GameObject* balloon = nullptr;   // under the catheter
  mv::GameObject* stent = nullptr;     // under the catheter, beside the balloon
  mv::GameObject* fat1 = nullptr;      // top wall
  mv::GameObject* fat2 = nullptr;      // bottom wall
  mv::GameObject* blood = nullptr;     // ParticleEffect, flowing along the artery
};

ArteryCloseupParts ArteryCloseup(mv::GameObject* parent, const ArteryCloseupOptions& options = {});

// ---- the pump and the OK button ---------------------------------------------------------

struct PumpParts {
  mv::GameObject* pump = nullptr;    // waits off the right edge; PositionTween (in, off)
  mv::GameObject* button = nullptr;  // the pump's button: Button, bound by RodTool
};

PumpParts Pump(mv::GameObject* parent, mv::Vec2 shown = {780, -60});

// The OK pill with its Button; its image is off until the stent is open.
mv::GameObject* OkButton(mv::GameObject* parent, mv::Vec2 at = {780, -60});

// ---- the two tools ------------------------------------------------------------------------

// The capsule in slot 4 (its tray picture is the one dragged).
ANG_capsule* CapsuleTool(mv::GameObject* slot, const CapsuleTimerParts& timer, mv::GameObject* report);

struct RodToolParts {
  ArteryCloseupParts closeup;
  PumpParts pump;
  mv::GameObject* ok = nullptr;
  mv::GameObject* donePopup = nullptr;   // WellDonePopupParts::root
  mv::GameObject* doneButton = nullptr;  // WellDonePopupParts::done
  mv::GameObject* gift = nullptr;        // RewardPopupParts::root, or null
};

// The balloon rod in slot 5 with every part set, and the pump button, the OK
// button and the done button bound to it.
ANG_rod* RodTool(mv::GameObject* slot, const RodToolParts& parts);

}  // namespace medivane::prefab
