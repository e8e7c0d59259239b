/*
 * Plays the gift from pop-in to scene change. OnEnable starts ShowGift, which ends by switching
 * the throb on; a tap runs GiftClick, which removes the throb, starts the caption and the clip,
 * and hands over to ChangeScene. Start must have filled reward_text, gift_animation and
 * _soundController before a tap arrives.
 */
#include "game/shell/reward_pop_up.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/button.h"
#include "game/shell/overlay_support.h"
#include "game/shell/sound_controller.h"

namespace medivane {

// ShowGift and ChangeScene_E are started by name, so these strings must match the ones given to
// StartCoroutine.
void RewardPopUp::RegisterMethods(mv::MethodTableBuilder<RewardPopUp>& m) {
  m.Add("ShowGift", &RewardPopUp::ShowGift);
  m.Add("GiftClick", &RewardPopUp::GiftClick);
  m.Add("ChangeScene", &RewardPopUp::ChangeScene);
  m.Add("ChangeScene_E", &RewardPopUp::ChangeScene_E);
}

void RewardPopUp::Start() {
  reward_text = &overlay::ChildOf(gameObject(), 2, "RewardPopUp");
  gift_animation = &overlay::ComponentOf<mv::AnimationPlayer>(overlay::ChildOf(gameObject(), 1, "RewardPopUp"),
                                                              "RewardPopUp", "AnimationPlayer (the gift opening)");
  Reward = gameObject().parent();
  _soundController = mv::FindObjectOfType<SoundController>();
}

void RewardPopUp::OnEnable() { StartCoroutine("ShowGift"); }

mv::Routine RewardPopUp::ShowGift() {
  co_await mv::Wait(0.2);
  mv::Tween::Scale(&gameObject(), mv::Vec3{1, 1, 1}, 0.3).Ease(mv::Ease::Linear);
  // Matches the length of the pop-in, so the throb, which also drives the scale, begins only once
  // that tween's time is up.
  co_await mv::Wait(0.3);
  // A gift opened in the meantime has had its throb taken away.
  if (auto* throb = gameObject().GetComponent<mv::ScaleTween>())
    throb->SetEnabled(true);
  else
    mv::Log::Debug("RewardPopUp.ShowGift: the gift has no throb (already opened)");
}

void RewardPopUp::GiftClick() {
  mv::Log::Debug("RewardPopUp.GiftClick");
  overlay::ComponentOf<mv::Button>(gameObject(), "RewardPopUp.GiftClick", "Button").interactable = false;
  // Destroyed rather than switched off: a ShowGift still in its waits would otherwise switch it on
  // again over the opened gift.
  if (auto* throb = gameObject().GetComponent<mv::ScaleTween>()) mv::Destroy(throb);
  overlay::ComponentOf<mv::ScaleTween>(*reward_text, "RewardPopUp.GiftClick", "ScaleTween").SetEnabled(true);
  overlay::ComponentOf<mv::PositionTween>(*reward_text, "RewardPopUp.GiftClick", "PositionTween").SetEnabled(true);
  gift_animation->PlayQueued(kClip);
  ChangeScene();
}

void RewardPopUp::ChangeScene() {
  _soundController->StopBgMusic();
  StartCoroutine("ChangeScene_E");
}

mv::Routine RewardPopUp::ChangeScene_E() {
  co_await mv::Wait(3.0);
  overlay::FadeInFadeOut("RewardPopUp.ChangeScene_E");
  // The fade gets 0.7 s before the load, which puts the scene change 3.7 s after the tap.
  co_await mv::Wait(0.7);
  mv::SceneManager::LoadScene(kNextScene);
}

}  // namespace medivane
