// The surgery's tool kinds: injection, marker, knife and tissue.
#include "game/scenes/surgery_tools.h"

namespace medivane::scenes::surgery {
namespace {
int NoHint(int) { return -1; }
}  // namespace

const ToolKind kInjection{.script = "HS_Injection", .look = {.name = "Injection", .traySprite = {}, .heldSprite = {}}, .target = {}, .handOff = [](int) { return 1; }, .hint = NoHint};
const ToolKind kMarker{.script = "HS_Marker", .look = {.name = "Marker", .traySprite = {}, .heldSprite = {}}, .target = {}, .handOff = [](int) { return 2; }, .hint = NoHint};
const ToolKind kKnife{.script = "HS_Knife", .look = {.name = "Knife", .traySprite = {}, .heldSprite = {}}, .target = {}, .handOff = [](int) { return 3; }, .hint = NoHint};
const ToolKind kTissue{.script = "HS_Tissue", .look = {.name = "Tissue", .traySprite = {}, .heldSprite = {}}, .target = {}, .handOff = [](int) { return 4; }, .hint = NoHint};

}  // namespace medivane::scenes::surgery
