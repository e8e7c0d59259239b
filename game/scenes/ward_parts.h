#pragma once
// The ward that the check-up and the angina scenes play in: the room with
// the patient sitting in the bed, the machines the check tools work with
// (check bar, ECG monitor, pressure machine, temperature display), and the
// nurse who opens the scene. The patient sits at (0, 97), scale 1.2, face
// centre (0, 241).
#include <string>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"

namespace medivane {
class SP_Bar;
class SP_BPMachine;
class SP_ECG;
}  // namespace medivane

namespace medivane::prefab::ward {

// Where the seated patient stands and how big.
inline constexpr mv::Vec2 kPatientAt{0, 97};
inline constexpr float kPatientScale = 1.2f;

// Where each check works on the body (canvas units).
inline constexpr mv::Vec2 kMouth{0, 186};
inline constexpr mv::Vec2 kChestPiece{-35, 30};
inline constexpr mv::Vec2 kArm{134, -5};
inline constexpr mv::Vec2 kArmpit{-120, 25};

// The room: the scene's sound controller and canvas, the background, the
// patient (blinking now and then) and the bed drawn over the figure, so that
// the mattress hides the legs and the patient sits in it. Returns the canvas.
mv::GameObject* Ward(mv::Scene& scene, int patient);

// An empty object at `at` with a uniform scale.
mv::GameObject* Holder(mv::GameObject* parent, const char* name, mv::Vec2 at, float scale = 1);
// A picture that lets the pointer through.
mv::GameObject* Art(mv::GameObject* parent, std::string name, std::string sprite, mv::Vec2 at, mv::Vec2 size);
// A reading's unit ("°F", "mg/dL", ...) in small letters at `at`.
mv::Text* UnitLabel(mv::GameObject* parent, const char* unit, mv::Vec2 at, float width = 140);

// The machines, each placed where the check that uses it wants it: the
// temperature display over the patient's shoulder, the ECG monitor and the
// pressure machine off the right edge until their checks, the check bar at
// the top (off the edge until used).
mv::Text* TemperatureDisplay(mv::GameObject* canvas);
SP_ECG* EcgMonitor(mv::GameObject* canvas);
SP_BPMachine* PressureMachine(mv::GameObject* canvas);
SP_Bar* CheckBar(mv::GameObject* canvas);

// The nurse story under the canvas, telling `story`; it ends by bringing the
// first tool.
void Story(mv::GameObject* canvas, const char* story);

}  // namespace medivane::prefab::ward
