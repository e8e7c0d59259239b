#pragma once
// The ad facade: every screen shows ads through the one live AdsWrapper,
// reached through AdsWrapper::instance. Four placements: the top smart banner
// (ShowBanner), the bottom medium rectangle (ShowBigBanner), interstitials and
// rewarded videos. It remembers which banner is up so that the app-open ad can
// take it away and bring it back, and every banner request first hides both
// banners. All its waits are in real time, so they run while the game is paused
// and while a full-screen ad holds it.
//
// The facade sits on the root of the ads layer (game/scenes/ads_prefab.h),
// which outlives scene loads; a second facade that wakes while one is live
// removes its own object at once, before any start runs.
#include <cstdint>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/platform/ads.h"
#include "game/common/my_constants.h"

namespace medivane {

class HouseAdNetwork;
class VexaConsentDialog;

enum class CurrentBanner { Nothing = 0, Smart = 1, Big = 2 };

class AdsWrapper : public mv::Behaviour {
  MV_SCRIPT(AdsWrapper)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<AdsWrapper>& m) {
    m.Add("HideBanner", &AdsWrapper::HideBanner);
    m.Add("HideBigBanner", &AdsWrapper::HideBigBanner);
    m.Add("HideAllBanner", &AdsWrapper::HideAllBanner);
    m.Add("HideCurrentBanner", &AdsWrapper::HideCurrentBanner);
    m.Add("ShowPreviousCurrentBanner", &AdsWrapper::ShowPreviousCurrentBanner);
    m.Add("ShowInterstitial", &AdsWrapper::ShowInterstitial);
    m.Add("ShowTopSmartBanner", &AdsWrapper::ShowTopSmartBanner);
    m.Add("ShowBottomMediumRectangle", &AdsWrapper::ShowBottomMediumRectangle);
  }

  // The one live facade (empty before the ads layer wakes and after it is gone).
  static inline mv::Ref<AdsWrapper> instance{};
  static AdsWrapper* Instance() { return instance.get(); }
  // Preference key of the player's ad-consent answer (1: consented).
  static constexpr const char* ConsentValue = MyConstants::SET_CONSENT;

  // Scene data.
  bool RespawnPreviousBanner = true;
  mv::Ref<HouseAdNetwork> primaryNetwork;
  mv::Ref<HouseAdNetwork> secondaryNetwork;   // empty: no secondary network
  mv::Ref<VexaConsentDialog> consentDialog;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowBanner(mv::AdSize size, mv::AdPosition position);
  void ShowBigBanner(mv::AdSize size, mv::AdPosition position);
  void HideBanner();
  void HideBigBanner();
  void HideAllBanner();
  void HideCurrentBanner();
  void ShowPreviousCurrentBanner();
  void ShowInterstitial();
  // Exactly one of the two runs when the network reports the outcome; neither
  // runs when no network has a video to show.
  void ShowRewardedAd(std::function<void()> success, std::function<void()> fail);
  // Step sequence: waits `waitTime` seconds of real time, then runs `action`.
  mv::Routine WaitForSecondsAndExecuteRealTime(double waitTime, std::function<void()> action);

  // The two placements the screens use.
  void ShowTopSmartBanner() { ShowBanner(mv::AdSize::SmartBanner, mv::AdPosition::Top); }
  void ShowBottomMediumRectangle() { ShowBigBanner(mv::AdSize::MediumRectangle, mv::AdPosition::Bottom); }

  // For rewards (a rewarded unlock, extra time): whether some network has a
  // rewarded video to show now, and a video whose reward runs `onSuccess`
  // only when it was watched to its end. False (logged) when nothing could be
  // shown; then `onSuccess` never runs.
  static bool IsRewardedVideoReady();
  bool ShowRewardedVideo(std::function<void()> onSuccess);

  // Reads "setConsent" (0 when absent) and initialises the ad networks with
  // consent = (value is 1); logs "Initialized with consent : <value>" when done.
  static void InitializeAdsWithStoredConsent();

  CurrentBanner currentBanner() const { return _currentBanner; }
  CurrentBanner previousBanner() const { return _previousBanner; }

 private:
  void After(double seconds, std::function<void()> action);
  // The screen (count of scene loads) a banner request is made on, noted as
  // the newest; whether a request of an earlier screen was overtaken.
  std::uint64_t AskedOn();
  bool AskedOnAnotherScreen(std::uint64_t screen, const char* what) const;
  std::uint64_t newestRequestScreen_ = 0;

  CurrentBanner _currentBanner = CurrentBanner::Nothing;
  CurrentBanner _previousBanner = CurrentBanner::Nothing;
  mv::AdSize _prevoisAdSize = mv::AdSize::SmartBanner;
  mv::AdPosition _prevoisAdPos = mv::AdPosition::Top;
  bool duplicate_ = false;
};

}  // namespace medivane
