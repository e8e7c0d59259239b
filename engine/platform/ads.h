#pragma once
// The ad networks the game shows ads through.
//
// A network serves banners in two independent slots (the banner slot and the
// large-banner slot), each shown at a size and a screen position, and two
// full-screen formats that are loaded ahead of time: interstitials and
// rewarded videos. Before showing a full-screen ad the caller asks whether one
// is ready; showing one that is not ready shows nothing and runs no callback.
//
// Callbacks never run inside the call that showed the ad: they come later from
// the frame loop (the player closing the ad, a timer running out). A shown
// interstitial runs `closed` exactly once; a shown rewarded video runs exactly
// one of `success` (watched to the end) and `failure` (closed early).
//
// Everything runs on the main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace mv {

// Banner sizes, as the ad networks name them.
enum class AdSize : std::uint8_t {
  Banner,           // the classic strip
  SmartBanner,      // full screen width
  MediumRectangle,  // the 300 x 250 box
};

enum class AdPosition : std::uint8_t { Top, Bottom, Center, TopLeft, TopRight, BottomLeft, BottomRight };

enum class BannerSlot : std::uint8_t { Banner = 0, Large = 1 };

const char* ToString(AdSize size);
const char* ToString(AdPosition position);
const char* ToString(BannerSlot slot);

// A banner's rectangle on the 1920 x 1080 canvas: its centre (origin at the
// canvas centre, y up) and its size.
struct AdRect {
  Vec2 center;
  Vec2 size;
};

// The size a banner takes on the canvas: a smart banner spans the whole width
// and is 110 high, a banner is 640 x 100, a medium rectangle 300 x 250.
Vec2 BannerSizeOnCanvas(AdSize size);
// Where a banner of `size` lands at `position`: flush with the canvas edges
// it names, centred along the others.
AdRect BannerRect(AdSize size, AdPosition position);

class AdNetwork {
 public:
  using Action = std::function<void()>;
  virtual ~AdNetwork() = default;

  // A short name for the log ("Primary", "Secondary").
  virtual std::string networkName() const = 0;

  // Starts the network with the player's consent answer; `done` runs once it
  // is initialised. Calling it again updates the consent. Banners asked for
  // before initialisation appear once it completes; full-screen ads load only
  // after it.
  virtual void Initialize(bool consent, Action done) = 0;
  virtual bool initialized() const = 0;

  // Banners. A network without banner slots logs and ignores these.
  virtual bool servesBanners() const = 0;
  virtual void ShowBanner(BannerSlot slot, AdSize size, AdPosition position) = 0;
  virtual void HideBanner(BannerSlot slot) = 0;
  virtual bool IsBannerShown(BannerSlot slot) const = 0;

  // Interstitials.
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() const = 0;
  // False when none is ready (nothing is shown and `closed` never runs).
  virtual bool ShowInterstitial(Action closed) = 0;

  // Rewarded videos.
  virtual void LoadRewarded() = 0;
  virtual bool IsRewardedReady() const = 0;
  // False when none is ready (nothing is shown and neither action runs).
  virtual bool ShowRewarded(Action success, Action failure) = 0;

  // True while one of this network's full-screen ads covers the screen.
  virtual bool showingFullScreen() const = 0;
};

}  // namespace mv
