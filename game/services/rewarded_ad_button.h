#pragma once
// A button that pays with a rewarded video: its click (bound to
// "ShowRewardedVideo" on the button's own object) shows a rewarded video, and
// only when the video was watched to its end does the reward go out: the call
// by name `rewardMethod` (with `rewardArg` when `hasRewardArg`) to the scripts
// of `rewardTarget`. Closing the video early, or no video being ready, gives
// nothing.
//
//   auto* pay = button->gameObject().AddComponent<RewardedAdButton>();
//   pay->rewardTarget = manager;            // e.g. the patient selection
//   pay->rewardMethod = "UnlockCharacter";
//   pay->rewardArg = 3; pay->hasRewardArg = true;
//   button->Bind(&button->gameObject(), "ShowRewardedVideo");
#include <string>

#include "engine/core/behaviour.h"
#include "engine/script/arg.h"

namespace medivane {

class RewardedAdButton : public mv::Behaviour {
  MV_SCRIPT(RewardedAdButton)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<RewardedAdButton>& m) {
    m.Add("ShowRewardedVideo", &RewardedAdButton::ShowRewardedVideo);
  }

  // Scene data.
  mv::Ref<mv::GameObject> rewardTarget;
  std::string rewardMethod;
  mv::Arg rewardArg{};
  bool hasRewardArg = false;

  void ShowRewardedVideo();
};

}  // namespace medivane
