/*
 * Passes the screens' requests for banners, interstitials and rewarded videos on to
 * VexaAdsManager, which gets its networks in Awake and is initialised from Start or from the
 * consent dialog's answer. A banner request hides both banners, then waits in a coroutine before
 * it shows, and is dropped if a later screen has asked meanwhile. The kind, size and position
 * noted at each show let HideCurrentBanner and ShowPreviousCurrentBanner work as a pair. Rewarded
 * videos go to the primary network when it has one ready, otherwise to the secondary.
 */
#include "game/services/ads_wrapper.h"

#include <memory>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "game/services/house_ad_network.h"
#include "game/services/real_clock.h"
#include "game/services/vexa_ads_manager.h"
#include "game/services/vexa_app_open_ad.h"
#include "game/services/vexa_consent_dialog.h"
#include "game/common/my_utils.h"

namespace medivane {
namespace {
// Real-time waits of a banner request.
constexpr double kBannerShowDelay = 0.11;
constexpr double kBigBannerShowDelay = 0.2;
// Must stay below both show delays: a request starts this delayed hide first, so it falls due at
// 0.05 s, ahead of the show at 0.11 or 0.2 s. A longer wait would take down the rectangle just
// shown and reset _currentBanner.
constexpr double kBigBannerHideDelay = 0.05;

// Shows a rewarded video on the first network that has one. The outcome runs
// once at most, whatever a network reports.
bool ShowRewardedOnAnyNetwork(std::function<void()> success, std::function<void()> fail) {
  // This refusal runs neither callback; the caller learns of it only from the false result.
  if (VexaAdsManager::FullScreenAdShowing()) {
    mv::Log::Info("AdsWrapper: a full-screen ad is already up; no rewarded video shown");
    return false;
  }
  const bool ready = VexaAdsManager::IsRewardedVideoReady();
  mv::Log::Debug(std::string("AdsWrapper: rewarded video ready on the primary network: ") + (ready ? "yes" : "no"));
  // Both callbacks and all their copies share this flag, so the first report wins: a failure
  // reported after a success is ignored. The exchange sets it before the callback runs, which also
  // covers a report made from inside the callback.
  auto once = std::make_shared<bool>(false);
  auto onSuccess = [once, success = std::move(success)] {
    if (std::exchange(*once, true)) return;
    if (success) success();
  };
  auto onFail = [once, fail = std::move(fail)] {
    if (std::exchange(*once, true)) return;
    if (fail) fail();
  };
  if (ready) {
    VexaAdsManager::ShowRewardedAd(onSuccess, onFail);
    // The result is read from the network's state after the call: true only if its ad is up by
    // then.
    return VexaAdsManager::PrimaryNetwork()->showingFullScreen();
  }
  // The secondary network's video is shown directly. Coming back from it is
  // no more a reason for an app-open ad than coming back from the primary's.
  mv::AdNetwork* secondary = VexaAdsManager::SecondaryNetwork();
  if (secondary && secondary->IsRewardedReady() && secondary->ShowRewarded(onSuccess, onFail)) {
    VexaAppOpenAd::doNotShowNextTime = true;
    return true;
  }
  mv::Log::Info("AdsWrapper: no rewarded video ready on any network; nothing shown");
  return false;
}
}  // namespace

void AdsWrapper::Awake() {
  if (instance && instance.get() != this) {
    mv::Log::Info("AdsWrapper: an ad facade is already live; removing the copy '" + gameObject().name + "'");
    // The live facade stays in `instance`, so the copy's OnDestroy returns early and does not
    // reset the ads manager, and this flag keeps its Start from initialising the ads again.
    duplicate_ = true;
    mv::Destroy(&gameObject());
    return;
  }
  instance = this;
  mv::DontDestroyOnLoad(&gameObject());
  gameObject().SetAsLastSibling();
  VexaAdsManager::SetNetworks(primaryNetwork.get(), secondaryNetwork.get());
}

void AdsWrapper::Start() {
  if (duplicate_) return;
  // Tests for the key, not its value, so a stored refusal also counts as an answer and the dialog
  // is not asked again.
  if (!mv::Engine::Get().prefs().HasKey(ConsentValue)) {
    // First launch: the player answers before any ad starts.
    if (consentDialog) {
      // The answer may arrive after the facade has gone; the reference then tests false and
      // nothing is initialised.
      mv::Ref<AdsWrapper> self(this);
      // The callback ignores its argument and the stored preference is read instead, so the answer
      // has to be saved before the callback runs. When Ask returns false, control falls through
      // and the ads start at once.
      if (consentDialog->Ask([self](bool) {
            if (self) InitializeAdsWithStoredConsent();
          }))
        return;
    } else {
      mv::Log::Warning("AdsWrapper: there is no consent dialog; the ads start without consent");
    }
  }
  InitializeAdsWithStoredConsent();
}

void AdsWrapper::OnDestroy() {
  if (instance.get() != this) return;
  instance = nullptr;
  VexaAdsManager::Reset();
}

void AdsWrapper::InitializeAdsWithStoredConsent() {
  const int value = MyUtils::GetInt(ConsentValue);
  VexaAdsManager::InitializeAds(value == 1, [] {
    mv::Log::Info("Initialized with consent : " + std::to_string(MyUtils::GetInt(ConsentValue)));
  });
}

// Both parameters are taken by value because the coroutine outlives the call that started it; a
// reference to the caller's action could dangle during the wait.
mv::Routine AdsWrapper::WaitForSecondsAndExecuteRealTime(double waitTime, std::function<void()> action) {
  co_await WaitRealClock(waitTime);
  if (action) action();
}

void AdsWrapper::After(double seconds, std::function<void()> action) {
  StartCoroutine(WaitForSecondsAndExecuteRealTime(seconds, std::move(action)), "WaitForSecondsAndExecuteRealTime");
}

// A banner asked for on one screen and still waiting when a later screen has
// asked for its own is not shown: the loading screen's rectangle, asked for
// as the gameplay loads, must not come up over the play after the gameplay's
// own banner. (A screen that asks for none keeps what the one before asked for.)
std::uint64_t AdsWrapper::AskedOn() {
  newestRequestScreen_ = mv::Engine::Get().sceneLoads();
  return newestRequestScreen_;
}

bool AdsWrapper::AskedOnAnotherScreen(std::uint64_t screen, const char* what) const {
  // For example, a request made at scene load 4 is dropped once one made at load 5 has raised the
  // newest to 5, while two requests from load 5 both pass.
  if (screen >= newestRequestScreen_) return false;
  mv::Log::Debug(std::string("AdsWrapper: the ") + what + " asked for by the screen before is not shown");
  return true;
}

void AdsWrapper::ShowBanner(mv::AdSize size, mv::AdPosition position) {
  HideAllBanner();
  // AskedOn runs as the lambda is built, so `loads` holds the screen of the request, not the one
  // present when the wait ends.
  After(kBannerShowDelay, [this, size, position, loads = AskedOn()] {
    if (AskedOnAnotherScreen(loads, "banner")) return;
    VexaAdsManager::ShowBannerAd(size, position);
    // Noted only once shown: during the wait the current banner is Nothing, and a dropped request
    // leaves the remembered size and position alone.
    _currentBanner = CurrentBanner::Smart;
    _prevoisAdSize = size;
    _prevoisAdPos = position;
  });
}

void AdsWrapper::ShowBigBanner(mv::AdSize size, mv::AdPosition position) {
  HideAllBanner();
  After(kBigBannerShowDelay, [this, size, position, loads = AskedOn()] {
    if (AskedOnAnotherScreen(loads, "rectangle")) return;
    VexaAdsManager::ShowRectBanner(size, position);
    _currentBanner = CurrentBanner::Big;
    _prevoisAdSize = size;
    _prevoisAdPos = position;
  });
}

void AdsWrapper::HideAllBanner() {
  HideBanner();
  After(kBigBannerHideDelay, [this] { HideBigBanner(); });
  _currentBanner = CurrentBanner::Nothing;
}

void AdsWrapper::HideBanner() {
  VexaAdsManager::HideBannerAd();
  _currentBanner = CurrentBanner::Nothing;
}

void AdsWrapper::HideBigBanner() {
  VexaAdsManager::HideLargeBanner();
  _currentBanner = CurrentBanner::Nothing;
}

// The kind is saved before hiding, since the hide methods clear _currentBanner. A second call with
// no banner shown in between saves Nothing, and there is then nothing to bring back.
void AdsWrapper::HideCurrentBanner() {
  switch (_currentBanner) {
    case CurrentBanner::Nothing:
      _previousBanner = CurrentBanner::Nothing;
      HideAllBanner();
      break;
    case CurrentBanner::Smart:
      _previousBanner = CurrentBanner::Smart;
      HideBanner();
      break;
    case CurrentBanner::Big:
      _previousBanner = CurrentBanner::Big;
      HideBigBanner();
      break;
  }
  _currentBanner = CurrentBanner::Nothing;
}

// Bringing a banner back is a fresh request: it hides both banners, waits again and counts as
// asked for on the present screen.
void AdsWrapper::ShowPreviousCurrentBanner() {
  if (RespawnPreviousBanner) {
    switch (_previousBanner) {
      case CurrentBanner::Nothing: mv::Log::Debug("No Ad to show"); break;
      case CurrentBanner::Smart: ShowBanner(_prevoisAdSize, _prevoisAdPos); break;
      case CurrentBanner::Big: ShowBigBanner(_prevoisAdSize, _prevoisAdPos); break;
    }
  }
  mv::Log::Debug("we will show their ads again");
}

void AdsWrapper::ShowInterstitial() { VexaAdsManager::ShowInterstitialAd(); }

void AdsWrapper::ShowRewardedAd(std::function<void()> success, std::function<void()> fail) {
  ShowRewardedOnAnyNetwork(std::move(success), std::move(fail));
}

bool AdsWrapper::IsRewardedVideoReady() {
  // Makes the same check as the show path, so no video is offered while one would be refused.
  if (VexaAdsManager::FullScreenAdShowing()) return false;
  mv::AdNetwork* secondary = VexaAdsManager::SecondaryNetwork();
  return VexaAdsManager::IsRewardedVideoReady() || (secondary && secondary->IsRewardedReady());
}

bool AdsWrapper::ShowRewardedVideo(std::function<void()> onSuccess) {
  // The empty failure callback is skipped by the null test in onFail, so an unfinished video ends
  // without a call.
  return ShowRewardedOnAnyNetwork(std::move(onSuccess), {});
}

}  // namespace medivane
