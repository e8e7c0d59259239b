// The heart-repair popup's third stage: the gel tube with its three paste
// injuries, the spray can with its two dirt spots and the two shock paddles
// with their spots and the shock flash.
#include "game/scenes/heartrepair_parts.h"

namespace medivane::scenes {

void HeartRepairStage3(GameplayBuild& /*build*/, HeartRepairParts& /*parts*/) {}

}  // namespace medivane::scenes
