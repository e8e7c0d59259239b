/*
 * Writes the saved settings a new player starts with, then hands over to the main menu from a
 * coroutine after two short waits.
 */
#include "game/shell/splash_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/common/scene_names.h"

namespace medivane {

void SplashManager::Start() {
  // Once the flag is saved, later launches skip this block, so a sound switch the player turned
  // off stays off.
  if (!MyUtils::GetBool(MyConstants::KEY_IS_APP_LAUNCHED_FIRST_TIME)) {
    MyUtils::SetBool(MyConstants::KEY_SOUND, true);
    MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, true);
    MyUtils::SetBool(MyConstants::KEY_IS_APP_LAUNCHED_FIRST_TIME, true);
  }
  MyUtils::SetBool(MyConstants::CHAR_1_UNLOCK, true);
  StartCoroutine("ChangeScene");
}

mv::Routine SplashManager::ChangeScene() {
  mv::Log::Debug("-- Loading Main Scene --");
  co_await mv::Wait(0.2);
  co_await mv::Wait(0.2);
  mv::SceneManager::LoadScene(scene_names::kMainMenu);
}

}  // namespace medivane
