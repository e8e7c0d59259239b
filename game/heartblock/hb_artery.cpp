/*
 * Slides a close-up in and out with tweens and leaves tools and closing to two managers, called by
 * method name. Start has to run first, as it finds them, and TapArtery before PopupBack, as it
 * sets the popup that is sent away.
 */
#include "game/heartblock/hb_artery.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "game/surgery/hs_popup_manager.h"

namespace medivane {

void HB_Artery::RegisterMethods(mv::MethodTableBuilder<HB_Artery>& m) {
  m.Add("TapArtery", &HB_Artery::TapArtery);
  m.Add("PopupBack", &HB_Artery::PopupBack);
}

void HB_Artery::Start() {
  _toolManager = mv::FindObjectOfType<HB_Manager>();
  _popupManager = mv::FindObjectOfType<HS_PopupManager>();
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
}

void HB_Artery::TapArtery(int index) {
  // With two close-ups, 0 and 1 pass, while -1 and 2 are logged and change nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= popups.size()) {
    mv::Log::Error("HB_Artery.TapArtery: there is no artery " + std::to_string(index) + " (the popup has " +
                   std::to_string(popups.size()) + ")");
    return;
  }
  const auto i = static_cast<std::size_t>(index);
  popup = popups[i];
  // A close-up without a matching hint still opens.
  if (i < hints.size()) hints[i]->SetActive(false);
  mv::Tween::MoveLocal(popup.operator->(), {0, 0, 0}, kSlideSeconds).Ease(mv::Ease::OutBack);
  // The slide takes 0.4 s, so the tool is called 0.1 s after the close-up has settled.
  _toolManager->Invoke("EnableTool", kFirstToolDelay);
  if (mv::GameObject* chooser = gameObject().child(0)) chooser->SetActive(false);
  _sc->PlayPopupWooshSound();
}

void HB_Artery::PopupBack() {
  mv::Tween::MoveLocal(popup.operator->(), {0, kAwayY, 0}, kSlideSeconds).Ease(mv::Ease::InBack);
  // Starts at once, while the close-up is still sliding away.
  _popupManager->StartCoroutine("CloseHeartBlockPopup");
  _sc->PlayPopupWooshSound();
}

}  // namespace medivane
