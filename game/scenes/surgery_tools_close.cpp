// The surgery's tool kinds: sewing, antiseptic and bandage.
#include "game/scenes/surgery_tools.h"

namespace medivane::scenes::surgery {
namespace {
int NoHint(int) { return -1; }
}  // namespace

const ToolKind kVesselSew{.script = "HS_Sew", .look = {.name = "VesselSew", .traySprite = {}, .heldSprite = {}}, .target = {}, .handOff = [](int) { return 8; }, .hint = NoHint};
const ToolKind kSkinSew{.script = "HS_Sew", .look = {.name = "StitchSew", .traySprite = {}, .heldSprite = {}}, .target = {}, .handOff = [](int) { return 12; }, .hint = NoHint};
const ToolKind kAntiseptic{.script = "HS_Medicine", .look = {.name = "Medicine", .traySprite = {}, .heldSprite = {}}, .target = {}, .handOff = [](int) { return 13; }, .hint = NoHint};
const ToolKind kBandage{.script = "HS_Bandage", .look = {.name = "Bandage", .traySprite = {}, .heldSprite = {}}, .target = {}, .handOff = [](int) { return kEndsScene; }, .hint = NoHint};

}  // namespace medivane::scenes::surgery
