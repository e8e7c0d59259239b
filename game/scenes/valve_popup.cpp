// The valve popup of gameplay 3, built into its root.
#include "game/scenes/surgery_parts.h"
#include "game/scenes/surgery_popups.h"

namespace medivane::scenes {

void ValvePopup(GameplayBuild& /*build*/) {}

}  // namespace medivane::scenes
