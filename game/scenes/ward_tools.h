#pragma once
// The tool kinds of the ward scenes: each names its script, its pictures,
// its target on the patient, the machines it works with and how its parts
// are wired. A gameplay description lists them in play order:
//
//   {&ward::kThermometer, Arrow(ward::kArmpit)}
#include "game/scenes/gameplay_scene.h"

namespace medivane::scenes::ward {

extern const ToolKind kOxygenMask;   // SP_Oxygen, held on the face
extern const ToolKind kStethoscope;  // SP_Steth, held on the chest, then the ECG
extern const ToolKind kPressureCuff; // SP_BP on the arm, then the pressure machine
extern const ToolKind kThermometer;  // SP_Therm under the arm
extern const ToolKind kSugarMeter;   // SP_Sugar on the fingertip of the hand close-up
extern const ToolKind kCapsule;      // ANG_capsule at the mouth, then the waiting timer
extern const ToolKind kBalloonRod;   // ANG_rod at the forearm, then the artery close-up

// Where the capsule and the catheter go in (canvas units).
inline constexpr mv::Vec2 kMouthTarget{0, 162};
inline constexpr mv::Vec2 kCatheterEntry{-125, -55};
// On the hand close-up (local to its centre).
inline constexpr mv::Vec2 kFingertip{-32, 118};

}  // namespace medivane::scenes::ward
