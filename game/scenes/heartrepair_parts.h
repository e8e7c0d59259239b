#pragma once
// The heart-repair popup's pieces, shared by its two builders: the popup's
// own (heartrepair_popup.cpp: the machines, the wall pipes, the laser, the
// fat, the syringe and its injuries) and the third stage's
// (heartrepair_stage3.cpp: the gel tube with its three paste injuries, the
// spray can with "spray1" and "spray2", the two shock paddles with their
// spots and the shock flash), which HeartRepairPopup calls once its own
// pieces are built.
//
//   heartrepair_1 (roots[0])
//     RepairShade                         takes every tap that misses the popup
//     HeartPanel (RectMask)               kPanelSize at (0, 0)
//       HeartFrame, RepairHeart (imgHeart) the heart close-up at kHeartAt
//       HeartSpots                        every target on the heart (spots)
//       HeartEffects                      above the spots: flashes and bursts (effects)
//       HeartHints                        above all: the targets' hints (hints)
//   heartrepair_2 (roots[1])
//     MachinePanel (RectMask)             the pipe machine, the weight machine, the wall pipes
//   heartrepair_3 (roots[2])
//     ToolPanel (RectMask)
//       RepairTray                        kTrayAt; the tools' stationary parents (tray)
//       PipeRemoveHints                   the take-off hints
//     HeartRepairManager (HER_SubManager)
//
// Coordinates are the canvas's (1920 x 1080, origin in the middle, y up);
// every panel lies at the origin, so a panel's local point is a canvas point.
// Nothing the player touches, nor any place the finger has to be, may lie in
// the top banner's band (y above 430) or the bottom ad's box (x -150 to 150,
// y below -290).
//
// The tools appear one at a time (the manager activates each at its step and
// sends the finished one off to local x 869 of its parent), so each tool's
// stationary parent is a child of `tray` at its origin: the tool sits at the
// tray's middle and leaves to the right, out of ToolPanel's clip.
#include <array>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/scenes/gameplay_scene.h"

namespace medivane {
class HER_SubManager;
}

namespace medivane::scenes {

struct HeartRepairParts {
  std::array<mv::GameObject*, 3> roots{};  // heartrepair_1..3
  HER_SubManager* manager = nullptr;       // on "HeartRepairManager" (roots[2]); set its stage-3 fields
  // roots[0]
  mv::GameObject* heartPanel = nullptr;  // "HeartPanel" (RectMask)
  mv::GameObject* heart = nullptr;       // "RepairHeart": the beating heart's picture (kHeartAt, kHeartSize)
  mv::GameObject* spots = nullptr;       // "HeartSpots": targets on the heart, panel coordinates
  mv::GameObject* effects = nullptr;     // "HeartEffects": over the spots (the shock flash goes here)
  mv::GameObject* hints = nullptr;       // "HeartHints": over everything on the heart
  // roots[2]
  mv::GameObject* toolPanel = nullptr;  // "ToolPanel" (RectMask)
  mv::GameObject* tray = nullptr;       // "RepairTray" at kTrayAt: each tool's stationary parent is its child at (0, 0)
};

// The popup's panel, the heart close-up and the tray (canvas coordinates).
inline constexpr mv::Vec2 kRepairPanelSize{1760, 820};
inline constexpr mv::Vec2 kHeartAt{60, 40};
inline constexpr mv::Vec2 kHeartSize{560, 600};
inline constexpr mv::Vec2 kTrayAt{700, 20};
inline constexpr mv::Vec2 kTraySize{300, 560};

// The third stage: gel tube, spray can and shock paddles, with their targets
// and the manager's fields for them (gelTubeTool, sprayTool, electricShock,
// imgOfElectricShock, shockSprites, electricTool).
void HeartRepairStage3(GameplayBuild& build, HeartRepairParts& parts);

}  // namespace medivane::scenes
