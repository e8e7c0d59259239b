#pragma once
// The names the game's scenes are registered and loaded under. Every load
// and every check of a scene's name goes through these, so a misspelt scene
// fails to compile instead of loading nothing.
#include <string>

namespace medivane::scene_names {

inline constexpr const char* kSplash = "Splash";
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kCharacterSelection = "CharacterSelection";
inline constexpr const char* kGPSelectionScreen = "GPSelectionScreen";
inline constexpr const char* kHeartTransplant = "5_HeartTransplant";
// The overlays of the gameplay scenes on their own, to look at and test.
inline constexpr const char* kPrefabTest = "PrefabTest";
// Followed by the patient number: "Angina_Char3", "SurgeryPreperation_2".
inline constexpr const char* kAnginaPrefix = "Angina_Char";
inline constexpr const char* kSurgeryPreparationPrefix = "SurgeryPreperation_";

inline std::string Angina(int patient) { return kAnginaPrefix + std::to_string(patient); }
inline std::string SurgeryPreparation(int patient) { return kSurgeryPreparationPrefix + std::to_string(patient); }

// The first scene of a gameplay for a patient: gameplay 1 is the angina
// scene, gameplays 2 to 5 start with the check-up before the surgery.
inline std::string FirstOfGameplay(int gameplay, int patient) {
  return gameplay == 1 ? Angina(patient) : SurgeryPreparation(patient);
}

}  // namespace medivane::scene_names
