#include "game/scenes/scene_registry.h"

#include <string>

#include "game/scenes/scenes.h"

namespace medivane {

void RegisterGameScenes(mv::Engine& engine) {
  engine.RegisterScene("Splash", scenes::BuildSplash);
  engine.RegisterScene("MainMenu", scenes::BuildMainMenu);
  engine.RegisterScene("CharacterSelection", scenes::BuildCharacterSelection);
  engine.RegisterScene("GPSelectionScreen", scenes::BuildGPSelectionScreen);
  engine.RegisterScene("PrefabTest", scenes::BuildPrefabTest);
  for (int patient = 1; patient <= 5; ++patient)
    engine.RegisterScene("SurgeryPreperation_" + std::to_string(patient),
                         [patient](mv::Scene& s) { scenes::BuildSurgeryPreparation(s, patient); });
  engine.RegisterScene("5_HeartTransplant", scenes::BuildHeartTransplantStandIn);
  for (int patient = 1; patient <= 5; ++patient)
    engine.RegisterScene("Angina_Char" + std::to_string(patient),
                         [patient](mv::Scene& s) { scenes::BuildAngina(s, patient); });
}

}  // namespace medivane
