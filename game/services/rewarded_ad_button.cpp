/*
 * Asks the ad facade for a rewarded video and, on success, sends the configured message to the
 * target object.
 */
#include "game/services/rewarded_ad_button.h"

#include "engine/core/log.h"
#include "game/services/ads_wrapper.h"

namespace medivane {

void RewardedAdButton::ShowRewardedVideo() {
  AdsWrapper* ads = AdsWrapper::Instance();
  if (!ads) {
    mv::Log::Warning("RewardedAdButton on '" + gameObject().name + "': there is no ad facade; no reward");
    return;
  }
  if (rewardMethod.empty()) {
    mv::Log::Error("RewardedAdButton on '" + gameObject().name + "': no reward operation is set");
    return;
  }
  // The reward is sent to whatever the target is when the video ends.
  mv::Ref<mv::GameObject> target = rewardTarget;
  // Copied because the callback runs later: it captures no `this`, so it does not depend on the
  // button still existing.
  std::string method = rewardMethod;
  mv::Arg arg = rewardArg;
  const bool withArg = hasRewardArg;
  ads->ShowRewardedVideo([target, method, arg, withArg] {
    // Looked up only now, as the target may have been destroyed during the video.
    mv::GameObject* g = target.get();
    if (!g) {
      mv::Log::Error("RewardedAdButton: the object for the reward " + method + " is gone");
      return;
    }
    if (withArg)
      mv::SendMessage(*g, method, arg);
    else
      mv::SendMessage(*g, method);
  });
}

}  // namespace medivane
