#pragma once
// The ad plug-in's app-open ad: when the player comes back to the game, a
// full-screen house picture with a close button. While it is up the banner
// that was showing is taken away (AdsWrapper::HideCurrentBanner) and it is
// brought back when the ad is closed (ShowPreviousCurrentBanner).
//
// It stays away when the networks are not initialised yet, while another
// full-screen ad or the consent dialog is up, within `minInterval` seconds of
// real time of its last showing, when its fill draw comes up empty, and once
// after a rewarded video (doNotShowNextTime, set by the plug-in).
#include "engine/core/behaviour.h"

namespace medivane {

class VexaAppOpenAd : public mv::Behaviour {
  MV_SCRIPT(VexaAppOpenAd)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<VexaAppOpenAd>& m) {
    m.Add("CloseAppOpenAd", &VexaAppOpenAd::CloseAppOpenAd);
  }

  // Set: the next return to the foreground shows no app-open ad.
  static inline bool doNotShowNextTime = false;

  // Scene data.
  float fillRate = 0.9f;
  double minInterval = 30.0;
  mv::Ref<mv::GameObject> view;   // full-screen, takes every tap; its close button is bound to CloseAppOpenAd

  void OnApplicationPause(bool paused) override;
  void CloseAppOpenAd();
  bool showing() const { return showing_; }

 private:
  bool showing_ = false;
  bool shownOnce_ = false;
  double lastShown_ = 0;
};

}  // namespace medivane
