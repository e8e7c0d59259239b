// The surgery's tool kinds: vessel scissors and tongs.
#include "game/scenes/surgery_tools.h"

namespace medivane::scenes::surgery {
namespace {
int NoHint(int) { return -1; }
}  // namespace

const ToolKind kVesselScissors{.script = "HS_Scissor", .look = {.name = "Scissor", .traySprite = {}, .heldSprite = {}}, .target = {}, .handOff = [](int) { return 8; }, .hint = NoHint};
const ToolKind kTongs{.script = "HS_Tongs", .look = {.name = "Tongs", .traySprite = {}, .heldSprite = {}}, .target = {}, .handOff = [](int) { return kEndsScene; }, .hint = NoHint};

}  // namespace medivane::scenes::surgery
