// The heart-block popup of gameplay 2, built into its root.
#include "game/scenes/surgery_parts.h"
#include "game/scenes/surgery_popups.h"

namespace medivane::scenes {

void HeartBlockPopup(GameplayBuild& /*build*/) {}

}  // namespace medivane::scenes
