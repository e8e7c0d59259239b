#pragma once
// The check-up parts shared by the ward screens (the check-up before the
// surgery and the angina treatment): the patient's check targets, the check
// machines (temperature display, ECG monitor, pressure machine, check bar),
// the four check tools placed in their slots, and the nurse who opens the
// screen. The layout is the ward's: the patient sitting in the bed at
// (0, 97), scale 1.2, face centre (0, 241).
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"

namespace medivane {
class SP_Bar;
class SP_BP;
class SP_BPMachine;
class SP_ECG;
class SP_Oxygen;
class SP_Steth;
class SP_Therm;
}  // namespace medivane

namespace medivane::prefab::prep {

// Where the seated patient stands and how big.
inline constexpr mv::Vec2 kPatientAt{0, 97};
inline constexpr float kPatientScale = 1.2f;

// Where each check works on the body (canvas units).
inline constexpr mv::Vec2 kMouth{0, 186};
inline constexpr mv::Vec2 kChestPiece{-35, 30};
inline constexpr mv::Vec2 kArm{134, -5};
inline constexpr mv::Vec2 kArmpit{-120, 25};

// The ward itself: the scene's sound controller and canvas, the background,
// the patient (blinking now and then) and the bed drawn over the figure, so
// that the mattress hides the legs and the patient sits in it. Returns the canvas.
mv::GameObject* Ward(mv::Scene& scene, int patient);

// An empty object at `at` with a uniform scale.
mv::GameObject* Holder(mv::GameObject* parent, const char* name, mv::Vec2 at, float scale = 1);
// A picture that lets the pointer through.
mv::GameObject* Art(mv::GameObject* parent, std::string name, std::string sprite, mv::Vec2 at, mv::Vec2 size);

struct CheckTargets {
  mv::GameObject* face = nullptr;    // "OxygenCollider"
  mv::GameObject* chest = nullptr;   // "StethCollider"
  mv::GameObject* arm = nullptr;     // "BPCollider"
  mv::GameObject* armpit = nullptr;  // "ThermCollider"
  mv::GameObject* root = nullptr;    // "PatientTargets", unscaled, at the canvas centre
};

// The check targets of `patient` (1..5) under "PatientTargets".
CheckTargets PatientTargets(mv::GameObject* canvas, int patient);

struct CheckMachines {
  SP_Bar* bar = nullptr;
  SP_ECG* ecg = nullptr;
  SP_BPMachine* machine = nullptr;
  mv::Text* thermReading = nullptr;
};

// The temperature display, the ECG monitor and the pressure machine off the
// right edge, and the check bar at the top right (off the edge until used).
CheckMachines PlaceCheckMachines(mv::GameObject* canvas);

struct CheckTools {
  SP_Oxygen* oxygen = nullptr;
  SP_Steth* steth = nullptr;
  SP_BP* cuff = nullptr;
  SP_Therm* therm = nullptr;
};

// The mask in slots[0], the stethoscope in slots[1]; the cuff and the
// thermometer in slots[cuffSlot] and slots[thermSlot].
CheckTools PlaceCheckTools(const std::vector<mv::GameObject*>& slots, int cuffSlot, int thermSlot,
                           const CheckTargets& targets, const CheckMachines& machines);

// The nurse story under the canvas, telling `story`; it ends by bringing the
// first tool.
void Story(mv::GameObject* canvas, const char* story);

}  // namespace medivane::prefab::prep
