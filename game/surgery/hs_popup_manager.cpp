/*
 * Switches the surgery to the popup of the current gameplay and back again. OpenPopup picks an
 * opening sequence by Constans::GP_NO; after a lead-in it starts the screen fade and activates the
 * popup roots 0.7 s later. The closing sequences hide the roots with the same 0.7 s offset. Two of
 * them prepare the sewing tool and the heart and then enable slot 5, while the heart repair goes
 * on through the hand tray instead.
 */
#include "game/surgery/hs_popup_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/common/constans.h"
#include "game/shell/overlay_support.h"
#include "game/surgery/heart_animation.h"
#include "game/surgery/hs_handtray.h"
#include "game/surgery/hs_sew.h"
#include "game/surgery/hs_tools.h"

namespace medivane {

// The sequences are started by these strings, so a name changed here must also change wherever it
// is used to start one.
void HS_PopupManager::RegisterMethods(mv::MethodTableBuilder<HS_PopupManager>& m) {
  m.Add("OpenPopup", &HS_PopupManager::OpenPopup);
  m.Add("OpenHeartBlock", &HS_PopupManager::OpenHeartBlock);
  m.Add("OpenHeartAorta", &HS_PopupManager::OpenHeartAorta);
  m.Add("OpenHeartRepair", &HS_PopupManager::OpenHeartRepair);
  m.Add("CloseHeartBlockPopup", &HS_PopupManager::CloseHeartBlockPopup);
  m.Add("CloseHeartAorta", &HS_PopupManager::CloseHeartAorta);
  m.Add("CloseHeartRepair", &HS_PopupManager::CloseHeartRepair);
}

void HS_PopupManager::Start() {
  _toolManager = mv::FindObjectOfType<HS_Tools>();
  // The skin-stitching tool (not the vessel needle's) and the one heart.
  _sew = HS_Sew::SkinTool();
  _heart = mv::Engine::Get().FindObjectOfType<Heart_Animation>(true);
  _tray = mv::FindObjectOfType<HS_Handtray>();
}

void HS_PopupManager::OpenPopup() {
  switch (Constans::GP_NO) {
    case 2: StartCoroutine("OpenHeartBlock"); break;
    case 3: StartCoroutine("OpenHeartAorta"); break;
    case 4: StartCoroutine("OpenHeartRepair"); break;
    // Any other gameplay only leaves a log line: nothing opens, and no closing sequence is started
    // from here.
    default: mv::Log::Info("HS_PopupManager.OpenPopup: gameplay " + std::to_string(Constans::GP_NO) + " has no popup");
  }
}

mv::Routine HS_PopupManager::OpenHeartBlock() {
  mv::Log::Debug("HS_PopupManager.OpenHeartBlock: asked");
  // With this lead-in and the 0.7 s of fade, the popup is active 2.7 s after the request. The
  // heart repair waits only 1 s at first, so it is there after 1.7 s.
  co_await mv::Wait(2.0);
  overlay::FadeInFadeOut("HS_PopupManager.OpenHeartBlock");
  co_await mv::Wait(0.7);
  heartblock_popup->SetActive(true);
  mv::Log::Debug("HS_PopupManager.OpenHeartBlock: the popup is open");
}

mv::Routine HS_PopupManager::OpenHeartAorta() {
  mv::Log::Debug("HS_PopupManager.OpenHeartAorta: asked");
  co_await mv::Wait(2.0);
  overlay::FadeInFadeOut("HS_PopupManager.OpenHeartAorta");
  co_await mv::Wait(0.7);
  heartAorta_popup->SetActive(true);
  mv::Log::Debug("HS_PopupManager.OpenHeartAorta: the popup is open");
}

mv::Routine HS_PopupManager::OpenHeartRepair() {
  mv::Log::Debug("HS_PopupManager.OpenHeartRepair: asked");
  co_await mv::Wait(1.0);
  overlay::FadeInFadeOut("HS_PopupManager.OpenHeartRepair");
  co_await mv::Wait(0.7);
  heartrepair_1->SetActive(true);
  heartrepair_2->SetActive(true);
  heartrepair_3->SetActive(true);
  mv::Log::Debug("HS_PopupManager.OpenHeartRepair: the popup is open");
}

mv::Routine HS_PopupManager::CloseHeartBlockPopup() {
  // Turn and heart are set at once, well before slot 5 is enabled 1.7 s later (0.7 + 1.0).
  _sew->turn = 1;
  _heart->ReplaceFreshHeart();
  overlay::FadeInFadeOut("HS_PopupManager.CloseHeartBlockPopup");
  co_await mv::Wait(0.7);
  heartblock_popup->SetActive(false);
  co_await mv::Wait(1.0);
  _toolManager->EnableTool(5);
}

mv::Routine HS_PopupManager::CloseHeartAorta() {
  // The waits add up to 4.7 s before slot 5 is enabled (1.0 + 2.0 + 0.7 + 1.0). The fresh heart
  // comes after the first second, while the popup is still active.
  co_await mv::Wait(1.0);
  _sew->turn = 1;
  _heart->ReplaceFreshHeart();
  co_await mv::Wait(2.0);
  overlay::FadeInFadeOut("HS_PopupManager.CloseHeartAorta");
  co_await mv::Wait(0.7);
  heartAorta_popup->SetActive(false);
  co_await mv::Wait(1.0);
  _toolManager->EnableTool(5);
}

mv::Routine HS_PopupManager::CloseHeartRepair() {
  overlay::FadeInFadeOut("HS_PopupManager.CloseHeartRepair");
  co_await mv::Wait(0.7);
  heartrepair_1->SetActive(false);
  heartrepair_2->SetActive(false);
  heartrepair_3->SetActive(false);
  // Asked for only after all three roots are inactive, so the tray does not start while the popup
  // is up.
  _tray->StartCoroutine("BringTray", {mv::Arg(0.2f)});
}

}  // namespace medivane
