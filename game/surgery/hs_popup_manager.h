#pragma once
// Opens the gameplay's own popup in the middle of the surgery (the heart
// block in gameplay 2, the valve in 3, the heart repair in 4) behind the
// screen fade, and closes it again when the popup reports that it is done,
// starting the rest of the surgery. The transplant (5) has no popup.
//
// A popup reports by starting its closing sequence by name on this object:
//   CloseHeartBlockPopup   fresh beat, skin hints, away behind the fade, slot 5 after 1 s
//   CloseHeartAorta        the same with a calmer lead-in (1 s, then 2 s)
//   CloseHeartRepair       away behind the fade, then the hand tray brings the heart
#include "engine/core/behaviour.h"
#include "game/surgery/heart_animation.h"
#include "game/surgery/hs_handtray.h"
#include "game/surgery/hs_sew.h"
#include "game/surgery/hs_tools.h"

namespace medivane {

class HS_PopupManager : public mv::Behaviour {
  MV_SCRIPT(HS_PopupManager)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_PopupManager>& m);

  // ---- scene data: the popup roots, inactive until opened ----
  mv::Ref<mv::GameObject> heartblock_popup;
  mv::Ref<mv::GameObject> heartAorta_popup;
  mv::Ref<mv::GameObject> heartrepair_1;
  mv::Ref<mv::GameObject> heartrepair_2;
  mv::Ref<mv::GameObject> heartrepair_3;

  // ---- found at start ----
  mv::Ref<HS_Tools> _toolManager;
  mv::Ref<HS_Sew> _sew;             // the skin-stitching tool
  mv::Ref<Heart_Animation> _heart;  // the heart in the chest
  mv::Ref<HS_Handtray> _tray;

  void Start() override;

  void OpenPopup();
  mv::Routine OpenHeartBlock();
  mv::Routine OpenHeartAorta();
  mv::Routine OpenHeartRepair();
  mv::Routine CloseHeartBlockPopup();
  mv::Routine CloseHeartAorta();
  mv::Routine CloseHeartRepair();
};

}  // namespace medivane
