#include "game/scenes/scene_registry.h"

#include "game/scenes/scenes.h"

namespace medivane {

void RegisterGameScenes(mv::Engine& engine) {
  engine.RegisterScene("Splash", scenes::BuildSplash);
  engine.RegisterScene("MainMenu", scenes::BuildMainMenu);
  engine.RegisterScene("CharacterSelection", scenes::BuildCharacterSelection);
  engine.RegisterScene("GPSelectionScreen", scenes::BuildGPSelectionScreen);
  engine.RegisterScene("PrefabTest", scenes::BuildPrefabTest);
}

}  // namespace medivane
