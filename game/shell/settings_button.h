#pragma once
// The settings control of the gameplay scenes: a gear that fans out a home
// button and a music switch, a pause button that stops game time under the
// pause panel (`resumeGO`), and the handlers of their buttons (music, home,
// main menu, rate, pause, resume).
//
// The gear bumps 0.1 larger and settles back in 0.31 s on every press, and
// cannot be pressed again for 0.5 s (its button is not interactable).
// Closing the fan returns the gear to the scale it had at start; opening it
// returns it to the scale it has at that moment. While the pause panel is
// open the quit popup is told so (QuitBtn::isPauseEnable), so that closing
// that popup keeps the game paused.
//
// The scene that carries it must also carry a quit popup (QuitBtn).
#include <string>

#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "game/common/singleton.h"
#include "game/shell/sound_controller.h"

namespace medivane {


class SettingsButton : public Singleton<SettingsButton> {
  MV_SCRIPT(SettingsButton)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SettingsButton>& m);

  // Scene data.
  mv::Ref<mv::GameObject> setting;   // the gear button
  mv::Ref<mv::GameObject> home;      // rests at local (0, 0, 0) behind the gear while the fan is closed
  mv::Ref<mv::GameObject> music;     // rests at local (0, 0, 0) behind the gear; its image shows the music icon
  mv::Ref<mv::GameObject> resumeGO;  // the pause panel, hidden at first
  std::string musicOnLocation;
  std::string musicOffLocation;
  float home_offset = 0;             // local x of `home` when the fan is open
  float music_offset = 0;            // local y of `music` when the fan is open

  // Set at start.
  std::string musicOnSprite;
  std::string musicOffSprite;
  mv::Ref<mv::Image> musicBtnImage;
  mv::Vec3 setting_size{1, 1, 1};
  mv::Ref<SoundController> _sc;
  bool settingClick = false;         // the fan is open

  void Start() override;

  void SettingButtonClick();
  void EnableSettingsButton();
  void MusicBtnClick();
  void HomeButtonClick(std::string scene);
  void Mainmenu();
  void RateButtonClick();
  void PauseClicked();
  void ResumeClicked();

 private:
  void SetGearInteractable(bool on);
  void BumpGear(mv::Vec3 settle);
};

}  // namespace medivane
