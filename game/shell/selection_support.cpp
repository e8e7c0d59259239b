/*
 * Guards the selections against out-of-range taps and an absent ad facade, so that neither stops
 * the caller.
 */
#include "game/shell/selection_support.h"

#include "engine/core/log.h"
#include "game/services/ads_wrapper.h"

namespace medivane::selection {
namespace {

AdsWrapper* Facade(const char* who, const char* placement) {
  AdsWrapper* ads = AdsWrapper::Instance();
  // `placement` only words this message; the banner itself is chosen by the method that the caller
  // runs on the returned pointer.
  if (!ads) mv::Log::Warning(std::string(who) + ": there is no ad facade; no " + placement);
  return ads;
}

}  // namespace

bool InRange(int number, int count, const char* op, const char* what) {
  // Numbers are 1-based: with a count of 3, 1 and 3 pass while 0 and 4 are logged.
  if (number >= 1 && number <= count) return true;
  mv::Log::Error(std::string(op) + ": there is no " + what + " " + std::to_string(number) + " (1 to " +
                 std::to_string(count) + "); the tap is ignored");
  return false;
}

void TopSmartBanner(const char* who) {
  if (AdsWrapper* ads = Facade(who, "top smart banner")) ads->ShowTopSmartBanner();
}

void HideBanner(const char* who) {
  if (AdsWrapper* ads = Facade(who, "banner to hide")) ads->HideBanner();
}

void Interstitial(const char* who) {
  if (AdsWrapper* ads = Facade(who, "interstitial")) ads->ShowInterstitial();
}

void BottomMediumRectangle(const char* who) {
  if (AdsWrapper* ads = Facade(who, "bottom medium rectangle")) ads->ShowBottomMediumRectangle();
}

}  // namespace medivane::selection
