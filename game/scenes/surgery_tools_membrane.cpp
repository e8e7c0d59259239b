// The surgery's tool kinds: the membrane tool.
#include "game/scenes/surgery_tools.h"

namespace medivane::scenes::surgery {
namespace {
int NoHint(int) { return -1; }
}  // namespace

const ToolKind kMembraneTool{.script = "HS_Jhilri", .look = {.name = "Jhilri", .traySprite = {}, .heldSprite = {}}, .target = {}, .handOff = [](int) { return 6; }, .hint = NoHint};

}  // namespace medivane::scenes::surgery
