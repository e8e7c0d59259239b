#pragma once
// The effects switch of the pause panel, beside the music switch of the
// settings fan: its icon shows the stored effects switch ("SfxKeySound"), and
// a tap turns it over through the sound controller (EnableSFXsound /
// DisableSFXsound). The tap sound is heard on the side where effects are on:
// before switching off, after switching on.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "game/shell/sound_controller.h"

namespace medivane {


class SfxButton : public mv::Behaviour {
  MV_SCRIPT(SfxButton)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SfxButton>& m) { m.Add("SfxBtnClick", &SfxButton::SfxBtnClick); }

  // Scene data: resource names of the two icons.
  std::string sfxOnLocation;
  std::string sfxOffLocation;
  // Found at start: the image of the script's own object, and the controller.
  mv::Ref<mv::Image> sfxBtnImage;
  mv::Ref<SoundController> _sc;

  void Start() override;
  void OnEnable() override;
  void SfxBtnClick();

 private:
  void ShowIcon();
};

}  // namespace medivane
