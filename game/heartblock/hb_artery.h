#pragma once
// The artery chooser of the heart-block popup: the heart with its blocked
// arteries, one button and one hint on each. Tapping an artery brings its
// own close-up in (off-screen above until then), takes the heart away (the
// chooser's first child holds it, with the buttons and hints, so no second
// artery can be tapped) and calls the first tool in half a second later.
// When the dropper has treated its second clot it calls PopupBack by name:
// the close-up goes back up and the surgery's popup manager closes the
// popup behind the fade ("CloseHeartBlockPopup").
#include <vector>

#include "engine/core/behaviour.h"
#include "game/heartblock/hb_manager.h"
#include "game/shell/sound_controller.h"
#include "game/surgery/hs_popup_manager.h"

namespace medivane {

class HB_Artery : public mv::Behaviour {
  MV_SCRIPT(HB_Artery)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HB_Artery>& m);

  // ---- scene data ----
  std::vector<mv::Ref<mv::GameObject>> popups;  // the close-ups, one per artery
  std::vector<mv::Ref<mv::GameObject>> hints;   // a hint on each artery, same indices

  // ---- found at start ----
  mv::Ref<HB_Manager> _toolManager;
  mv::Ref<HS_PopupManager> _popupManager;
  mv::Ref<SoundController> _sc;

  // ---- set by code ----
  mv::Ref<mv::GameObject> popup;  // the close-up in use

  void Start() override;

  // Bound to the artery buttons, each with its own index.
  void TapArtery(int index);
  // Called by name by the dropper once the last clot is gone.
  void PopupBack();

  // Where a close-up waits (and goes back to), local.
  static constexpr float kAwayY = 1000;
  static constexpr double kSlideSeconds = 0.4;
  static constexpr double kFirstToolDelay = 0.5;
};

}  // namespace medivane
