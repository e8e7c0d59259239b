#pragma once
// The gift shown when a gameplay is finished for the first time. Each time the
// gift is shown it pops in and starts to throb; a tap opens it (the clip
// "GiftAnimation"), lets the reward caption fly up, stops the music and, 3 s
// later, fades over to the patient selection. It takes one tap only.
//
// The script sits on the gift button, which also carries a Button and its
// throb: a looping ScaleTween, switched off at first. Parts found at start:
// child 1 holds the AnimationPlayer with the opening clip, child 2 is the
// reward caption with a ScaleTween and a PositionTween, both switched off;
// the parent is the popup that holds the gift.
#include "engine/core/behaviour.h"
#include "engine/ui/animation_player.h"
#include "game/shell/sound_controller.h"
#include "game/common/scene_names.h"

namespace medivane {


class RewardPopUp : public mv::Behaviour {
  MV_SCRIPT(RewardPopUp)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<RewardPopUp>& m);

  // Found at start.
  mv::Ref<mv::GameObject> reward_text;
  mv::Ref<mv::AnimationPlayer> gift_animation;
  mv::Ref<mv::GameObject> Reward;
  mv::Ref<SoundController> _soundController;

  void Start() override;
  void OnEnable() override;

  mv::Routine ShowGift();
  void GiftClick();
  void ChangeScene();
  mv::Routine ChangeScene_E();

  static constexpr const char* kClip = "GiftAnimation";
  static constexpr const char* kNextScene = scene_names::kCharacterSelection;
};

}  // namespace medivane
