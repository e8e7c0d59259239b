#pragma once
// The gameplay popups of the surgery, each built into its (inactive) root of
// build.surgery: the heart block (gameplay 2) into heartblockPopup, the
// valve (gameplay 3) into heartAortaPopup, the heart repair (gameplay 4)
// into heartrepair[0..2]. Each popup is a description of
// its own (its slots and tool kinds) read by its builder, and reports its
// end by starting its closing sequence by name on the HS_PopupManager.
#include "game/scenes/gameplay_scene.h"

namespace medivane::scenes {

void HeartBlockPopup(GameplayBuild& build);
void ValvePopup(GameplayBuild& build);
// The heart repair (gameplay 4) into the three roots build.surgery->heartrepair.
void HeartRepairPopup(GameplayBuild& build);

}  // namespace medivane::scenes
