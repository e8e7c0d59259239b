// "Splash": the start-up screen while the first-launch defaults are written.
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/scenes.h"
#include "game/scenes/services_prefab.h"
#include "game/shell/splash_manager.h"

namespace medivane::scenes {

void BuildSplash(mv::Scene& scene) {
  mv::GameObject* canvas = prefab::Canvas(scene);
  prefab::Picture(canvas, "Background", "splash/background", 0, 0, 1920, 1080);
  prefab::Picture(canvas, "Logo", "splash/logo", 0, 90, 600, 400);
  prefab::Picture(canvas, "LoadingBack", "splash/loading_bar_back", 0, -300, 800, 60);
  mv::GameObject* fill = prefab::Picture(canvas, "LoadingFill", "splash/loading_bar_fill", 0, -300, 800, 60);
  auto* img = fill->GetComponent<mv::Image>();
  img->fillMethod = mv::FillMethod::Horizontal;
  img->SetFillAmount(1.0f);
  scene.CreateObject("SplashManager")->AddComponent<SplashManager>();
  // The daily reminder lives from here on, across every scene.
  prefab::NotificationsObject(scene);
}

}  // namespace medivane::scenes
