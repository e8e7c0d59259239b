#pragma once
// A stand-in ad network that shows our own house pictures on the ads layer,
// with no network traffic. Whether it has an ad to give comes from its fill
// rate: each load draws the game's seeded random numbers, so a run is the
// same every time for the same seed, and a network with a low fill rate
// really does come up empty now and then. A load that finds no fill tries
// again after `retryDelay` seconds of real time.
//
// Views (built by the ads-layer prefab):
//   banner slots      an Image each, placed and sized per request, not taking taps;
//   interstitial      a full-screen picture that takes taps (the game below
//                     gets none) with a close button that can be pressed only
//                     after `closeUnlockDelay` seconds of real time;
//   rewarded video    a full-screen picture with a count-down of
//                     `rewardedLength` seconds of real time: success when it
//                     ends, failure when the close button is pressed before.
// All timings are on unscaled time, so ads behave the same while the game is
// paused.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/platform/ads.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace medivane {

// Moves the top-level object above `g` to the end of its scene's objects, so
// the ads layer lies above everything else drawn in that scene.
void RaiseToFront(mv::GameObject& g);

class HouseAdNetwork : public mv::Behaviour, public mv::AdNetwork {
  MV_SCRIPT(HouseAdNetwork)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HouseAdNetwork>& m) {
    m.Add("CloseInterstitial", &HouseAdNetwork::CloseInterstitial);
    m.Add("CloseRewarded", &HouseAdNetwork::CloseRewarded);
  }

  // Scene data.
  std::string label = "House";
  float fillRate = 0.9f;            // chance that a load finds an ad
  double retryDelay = 8.0;          // real seconds between loads that found nothing
  double closeUnlockDelay = 2.0;    // real seconds before an interstitial can be closed
  double rewardedLength = 5.0;      // real seconds of a rewarded video
  mv::Ref<mv::GameObject> bannerSlot;       // null: this network has no banners
  mv::Ref<mv::GameObject> largeBannerSlot;
  std::string smartBannerSprite, bannerSprite, rectangleSprite;
  mv::Ref<mv::GameObject> interstitialView;
  mv::Ref<mv::Image> interstitialPicture;
  mv::Ref<mv::Button> interstitialClose;
  mv::Ref<mv::GameObject> rewardedView;
  mv::Ref<mv::Image> rewardedPicture;
  mv::Ref<mv::Button> rewardedClose;
  mv::Ref<mv::Text> rewardedCountdown;
  std::vector<std::string> creatives;       // full-screen pictures, shown in turn

  void OnDestroy() override;

  // mv::AdNetwork
  std::string networkName() const override { return label; }
  void Initialize(bool consent, Action done) override;
  bool initialized() const override { return initialized_; }
  bool servesBanners() const override { return static_cast<bool>(bannerSlot) || static_cast<bool>(largeBannerSlot); }
  void ShowBanner(mv::BannerSlot slot, mv::AdSize size, mv::AdPosition position) override;
  void HideBanner(mv::BannerSlot slot) override;
  bool IsBannerShown(mv::BannerSlot slot) const override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() const override { return interstitialReady_; }
  bool ShowInterstitial(Action closed) override;
  void LoadRewarded() override;
  bool IsRewardedReady() const override { return rewardedReady_; }
  bool ShowRewarded(Action success, Action failure) override;
  bool showingFullScreen() const override { return showing_ != Showing::None; }

  // Bound to the close buttons of the full-screen views.
  void CloseInterstitial();
  void CloseRewarded();

  bool consent() const { return consent_; }
  bool interstitialShowing() const { return showing_ == Showing::Interstitial; }
  bool rewardedShowing() const { return showing_ == Showing::Rewarded; }
  // The fill rate, clamped to 0..1; a value that is not a number is refused.
  void SetFillRate(float rate);

 private:
  enum class Showing { None, Interstitial, Rewarded };
  struct Request {
    bool wanted = false;
    mv::AdSize size = mv::AdSize::SmartBanner;
    mv::AdPosition position = mv::AdPosition::Top;
  };

  mv::Routine UnlockClose();
  mv::Routine RewardedCountdown();
  mv::Routine RetryLoad(bool rewarded);
  bool DrawFill(const char* format);
  void Load(bool rewarded);
  mv::GameObject* SlotObject(mv::BannerSlot slot) const;
  void ApplyBanner(mv::BannerSlot slot);
  std::string NextCreative();
  void FinishRewarded(bool watched);
  void RunCallback(const char* op, Action& fn);

  Request requests_[2]{};
  bool initialized_ = false;
  bool consent_ = false;
  bool interstitialReady_ = false;
  bool rewardedReady_ = false;
  bool retrying_[2] = {false, false};  // [interstitial, rewarded]
  Showing showing_ = Showing::None;
  double shownAt_ = 0;
  Action onClosed_{}, onSuccess_{}, onFailure_{};
  std::uint64_t countdown_ = 0;
  std::size_t nextCreative_ = 0;
};

}  // namespace medivane
