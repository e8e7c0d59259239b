// The heart-repair popup of gameplay 4, built into its three roots.
#include "game/scenes/surgery_parts.h"
#include "game/scenes/surgery_popups.h"

namespace medivane::scenes {

void HeartRepairPopup(GameplayBuild& /*build*/) {}

}  // namespace medivane::scenes
