/*
 * Passes every read and write straight to the engine's preference store, which is asked for anew
 * on each call, so no value is cached here. Apart from that, a static initializer gives the store
 * class the game's key names as the program starts.
 */
#include "game/common/my_utils.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"
#include "game/common/my_constants.h"

namespace medivane {
namespace {
mv::PreferenceStore& Store() { return mv::Engine::Get().prefs(); }

// The game's own keys always have room in the store, however crowded a file
// it finds: named before main(), so before any store is opened.
const bool kOwnKeysReserved = [] {
  std::vector<std::string> keys = {MyConstants::KEY_SOUND,       MyConstants::SFX_KEY_SOUND,
                                   MyConstants::KEY_IS_APP_LAUNCHED_FIRST_TIME,
                                   MyConstants::LEVEL_2_UNLOCK,  MyConstants::LEVEL_3_UNLOCK,
                                   MyConstants::LEVEL_4_UNLOCK,  MyConstants::LEVEL_5_UNLOCK,
                                   MyConstants::OWN_ADS_PREF,    MyConstants::SET_CONSENT};
  // Adds char_unlock_1 to char_unlock_5, which is why CHAR_1_UNLOCK is not in the list above. A
  // sixth patient's key is reserved only if this bound is raised.
  for (int patient = 1; patient <= 5; ++patient) keys.push_back(MyConstants::CharUnlockKey(patient));
  mv::PreferenceStore::ReserveKeys(std::move(keys));
  return true;
}();
}  // namespace

// Still false if another file's static initializer asks before this file's has run.
bool MyUtils::OwnKeysReserved() { return kOwnKeysReserved; }

// A 2 stored through SetInt reads as false here.
bool MyUtils::GetBool(const std::string& key) { return Store().GetInt(key, 0) == 1; }
void MyUtils::SetBool(const std::string& key, bool value) { Store().SetInt(key, value ? 1 : 0); }
// A result of 0 can mean a stored 0 or a missing key.
int MyUtils::GetInt(const std::string& key) { return Store().GetInt(key, 0); }
void MyUtils::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
std::string MyUtils::GetString(const std::string& key) { return Store().GetString(key, ""); }
void MyUtils::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }

}  // namespace medivane
