#include "game/shell/quit_btn.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "game/services/ads_wrapper.h"
#include "game/services/analytics_events.h"

namespace medivane {


void QuitBtn::QuitClicked() { QuitBtnMethod(); }

void QuitBtn::QuitBtnMethod() {
  // Without its panel the popup would be a veil with no way out: show nothing.
  mv::GameObject* panel = quitPopup->child(1);
  if (!panel) throw mv::MissingReference("the quit popup '" + quitPopup->name + "' has no dialog panel (child 1)");
  const bool wasHidden = !quitPopup->activeSelf();
  quitPopup->SetActive(true);
  AdsWrapper::instance->ShowBottomMediumRectangle();
  // Each opening grows the panel in from nothing.
  if (wasHidden) panel->transform.SetLocalScale({0, 0, 0});
  mv::Tween::Scale(panel, mv::Vec3{1, 1, 1}, kPanelScaleTime).Ease(mv::Ease::Linear).Unscaled();
  if (isMenu) mv::Time::SetTimeScale(0);
  AnalyticsEvents::QuitBtnMethod();
}

void QuitBtn::QuitYes() {
  if (!isPauseEnable) mv::Time::SetTimeScale(1);
  mv::Engine::Get().Quit();
}

void QuitBtn::No() {
  AdsWrapper::instance->ShowTopSmartBanner();
  mv::Log::Debug("In");
  quitPopup->SetActive(false);
  if (!isPauseEnable) mv::Time::SetTimeScale(1);
}

}  // namespace medivane
