#pragma once
// The in-house ad plug-in's manager: a thin static layer that logs each call
// and hands it to the ad networks. The primary network serves both banner
// slots, interstitials and rewarded videos; the secondary one, when present,
// stands in for interstitials (its non-rewarded video) and rewarded videos.
//
// The networks live on the ads layer (see game/scenes/ads_prefab.h); the live
// facade hands them over when it wakes and they are forgotten when they go.
#include <functional>
#include <string>

#include "engine/platform/ads.h"

namespace medivane {

class VexaAdsManager {
 public:
  static constexpr const char* TAG = "Vexa Plugin:: VexaAdsManager:: ";

  // The consent passed at initialisation.
  static inline bool m_consent = false;
  // Success and failure callbacks of the last rewarded video shown through here.
  static inline std::function<void()> CB_S{};
  static inline std::function<void()> CB_F{};

  // Initialises the networks with the consent flag; `callBack` runs when the
  // primary network is initialised.
  static void InitializeAds(bool consent, std::function<void()> callBack);
  static void ShowBannerAd(mv::AdSize size, mv::AdPosition position);
  static void HideBannerAd();
  static void ShowRectBanner(mv::AdSize size, mv::AdPosition position);
  static void HideLargeBanner();
  // The primary network's interstitial when one is ready, else the secondary
  // network's non-rewarded video when one is ready, else nothing (logged).
  static void ShowInterstitialAd();
  // The primary network's rewarded video when one is ready, else nothing.
  static void ShowRewardedAd(std::function<void()> success, std::function<void()> failure);

  // What the facade asks of the networks directly.
  static bool IsRewardedVideoReady();      // on the primary network
  static bool IsInterstitialReady();       // on the primary network
  static mv::AdNetwork* PrimaryNetwork() { return primary_; }
  static mv::AdNetwork* SecondaryNetwork() { return secondary_; }
  // True while any network's full-screen ad covers the screen.
  static bool FullScreenAdShowing();

  // Asks the player again for ad consent (the settings overlay's button): the
  // answer replaces the stored one and the networks take it at once.
  static void ShowConsentDialog();

  // The networks in use (null: not present).
  static void SetNetworks(mv::AdNetwork* primary, mv::AdNetwork* secondary);
  // A network that goes away is no longer called.
  static void ForgetNetwork(const mv::AdNetwork* network);
  // Back to the state of a fresh start of the app.
  static void Reset();

 private:
  static void Write(const std::string& line);
  static inline mv::AdNetwork* primary_ = nullptr;
  static inline mv::AdNetwork* secondary_ = nullptr;
};

}  // namespace medivane
