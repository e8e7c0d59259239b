/*
 * Ties each scene name to the builder that fills the scene; the per-patient scenes share one
 * builder and differ by the number their lambda carries.
 */
#include "game/scenes/scene_registry.h"

#include <string>

#include "game/scenes/scenes.h"
#include "game/common/scene_names.h"

namespace medivane {

void RegisterGameScenes(mv::Engine& engine) {
  engine.RegisterScene(scene_names::kSplash, scenes::BuildSplash);
  engine.RegisterScene(scene_names::kMainMenu, scenes::BuildMainMenu);
  engine.RegisterScene(scene_names::kCharacterSelection, scenes::BuildCharacterSelection);
  engine.RegisterScene(scene_names::kGPSelectionScreen, scenes::BuildGPSelectionScreen);
  engine.RegisterScene(scene_names::kPrefabTest, scenes::BuildPrefabTest);
  // `patient` is captured by value because the builder may run after the loop has ended, when a
  // reference would dangle. The number goes into both the name and the builder call, so the two
  // must agree.
  for (int patient = 1; patient <= 5; ++patient)
    engine.RegisterScene(scene_names::SurgeryPreparation(patient),
                         [patient](mv::Scene& s) { scenes::BuildSurgeryPreparation(s, patient); });
  engine.RegisterScene(scene_names::kHeartTransplant, scenes::BuildHeartTransplant);
  for (int patient = 1; patient <= 5; ++patient)
    engine.RegisterScene(scene_names::Angina(patient),
                         [patient](mv::Scene& s) { scenes::BuildAngina(s, patient); });
}

}  // namespace medivane
