#pragma once
// The saved-preference keys, exactly as they are stored.
#include <string>

namespace medivane {

struct MyConstants {
  static constexpr const char* KEY_SOUND = "keysound";
  static constexpr const char* SFX_KEY_SOUND = "SfxKeySound";
  static constexpr const char* KEY_IS_APP_LAUNCHED_FIRST_TIME = "isapplaunchedfirsttime";
  // Gameplay 2's key has always been stored as "level_1_unlock".
  static constexpr const char* LEVEL_2_UNLOCK = "level_1_unlock";
  static constexpr const char* LEVEL_3_UNLOCK = "level_3_unlock";
  static constexpr const char* LEVEL_4_UNLOCK = "level_4_unlock";
  static constexpr const char* LEVEL_5_UNLOCK = "level_5_unlock";
  static constexpr const char* CHAR_1_UNLOCK = "char_unlock_1";
  static constexpr const char* CHAR_UNLOCK_PREFIX = "char_unlock_";
  static constexpr const char* OWN_ADS_PREF = "ownads";
  static constexpr const char* SET_CONSENT = "setConsent";

  // "char_unlock_" followed by the patient number in decimal.
  static std::string CharUnlockKey(int patient) { return CHAR_UNLOCK_PREFIX + std::to_string(patient); }
};

}  // namespace medivane
