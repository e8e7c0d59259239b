// The surgery's tool kinds: pliers, retractor and clips.
#include "game/scenes/surgery_tools.h"

namespace medivane::scenes::surgery {
namespace {
int NoHint(int) { return -1; }
}  // namespace

const ToolKind kPliers{.script = "HS_Pliers", .look = {.name = "Pliers", .traySprite = {}, .heldSprite = {}}, .target = {}, .handOff = [](int) { return 5; }, .hint = NoHint};
const ToolKind kRetractor{.script = "HS_Strecher", .look = {.name = "tray_strecher", .traySprite = {}, .heldSprite = {}}, .target = {}, .handOff = [](int) { return 5; }, .hint = NoHint};
const ToolKind kClips{.script = "HS_Clips", .look = {.name = "Clips", .traySprite = {}, .heldSprite = {}}, .target = {}, .handOff = [](int) { return 5; }, .hint = NoHint};

}  // namespace medivane::scenes::surgery
