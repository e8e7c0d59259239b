/*
 * Keeps the icon in step with the stored effects switch, reading the preference afresh at each use
 * instead of holding a copy.
 */
#include "game/shell/sfx_button.h"

#include "engine/core/engine.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/shell/overlay_support.h"
#include "game/shell/sound_controller.h"

namespace medivane {

void SfxButton::Start() {
  sfxBtnImage = &overlay::ComponentOf<mv::Image>(gameObject(), "SfxButton", "Image (the icon)");
  _sc = mv::FindObjectOfType<SoundController>();
  ShowIcon();
}

// The panel may be shown again after the switch changed elsewhere.
void SfxButton::OnEnable() {
  // The first enable can come before Start has found the image; Start then draws the icon itself.
  if (sfxBtnImage) ShowIcon();
}

void SfxButton::ShowIcon() {
  sfxBtnImage->sprite = MyUtils::GetBool(MyConstants::SFX_KEY_SOUND) ? sfxOnLocation : sfxOffLocation;
}

void SfxButton::SfxBtnClick() {
  if (MyUtils::GetBool(MyConstants::SFX_KEY_SOUND)) {
    _sc->PlayButtonTapSound();
    _sc->DisableSFXsound();
  } else {
    _sc->EnableSFXsound();
    _sc->PlayButtonTapSound();
  }
  ShowIcon();
}

}  // namespace medivane
