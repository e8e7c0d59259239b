#pragma once
// The builders of the game's scenes.
#include "engine/core/engine.h"

namespace medivane::scenes {

void BuildSplash(mv::Scene& scene);
void BuildMainMenu(mv::Scene& scene);
void BuildCharacterSelection(mv::Scene& scene);
void BuildGPSelectionScreen(mv::Scene& scene);
// The overlays of the gameplay scenes on their own, to look at and test.
void BuildPrefabTest(mv::Scene& scene);

}  // namespace medivane::scenes
