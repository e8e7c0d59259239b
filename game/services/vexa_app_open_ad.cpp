/*
 * Runs a chain of checks each time the app resumes and, if they all pass, replaces the current
 * banner with the full-screen view; closing the view reverses that. showing_ joins the two halves,
 * so the banner is hidden and restored once per showing.
 */
#include "game/services/vexa_app_open_ad.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/services/ads_wrapper.h"
#include "game/services/house_ad_network.h"
#include "game/services/vexa_ads_manager.h"
#include "game/services/vexa_consent_dialog.h"

namespace medivane {

void VexaAppOpenAd::OnApplicationPause(bool paused) {
  if (paused || showing_) return;
  // Tested before the other conditions, so the next resume uses up the flag even if the ad would
  // have been held back anyway.
  if (doNotShowNextTime) {
    doNotShowNextTime = false;
    mv::Log::Debug("Vexa app-open ad: skipped once after a rewarded video");
    return;
  }
  mv::AdNetwork* primary = VexaAdsManager::PrimaryNetwork();
  if (!primary || !primary->initialized() || VexaAdsManager::FullScreenAdShowing()) return;
  if (auto* dialog = mv::Engine::Get().FindObjectOfType<VexaConsentDialog>(); dialog && dialog->asking()) return;
  const double now = mv::Time::realtimeSinceStartup();
  // shownOnce_ lets the first ad through although lastShown_ starts at 0. With minInterval 30, an
  // ad shown at 100 s blocks a resume at 125 s but not one at 130 s.
  if (shownOnce_ && now - lastShown_ < minInterval) return;
  // With fillRate 0.9 a draw of 0.5 shows the ad and 0.95 does not. An empty draw leaves
  // lastShown_ alone, so the next resume may draw again.
  if (!(mv::Random::value() < fillRate)) {
    mv::Log::Debug("Vexa app-open ad: no fill");
    return;
  }
  if (!view) {
    mv::Log::Error("Vexa app-open ad: there is no view to show");
    return;
  }
  showing_ = true;
  shownOnce_ = true;
  lastShown_ = now;
  if (AdsWrapper* ads = AdsWrapper::Instance()) ads->HideCurrentBanner();
  view->SetActive(true);
  RaiseToFront(*view);
  mv::Log::Debug("Vexa app-open ad shown");
}

void VexaAppOpenAd::CloseAppOpenAd() {
  if (!showing_) return;
  showing_ = false;
  if (view) view->SetActive(false);
  if (AdsWrapper* ads = AdsWrapper::Instance()) ads->ShowPreviousCurrentBanner();
}

}  // namespace medivane
