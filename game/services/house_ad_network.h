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
//                     after `closeUnlockDelay` seconds of real time; a ring
//                     round the button fills over that time and is full when
//                     the button can be pressed;
//   rewarded video    a full-screen picture with a count-down of
//                     `rewardedLength` seconds of real time: success when it
//                     ends, failure when the close button is pressed before.
//
// A full-screen ad is a screen of its own, as on a phone: while it shows, the
// game behind it is held (mv::Engine::HoldGame: game and unscaled time stand
// still, the scripts hear OnApplicationPause(true), and (false) when it
// closes). So the ad's own clock is the real one (Time::realtimeSinceStartup),
// read every frame; the same holds while the player has paused the game.
// An ad that goes with its network (a scene load, the object switched off)
// lets the game go on and reports nothing.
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
  mv::Ref<mv::Image> interstitialRing;      // round the close button; radial fill
  mv::Ref<mv::GameObject> rewardedView;
  mv::Ref<mv::Image> rewardedPicture;
  mv::Ref<mv::Button> rewardedClose;
  mv::Ref<mv::Text> rewardedCountdown;
  std::vector<std::string> creatives;       // full-screen pictures, shown in turn

  void OnDisable() override;
  void OnDestroy() override;
  // Counts the full-screen ad on in real time: the close ring and its
  // unlock, the rewarded count-down and its end.
  void Update() override;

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
  // How far the interstitial's close is from opening: 0 when it shows, 1 (and
  // the button pressable) `closeUnlockDelay` real seconds later.
  float closeProgress() const;
  bool closeUnlocked() const { return interstitialShowing() && closeProgress() >= 1.f; }
  // The fill rate, clamped to 0..1; a value that is not a number is refused.
  void SetFillRate(float rate);

 private:
  enum class Showing { None, Interstitial, Rewarded };
  struct Request {
    bool wanted = false;
    mv::AdSize size = mv::AdSize::SmartBanner;
    mv::AdPosition position = mv::AdPosition::Top;
  };

  mv::Routine RetryLoad(bool rewarded);
  bool DrawFill(const char* format);
  void Load(bool rewarded);
  mv::GameObject* SlotObject(mv::BannerSlot slot) const;
  void ApplyBanner(mv::BannerSlot slot);
  std::string NextCreative();
  void FinishRewarded(bool watched);
  void ShowCloseLocked(bool locked);
  void ShowCountdown();
  // The full-screen ad is up: the game behind it is held. And gone again.
  void BeginFullScreen(Showing what);
  void EndFullScreen();
  void RunCallback(const char* op, Action& fn);

  Request requests_[2]{};
  bool initialized_ = false;
  bool consent_ = false;
  bool interstitialReady_ = false;
  bool rewardedReady_ = false;
  bool retrying_[2] = {false, false};  // [interstitial, rewarded]
  Showing showing_ = Showing::None;
  double shownAt_ = 0;       // real time
  bool closeLocked_ = false;
  Action onClosed_{}, onSuccess_{}, onFailure_{};
  std::size_t nextCreative_ = 0;
};

}  // namespace medivane
