#pragma once
// The ads layer: one object that outlives scene loads and is drawn above every
// scene, holding the ad facade (AdsWrapper), the two house ad networks with
// their banner slots and full-screen views, the app-open ad and the consent
// dialog. Every scene that shows ads calls AdsLayer(scene); only the first
// layer of a run is built, later calls return it (and lift it back on top of
// the other scene-surviving objects).
//
//   AdsLayer                       AdsWrapper
//     PrimaryAdNetwork             HouseAdNetwork "Primary"
//       BannerSlot, LargeBannerSlot
//       Interstitial/Close, Rewarded/{Countdown, Close}
//     SecondaryAdNetwork           HouseAdNetwork "Secondary" (no banners)
//       Interstitial/Close, Rewarded/{Countdown, Close}
//     AppOpenAd                    VexaAppOpenAd
//       View/Close
//     ConsentDialog                VexaConsentDialog
//       Panel/Card/{Title, Question, Note, Yes, No}
#include "engine/core/engine.h"
#include "engine/ui/button.h"

namespace medivane::prefab {

struct AdsLayerSettings {
  float primaryFillRate = 0.9f;
  float secondaryFillRate = 0.7f;
  bool secondaryNetwork = true;    // false: the game runs with the primary network only
  float appOpenFillRate = 0.9f;
  double noFillRetrySeconds = 8.0;
  double interstitialCloseDelay = 2.0;
  double rewardedVideoLength = 5.0;

  // What AdsLayer(scene) builds with. The app may change it before the first
  // scene (a demo run without ads sets every fill rate to 0).
  static AdsLayerSettings& Current();
};

inline constexpr const char* kAdsLayerName = "AdsLayer";

// Makes sure the ads layer exists and returns it.
mv::GameObject* AdsLayer(mv::Scene& scene);
mv::GameObject* AdsLayer(mv::Scene& scene, const AdsLayerSettings& settings);

// Binds `button` (the settings overlay's) to ask the player for ad consent
// again, through whichever ads layer is live at the click.
void BindConsentDialog(mv::Button& button);

}  // namespace medivane::prefab
