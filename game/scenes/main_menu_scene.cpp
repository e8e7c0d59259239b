// "MainMenu": the title screen.
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/scenes.h"

namespace medivane::scenes {

void BuildMainMenu(mv::Scene& scene) {
  mv::GameObject* canvas = prefab::Canvas(scene);
  prefab::Picture(canvas, "Background", "menu/background", 0, 0, 1920, 1080);
  prefab::Picture(canvas, "Logo", "menu/logo_1", 0, 250, 600, 400);
  prefab::Picture(canvas, "PlayBtn", "menu/btn_play", 0, -200, 420, 170);
}

}  // namespace medivane::scenes
