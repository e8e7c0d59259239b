#pragma once
// The builders of the game's scenes.
#include "engine/core/engine.h"

namespace medivane::scenes {

void BuildSplash(mv::Scene& scene);
void BuildMainMenu(mv::Scene& scene);

}  // namespace medivane::scenes
