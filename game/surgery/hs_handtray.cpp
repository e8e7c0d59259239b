/*
 * Moves the tray in and out with one position tween and readies what lies on it. BringTray and
 * TrayBack are routines that wait out their delay before they move anything, while ChangeHeart and
 * BringTrayWithSkeleton act at once on the heart or the rib piece.
 */
#include "game/surgery/hs_handtray.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/shell/overlay_support.h"
#include "game/surgery/heart_animation.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void HS_Handtray::RegisterMethods(mv::MethodTableBuilder<HS_Handtray>& m) {
  m.Add("BringTray", &HS_Handtray::BringTray);
  m.Add("TrayBack", &HS_Handtray::TrayBack);
  m.Add("ChangeHeart", &HS_Handtray::ChangeHeart);
  m.Add("BringTrayWithSkeleton", &HS_Handtray::BringTrayWithSkeleton);
}

void HS_Handtray::Start() {
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
}

mv::Routine HS_Handtray::BringTray(float delay) {
  co_await mv::Wait(delay);
  tween->SetEnabled(true);
  tween->PlayForward();
  _sc->PlayJhilriSound();
}

mv::Routine HS_Handtray::TrayBack(float delay) {
  co_await mv::Wait(delay);
  tween->PlayReverse();
  _sc->PlayJhilriSound();
  // Undoes the switch-off in BringTrayWithSkeleton, so the tray can take things again. This
  // happens as the tray starts to leave, not when it is gone.
  overlay::ComponentOf<mv::BoxCollider2D>(gameObject(), "HS_Handtray.TrayBack", "a BoxCollider2D").SetEnabled(true);
}

void HS_Handtray::ChangeHeart() {
  overlay::ComponentOf<Heart_Animation>(heart->gameObject(), "HS_Handtray.ChangeHeart", "a Heart_Animation")
      .ChangeToFreshHeart();
}

void HS_Handtray::BringTrayWithSkeleton() {
  // This collider is what takes the rib piece on its way in; left on, it could catch the piece
  // again as it is dragged off.
  overlay::ComponentOf<mv::BoxCollider2D>(gameObject(), "HS_Handtray.BringTrayWithSkeleton", "a BoxCollider2D")
      .SetEnabled(false);
  skeleton->SetActive(true);
  overlay::ComponentOf<mv::BoxCollider2D>(*skeleton, "HS_Handtray.BringTrayWithSkeleton", "a BoxCollider2D")
      .SetEnabled(true);
  skeleton->tag = tags::kMoveTool;
  SkeletonBackCollider->SetEnabled(true);
  StartCoroutine("BringTray", {mv::Arg(1.0f)});
}

}  // namespace medivane
