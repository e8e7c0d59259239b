#pragma once
// The game-over popup of the timed gameplays: an alarm, a background that
// blinks red, the title panel popping in and a home button back to the
// patient selection. It sits on the popup's background image, which stays
// switched off (and so takes no taps) until the popup shows.
//
// Parts: its own Image is the background that blinks (alpha 0 at start);
// child 0 is the title panel (scaled to 0 while hidden); `home` is the home
// button, hidden at first.
#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "game/shell/sound_controller.h"
#include "game/common/scene_names.h"

namespace medivane {


class Gameover : public mv::Behaviour {
  MV_SCRIPT(Gameover)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<Gameover>& m);

  // Found at start.
  mv::Ref<mv::Image> bg_img;
  mv::Ref<mv::GameObject> text;
  mv::Ref<SoundController> _sc;
  // Scene data.
  mv::Ref<mv::GameObject> home;

  void Start() override;

  void ShowPopup();
  mv::Routine BG_Blink();
  void ClosePopup();
  void HomeClick();
  mv::Routine HomeClick_E();

  static constexpr const char* kHomeScene = scene_names::kCharacterSelection;
};

}  // namespace medivane
