#pragma once
// The tool kinds of the surgery ("5_HeartTransplant"), one per slot row in
// the order of the slots. Each kind's `place` hook adds the tool's script to
// the tool object and builds the tool's own pieces into the chest layers of
// build.surgery (prefab::surgery::SurgeryParts): its targets, its pictures
// on the patient and its hints. `handOff` is the slot the tool's work brings
// in first (kEndsScene: none; the well-done popup or a popup follows).
#include "game/scenes/gameplay_scene.h"
#include "game/common/tool_slots.h"
#include "game/scenes/surgery_parts.h"

namespace medivane::scenes::surgery {

// Opening the skin (slots 0 to 3).
extern const ToolKind kInjection;      // HS_Injection, five calm presses
extern const ToolKind kMarker;         // HS_Marker, downward strokes draw the incision line
extern const ToolKind kKnife;          // HS_Knife, downward strokes cut
extern const ToolKind kTissue;         // HS_Tissue, rubbed in and out of the blood
// The bone and the retractor (slots 4, 5, 10); the pliers' kind builds the
// skeleton with its pliers and clip targets and the skeleton's way back.
extern const ToolKind kPliers;         // HS_Pliers, eleven cuts
extern const ToolKind kRetractor;      // HS_Strecher, five presses open, five close
extern const ToolKind kClips;          // HS_Clips, eleven clips in sweeps
// The membrane tool (slot 5 after the retractor; slot 6), with the flaps and lungs.
extern const ToolKind kMembraneTool;   // HS_Jhilri
// The heart's vessels (slots 7, 8) and the heart-lung machine.
extern const ToolKind kVesselScissors; // HS_Scissor
extern const ToolKind kTongs;          // HS_Tongs
// Closing (slots 9, 11, 12, 13).
extern const ToolKind kVesselSew;      // HS_Sew, needle "moving_sew"
extern const ToolKind kSkinSew;        // HS_Sew, needle "moving_stitchsew"
extern const ToolKind kAntiseptic;     // HS_Medicine
extern const ToolKind kBandage;        // HS_Bandage

}  // namespace medivane::scenes::surgery
