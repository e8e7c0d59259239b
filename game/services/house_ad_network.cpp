/*
 * Plays the part of an ad network with local pictures. Initialize opens the way for banners and
 * the first loads; a load only sets a ready flag, which a successful show uses up. Both
 * full-screen formats go through BeginFullScreen and EndFullScreen and share showing_ and
 * shownAt_, so at most one is up at a time. Update drives that ad from the real clock. Closing or
 * finishing it frees the game, tries to load the next one and runs the caller's callback last.
 */
#include "game/services/house_ad_network.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/services/real_clock.h"
#include "game/services/vexa_ads_manager.h"

namespace medivane {
namespace {
// Slack in seconds for comparing times, so that rounding in a sum of doubles does not put off an
// unlock or an end by a frame.
constexpr double kEps = 1e-9;
constexpr float kLockedCloseAlpha = 0.35f;
}  // namespace

void RaiseToFront(mv::GameObject& g) {
  mv::GameObject* top = &g;
  while (top->parent()) top = top->parent();
  top->SetAsLastSibling();
}

void HouseAdNetwork::OnDestroy() { VexaAdsManager::ForgetNetwork(this); }

void HouseAdNetwork::SetFillRate(float rate) {
  // std::clamp hands a NaN back unchanged, and no draw is below NaN, so every later load would
  // come up empty. Infinities are refused here too.
  if (!std::isfinite(rate)) {
    mv::Log::Error(label + " ad network: the fill rate must be a number; keeping " + std::to_string(fillRate));
    return;
  }
  fillRate = std::clamp(rate, 0.f, 1.f);
}

void HouseAdNetwork::Initialize(bool consent, Action done) {
  // A repeated call only updates the consent and runs `done`; banners and loads are not started
  // twice. The flag is set before them because ApplyBanner and Load both return early without it.
  const bool first = !initialized_;
  initialized_ = true;
  consent_ = consent;
  mv::Log::Debug(label + " ad network initialised, consent " + (consent ? "given" : "refused"));
  if (first) {
    ApplyBanner(mv::BannerSlot::Banner);
    ApplyBanner(mv::BannerSlot::Large);
    Load(false);
    Load(true);
  }
  RunCallback("Initialize", done);
}

// ---- banners ---------------------------------------------------------------------

mv::GameObject* HouseAdNetwork::SlotObject(mv::BannerSlot slot) const {
  return slot == mv::BannerSlot::Large ? largeBannerSlot.get() : bannerSlot.get();
}

void HouseAdNetwork::ShowBanner(mv::BannerSlot slot, mv::AdSize size, mv::AdPosition position) {
  if (!SlotObject(slot)) {
    mv::Log::Warning(label + " ad network has no " + mv::ToString(slot) + " slot; the " + mv::ToString(size) +
                     " banner is not shown");
    return;
  }
  // Stored even before initialisation: ApplyBanner then does nothing yet, and Initialize applies
  // the stored request later. The slot's value is the index, so it must be 0 or 1.
  requests_[static_cast<int>(slot)] = {true, size, position};
  ApplyBanner(slot);
}

void HouseAdNetwork::HideBanner(mv::BannerSlot slot) {
  requests_[static_cast<int>(slot)].wanted = false;
  if (mv::GameObject* g = SlotObject(slot)) g->SetActive(false);
}

bool HouseAdNetwork::IsBannerShown(mv::BannerSlot slot) const {
  const mv::GameObject* g = SlotObject(slot);
  return g && g->activeSelf();
}

void HouseAdNetwork::ApplyBanner(mv::BannerSlot slot) {
  mv::GameObject* g = SlotObject(slot);
  const Request& r = requests_[static_cast<int>(slot)];
  if (!g || !initialized_) return;  // a request made before initialisation waits for it
  if (!r.wanted) {
    g->SetActive(false);
    return;
  }
  const mv::AdRect rect = mv::BannerRect(r.size, r.position);
  g->transform.SetLocalPosition({rect.center.x, rect.center.y, 0});
  g->transform.SetSize(rect.size);
  if (auto* img = g->GetComponent<mv::Image>()) {
    const std::string& sprite = r.size == mv::AdSize::MediumRectangle ? rectangleSprite
                                : r.size == mv::AdSize::SmartBanner   ? smartBannerSprite
                                                                      : bannerSprite;
    // With no sprite set for this size, the image keeps the picture it already has.
    if (!sprite.empty()) img->sprite = sprite;
    img->preserveAspect = r.size == mv::AdSize::Banner;
  }
  g->SetActive(true);
  RaiseToFront(*g);
}

// ---- loading -----------------------------------------------------------------------

bool HouseAdNetwork::DrawFill(const char* format) {
  // With a rate of 0.9, a draw of 0.85 finds an ad and a draw of 0.95 does not.
  const bool filled = mv::Random::value() < fillRate;
  mv::Log::Debug(label + " ad network: " + format + (filled ? " loaded" : ": no fill"));
  return filled;
}

void HouseAdNetwork::Load(bool rewarded) {
  if (!initialized_) {
    mv::Log::Debug(label + " ad network: nothing is loaded before initialisation");
    return;
  }
  bool& ready = rewarded ? rewardedReady_ : interstitialReady_;
  // Nothing to do while an ad of this format is waiting or on show; the closing code loads again
  // once the show is over.
  if (ready || showing_ == (rewarded ? Showing::Rewarded : Showing::Interstitial)) return;
  if (DrawFill(rewarded ? "rewarded video" : "interstitial")) {
    ready = true;
    return;
  }
  bool& retrying = retrying_[rewarded ? 1 : 0];
  // One retry at most waits per format, however often Load is called meanwhile. A retryDelay of 0
  // or less turns retries off.
  if (!retrying && retryDelay > 0) {
    retrying = true;
    StartCoroutine(RetryLoad(rewarded), "RetryLoad");
  }
}

mv::Routine HouseAdNetwork::RetryLoad(bool rewarded) {
  co_await WaitRealClock(retryDelay);
  // Cleared before Load, or a second empty draw would find the flag set and start no further
  // retry.
  retrying_[rewarded ? 1 : 0] = false;
  Load(rewarded);
}

void HouseAdNetwork::LoadInterstitial() { Load(false); }
void HouseAdNetwork::LoadRewarded() { Load(true); }

std::string HouseAdNetwork::NextCreative() {
  if (creatives.empty()) return {};
  // Both full-screen formats share this counter. With three pictures the indexes run 0, 1, 2, 0
  // and so on.
  return creatives[nextCreative_++ % creatives.size()];
}

void HouseAdNetwork::RunCallback(const char* op, Action& fn) {
  if (!fn) return;
  // The callback is moved out and its holder emptied before the call, so it cannot run twice and a
  // callback stored during the call is not wiped out.
  Action call = std::move(fn);
  fn = {};
  mv::Engine::SafeCall(this, op, [&] { call(); });
}

// ---- full-screen ads -------------------------------------------------------------

void HouseAdNetwork::BeginFullScreen(Showing what) {
  // Set before the game is held, so scripts that hear the pause already find the ad up.
  showing_ = what;
  shownAt_ = mv::Time::realtimeSinceStartup();
  mv::Engine::Get().HoldGame(this);
}

void HouseAdNetwork::EndFullScreen() {
  // The game hears its resume while the ad still counts as up, so nothing
  // that wakes with the game takes this return for a return to the app.
  mv::Engine::Get().ReleaseGame(this);
  showing_ = Showing::None;
}

void HouseAdNetwork::OnDisable() {
  if (showing_ == Showing::None) return;
  mv::Log::Info(label + " ad network: the full-screen ad went with its network; the game goes on");
  // Dropped before the game resumes, so none of them can run for an ad that was cut short.
  onClosed_ = {};
  onSuccess_ = {};
  onFailure_ = {};
  EndFullScreen();
}

void HouseAdNetwork::Update() {
  switch (showing_) {
    case Showing::None: break;
    case Showing::Interstitial: {
      const float progress = closeProgress();
      if (interstitialRing) interstitialRing->SetFillAmount(progress);
      // ShowCloseLocked clears closeLocked_, so the unlock happens once per ad.
      if (closeLocked_ && progress >= 1.f) ShowCloseLocked(false);
      break;
    }
    case Showing::Rewarded:
      if (mv::Time::realtimeSinceStartup() - shownAt_ + kEps >= rewardedLength)
        FinishRewarded(true);
      else
        ShowCountdown();
      break;
  }
}

float HouseAdNetwork::closeProgress() const {
  if (showing_ != Showing::Interstitial) return 0.f;
  const double elapsed = mv::Time::realtimeSinceStartup() - shownAt_;
  // A delay of 0 or less counts as complete at once, which also keeps the division below from
  // dividing by zero. With a delay of 2 s, 0.5 s gives 0.25.
  if (closeUnlockDelay <= 0 || elapsed + kEps >= closeUnlockDelay) return 1.f;
  return static_cast<float>(std::clamp(elapsed / closeUnlockDelay, 0.0, 1.0));
}

void HouseAdNetwork::ShowCloseLocked(bool locked) {
  closeLocked_ = locked;
  if (mv::Button* close = interstitialClose.get()) {
    close->interactable = !locked;
    if (auto* img = close->gameObject().GetComponent<mv::Image>()) img->color.a = locked ? kLockedCloseAlpha : 1.f;
  }
  if (interstitialRing) interstitialRing->SetFillAmount(locked ? closeProgress() : 1.f);
}

// ---- interstitials ----------------------------------------------------------------

bool HouseAdNetwork::ShowInterstitial(Action closed) {
  if (!interstitialReady_) {
    mv::Log::Info(label + " ad network: no interstitial ready");
    return false;
  }
  if (showing_ != Showing::None) {
    mv::Log::Info(label + " ad network: a full-screen ad is already up");
    return false;
  }
  if (!interstitialView) {
    mv::Log::Error(label + " ad network has no interstitial view");
    return false;
  }
  // Used up only after all the checks, so a refused show keeps the loaded ad, and its `closed`
  // callback is not run.
  interstitialReady_ = false;
  onClosed_ = std::move(closed);
  if (interstitialPicture) {
    if (std::string c = NextCreative(); !c.empty()) interstitialPicture->sprite = c;
  }
  interstitialView->SetActive(true);
  RaiseToFront(*interstitialView);
  BeginFullScreen(Showing::Interstitial);
  // Must follow BeginFullScreen: closeProgress reads showing_ and shownAt_, which are set there.
  // With no unlock delay the button is open from the start.
  ShowCloseLocked(closeProgress() < 1.f);
  return true;
}

void HouseAdNetwork::CloseInterstitial() {
  if (showing_ != Showing::Interstitial) return;
  // Checked here as well as through the button's interactable flag, so a call from elsewhere
  // cannot close the ad early either.
  if (closeProgress() < 1.f) {
    mv::Log::Debug(label + " ad network: the interstitial cannot be closed yet");
    return;
  }
  if (interstitialView) interstitialView->SetActive(false);
  EndFullScreen();
  Action closed = std::move(onClosed_);
  onClosed_ = {};
  // Comes after EndFullScreen, since Load returns at once while an interstitial counts as showing.
  // The callback runs last and so finds the ad gone and the next load already tried.
  Load(false);
  RunCallback("CloseInterstitial", closed);
}

// ---- rewarded videos --------------------------------------------------------------

bool HouseAdNetwork::ShowRewarded(Action success, Action failure) {
  if (!rewardedReady_) {
    mv::Log::Info(label + " ad network: no rewarded video ready");
    return false;
  }
  if (showing_ != Showing::None) {
    mv::Log::Info(label + " ad network: a full-screen ad is already up");
    return false;
  }
  if (!rewardedView) {
    mv::Log::Error(label + " ad network has no rewarded-video view");
    return false;
  }
  rewardedReady_ = false;
  onSuccess_ = std::move(success);
  onFailure_ = std::move(failure);
  if (rewardedPicture) {
    if (std::string c = NextCreative(); !c.empty()) rewardedPicture->sprite = c;
  }
  if (rewardedClose) rewardedClose->interactable = true;
  rewardedView->SetActive(true);
  RaiseToFront(*rewardedView);
  BeginFullScreen(Showing::Rewarded);
  // Writes the first number now, from the fresh shownAt_, rather than leaving old text up until
  // the next Update.
  ShowCountdown();
  return true;
}

void HouseAdNetwork::ShowCountdown() {
  if (!rewardedCountdown) return;
  const double left = shownAt_ + rewardedLength - mv::Time::realtimeSinceStartup();
  // Rounds up, so 4.2 s left reads 5. The slack keeps a hair over 4 from reading 5, and the lower
  // bound of 1 keeps 0 from being shown.
  const int seconds = std::max(1, static_cast<int>(std::ceil(left - kEps)));
  rewardedCountdown->text = "Reward in " + std::to_string(seconds);
}

void HouseAdNetwork::CloseRewarded() {
  if (showing_ != Showing::Rewarded) return;
  mv::Log::Debug(label + " ad network: rewarded video closed before its end");
  FinishRewarded(false);
}

void HouseAdNetwork::FinishRewarded(bool watched) {
  // Both the end of the count-down and the close button lead here; whichever comes second finds
  // the ad gone, so one outcome is reported per ad.
  if (showing_ != Showing::Rewarded) return;
  if (rewardedView) rewardedView->SetActive(false);
  EndFullScreen();
  // Both are taken and cleared, though only one will run; the other is dropped with this call.
  Action success = std::move(onSuccess_), failure = std::move(onFailure_);
  onSuccess_ = {};
  onFailure_ = {};
  Load(true);
  if (watched)
    RunCallback("RewardedSuccess", success);
  else
    RunCallback("RewardedFailure", failure);
}

}  // namespace medivane
