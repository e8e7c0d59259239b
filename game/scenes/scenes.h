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
// "SurgeryPreperation_<patient>": the check-up before the surgery (gameplays 2 to 5).
void BuildSurgeryPreparation(mv::Scene& scene, int patient);
// "5_HeartTransplant": the open-heart surgery of gameplays 2 to 5.
void BuildHeartTransplant(mv::Scene& scene);

// "Angina_Char<patient>": gameplay 1, the angina treated with a capsule and a balloon.
void BuildAngina(mv::Scene& scene, int patient);

}  // namespace medivane::scenes
