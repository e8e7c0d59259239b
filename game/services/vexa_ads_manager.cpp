/*
 * Passes ad requests to two networks held as static pointers. Banners and rewarded videos go to
 * the primary alone, while an interstitial falls back to the secondary. SetNetworks has to come
 * first: until then the show and hide calls only log. A rewarded video parks its two callbacks in
 * CB_S and CB_F, and the network's outcome later empties both and runs one.
 */
#include "game/services/vexa_ads_manager.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/services/vexa_app_open_ad.h"
#include "game/services/vexa_consent_dialog.h"

namespace medivane {
namespace {

// Runs the stored outcome of the rewarded video once; the other one is dropped.
void RunRewardOutcome(bool watched) {
  // Both slots are emptied before the chosen callback runs, so that callback can start another
  // rewarded video and store new callbacks without losing them here.
  auto success = std::exchange(VexaAdsManager::CB_S, {});
  auto failure = std::exchange(VexaAdsManager::CB_F, {});
  auto& chosen = watched ? success : failure;
  if (chosen) chosen();
}

}  // namespace

void VexaAdsManager::Write(const std::string& line) { mv::Log::Debug(TAG + line); }

void VexaAdsManager::InitializeAds(bool consent, std::function<void()> callBack) {
  m_consent = consent;
  if (!primary_) {
    mv::Log::Error(std::string(TAG) + "there is no primary ad network; ads stay off");
    return;
  }
  // Only the primary gets the caller's callback; the secondary gets an empty one, so its
  // initialisation is not reported to the caller.
  primary_->Initialize(consent, std::move(callBack));
  if (secondary_) secondary_->Initialize(consent, {});
}

void VexaAdsManager::ShowBannerAd(mv::AdSize size, mv::AdPosition position) {
  Write("ShowBanner Called");
  if (primary_) primary_->ShowBanner(mv::BannerSlot::Banner, size, position);
}

void VexaAdsManager::HideBannerAd() {
  Write("HideBanner Called");
  if (primary_) primary_->HideBanner(mv::BannerSlot::Banner);
}

void VexaAdsManager::ShowRectBanner(mv::AdSize size, mv::AdPosition position) {
  Write("ShowLargeBanner Called");
  if (primary_) primary_->ShowBanner(mv::BannerSlot::Large, size, position);
}

void VexaAdsManager::HideLargeBanner() {
  Write("HideLargeBanner Called");
  if (primary_) primary_->HideBanner(mv::BannerSlot::Large);
}

void VexaAdsManager::ShowInterstitialAd() {
  Write("InterstitialAd Called");
  if (FullScreenAdShowing()) {
    mv::Log::Info(std::string(TAG) + "InterstitialAd: a full-screen ad is already up");
    return;
  }
  auto closed = [] { Write("InterstitialAd closed"); };
  // Being ready is not enough: if ShowInterstitial returns false, control falls through to the
  // secondary, and after that to the log line.
  if (primary_ && primary_->IsInterstitialReady() && primary_->ShowInterstitial(closed)) return;
  if (secondary_ && secondary_->IsInterstitialReady() && secondary_->ShowInterstitial(closed)) {
    Write("InterstitialAd: shown by the secondary network");
    return;
  }
  mv::Log::Info(std::string(TAG) + "InterstitialAd: nothing ready, no ad shown");
}

void VexaAdsManager::ShowRewardedAd(std::function<void()> success, std::function<void()> failure) {
  Write("RewardedAd Called");
  // Leaves before CB_S and CB_F are touched, since they may still belong to the video that is
  // playing. Neither of the new callbacks runs.
  if (FullScreenAdShowing()) {
    mv::Log::Info(std::string(TAG) + "RewardedAd: a full-screen ad is already up");
    return;
  }
  if (!IsRewardedVideoReady()) {
    mv::Log::Info(std::string(TAG) + "RewardedAd: nothing ready, no video shown");
    return;
  }
  // Stored before the show call, so they are in place even if the network reports an outcome
  // before ShowRewarded returns. The ready check above has also proved that primary_ is not null.
  CB_S = std::move(success);
  CB_F = std::move(failure);
  // The lambdas capture nothing and read the static slots when the outcome arrives, so clearing
  // the slots is enough to cancel a reward.
  if (!primary_->ShowRewarded([] { RunRewardOutcome(true); }, [] { RunRewardOutcome(false); })) {
    CB_S = {};
    CB_F = {};
    return;
  }
  // Coming back from the video is no reason for an app-open ad.
  VexaAppOpenAd::doNotShowNextTime = true;
}

bool VexaAdsManager::IsRewardedVideoReady() { return primary_ && primary_->IsRewardedReady(); }
bool VexaAdsManager::IsInterstitialReady() { return primary_ && primary_->IsInterstitialReady(); }

bool VexaAdsManager::FullScreenAdShowing() {
  return (primary_ && primary_->showingFullScreen()) || (secondary_ && secondary_->showingFullScreen());
}

void VexaAdsManager::ShowConsentDialog() {
  if (!mv::Engine::Exists()) return;
  auto* dialog = mv::Engine::Get().FindObjectOfType<VexaConsentDialog>();
  if (!dialog) {
    mv::Log::Warning(std::string(TAG) + "ShowConsentDialog: there is no consent dialog on the ads layer");
    return;
  }
  dialog->ShowConsentDialog();
}

// The pointers are borrowed and nothing here deletes them, so a network must be passed to
// ForgetNetwork before it is destroyed.
void VexaAdsManager::SetNetworks(mv::AdNetwork* primary, mv::AdNetwork* secondary) {
  primary_ = primary;
  secondary_ = secondary;
}

void VexaAdsManager::ForgetNetwork(const mv::AdNetwork* network) {
  if (!network) return;
  // Pending callbacks go only with the primary, the one network that plays rewarded videos here.
  // The secondary is tested separately, so a network filling both roles is cleared from both.
  if (primary_ == network) {
    primary_ = nullptr;
    CB_S = {};
    CB_F = {};
  }
  if (secondary_ == network) secondary_ = nullptr;
}

void VexaAdsManager::Reset() {
  primary_ = nullptr;
  secondary_ = nullptr;
  m_consent = false;
  CB_S = {};
  CB_F = {};
  VexaAppOpenAd::doNotShowNextTime = false;
}

}  // namespace medivane
