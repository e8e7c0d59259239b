#include "game/common/my_utils.h"

#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"

namespace medivane {
namespace {
mv::PreferenceStore& Store() { return mv::Engine::Get().prefs(); }
}  // namespace

bool MyUtils::GetBool(const std::string& key) { return Store().GetInt(key, 0) == 1; }
void MyUtils::SetBool(const std::string& key, bool value) { Store().SetInt(key, value ? 1 : 0); }
int MyUtils::GetInt(const std::string& key) { return Store().GetInt(key, 0); }
void MyUtils::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
std::string MyUtils::GetString(const std::string& key) { return Store().GetString(key, ""); }
void MyUtils::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }

}  // namespace medivane
