/*
 * Plays the artery treatment from the moment the rod touches its target to the load of the next
 * scene. Control passes along a chain: the drop starts the opening sequence, pump presses work on
 * the stent until one finds it open, OK starts the release, and the done button ends the scene.
 * Between the presses, coroutines and one delayed call, all started by name, space the steps out
 * by fixed waits. Two flags, never cleared here, keep the end of pumping and the release from
 * happening twice.
 */
#include "game/angina/ang_rod.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "game/services/ads_wrapper.h"
#include "game/services/analytics_events.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/shell/overlay_support.h"
#include "game/shell/panel_animation.h"

namespace medivane {

namespace {
// Scales are stepped by 0.1 in floats: 0.5 + 5 x 0.1 lands a hair under 1,
// so the comparisons allow for that.
constexpr float kScaleSlack = 1e-4f;
}  // namespace

// The strings must match those given to StartCoroutine and Invoke below; renaming a step means
// changing both places.
void ANG_rod::RegisterMethods(mv::MethodTableBuilder<ANG_rod>& m) {
  AddDragOperations(m);
  m.Add("StrechGandagi", &ANG_rod::StrechGandagi);
  m.Add("CompressGandagi", &ANG_rod::CompressGandagi);
  m.Add("DoneClick", &ANG_rod::DoneClick);
  m.Add("MoveBackRod", &ANG_rod::MoveBackRod);
  m.Add("EnablePopup", &ANG_rod::EnablePopup);
  m.Add("PumpScaleDown", &ANG_rod::PumpScaleDown);
  m.Add("MoveBackPopup", &ANG_rod::MoveBackPopup);
  m.Add("ChangeScene", &ANG_rod::ChangeScene);
}

void ANG_rod::OnDrop(mv::GameObject& target) {
  TakeOnto(target);
  // kPlacedAt is measured from the target, so the rod is put onto it before this move.
  mv::Tween::MoveLocal(&gameObject(), kPlacedAt, 0.2).Ease(mv::Ease::Linear);
  HideToolHint();
  _sc->PlayLVL1Injection();
  StartCoroutine("EnablePopup");
}

mv::Routine ANG_rod::EnablePopup() {
  co_await mv::Wait(0.5);
  overlay::ComponentOf<mv::ScaleTween>(*rodPopup, "ANG_rod.EnablePopup", "ScaleTween").SetEnabled(true);
  _sc->PlayLvl1Pop();
  co_await mv::Wait(1.0);
  overlay::ComponentOf<mv::PositionTween>(*rod, "ANG_rod.EnablePopup", "PositionTween").SetEnabled(true);
  _sc->PlayLvl1PipeIn();
  co_await mv::Wait(2.0);
  overlay::ComponentOf<mv::PositionTween>(*pumpObj, "ANG_rod.EnablePopup", "PositionTween").SetEnabled(true);
}

void ANG_rod::Widen(mv::GameObject& g) {
  const mv::Vec3 s = g.transform.localScale();
  // The z scale is kept: a zero z would flatten the object's matrix.
  g.transform.SetLocalScale({s.x + kPumpStep, s.y, s.z});
}

// A deposit at 0.25 goes to 0.15, then 0.05, then 0, and later presses leave it alone.
void ANG_rod::Flatten(mv::GameObject& g) {
  const mv::Vec3 s = g.transform.localScale();
  if (s.y <= kScaleSlack) return;  // already flat on the wall
  // Never below 0: a negative y scale would mirror the deposit.
  g.transform.SetLocalScale({s.x, std::max(0.f, s.y - kPumpStep), s.z});
}

void ANG_rod::StrechGandagi() {
  if (pumpingDone_) return;  // the pump has gone; late presses change nothing
  // The test comes before the widening, so the press that reaches full width does not end the
  // pumping. From 0.5, five presses widen to about 1 and the sixth only sends the pump away.
  if (jaali->transform.localScale().x >= kOpenScale - kScaleSlack) {
    pumpingDone_ = true;
    overlay::ComponentOf<mv::Button>(*pumpCover, "ANG_rod.StrechGandagi", "Button").interactable = false;
    overlay::ComponentOf<mv::PositionTween>(*pumpObj, "ANG_rod.StrechGandagi", "PositionTween").PlayReverse();
    StartCoroutine("PumpScaleDown");
    return;
  }
  Widen(*jaali);
  Widen(*baloon);
  _sc->BlowBalloon();
  Flatten(*charbi1);
  Flatten(*charbi2);
}

mv::Routine ANG_rod::PumpScaleDown() {
  // Leaves the pump time to move out before it is scaled to nothing.
  co_await mv::Wait(0.7);
  pumpObj->transform.SetLocalScale({0, 0, 0});
  overlay::ComponentOf<mv::Image>(*okButton, "ANG_rod.PumpScaleDown", "Image").SetEnabled(true);
}

void ANG_rod::CompressGandagi() {
  if (released_) return;  // one OK per treatment
  released_ = true;
  overlay::ComponentOf<mv::Image>(*okButton, "ANG_rod.CompressGandagi", "Image").SetEnabled(false);
  _sc->ReleaseBalloon();
  mv::Tween::Scale(baloon.get(), kDeflated, kDeflateSeconds).Ease(mv::Ease::Linear);
  // The stent stays in the artery when the catheter is pulled out.
  mv::GameObject* holder = baloon->parent();
  // The direct parent is the catheter, which is about to move out, so the stent goes one level
  // higher. Without such a holder only an error is logged and the treatment goes on.
  holder = holder ? holder->parent() : nullptr;
  if (holder)
    jaali->SetParent(holder, true);
  else
    mv::Log::Error("ANG_rod.CompressGandagi: the balloon '" + baloon->name + "' has no grandparent to leave the stent in");
  // The deflation takes 1.0 s, so the balloon has been narrow for 0.4 s when the catheter starts
  // to leave.
  Invoke("MoveBackRod", kRodOutDelay);
}

void ANG_rod::MoveBackRod() {
  _sc->PlayLvl1PipeOut();
  overlay::ComponentOf<mv::PositionTween>(*rod, "ANG_rod.MoveBackRod", "PositionTween").PlayReverse();
  StartCoroutine("MoveBackPopup");
}

mv::Routine ANG_rod::MoveBackPopup() {
  co_await mv::NextFrame();
  overlay::ComponentOf<mv::ParticleEffect>(*bloodParticle, "ANG_rod.MoveBackPopup", "ParticleEffect").Play();
  co_await mv::Wait(4.0);
  overlay::ComponentOf<mv::PositionTween>(*rodPopup, "ANG_rod.MoveBackPopup", "PositionTween").SetEnabled(true);
  co_await mv::Wait(1.0);
  _sc->PlayPopupWooshSound();
  donePopup->SetActive(true);
  overlay::ComponentOf<PanelAnimation>(*donePopup, "ANG_rod.MoveBackPopup", "PanelAnimation").Animate();
  // A missing ad facade costs only the interstitial; the popup is already up and the completion is
  // still reported.
  if (AdsWrapper* ads = AdsWrapper::Instance())
    ads->ShowInterstitial();
  else
    mv::Log::Warning("ANG_rod.MoveBackPopup: there is no ad facade; no interstitial");
  overlay::BottomMediumRectangle("ANG_rod.MoveBackPopup");
  AnalyticsEvents::LevelCompleted();
}

void ANG_rod::DoneClick(mv::GameObject* button) {
  if (!button) {
    mv::Log::Error("ANG_rod.DoneClick: no button was passed");
    return;
  }
  // Switched off before the unlock key is read: the first press sets that key, so a second one
  // would take the other branch and change the scene while the gift is showing.
  overlay::ComponentOf<mv::Button>(*button, "ANG_rod.DoneClick", "Button").interactable = false;
  overlay::TopSmartBanner("ANG_rod.DoneClick");
  if (MyUtils::GetBool(MyConstants::LEVEL_2_UNLOCK)) {
    StartCoroutine("ChangeScene");
  } else {
    MyUtils::SetBool(MyConstants::LEVEL_2_UNLOCK, true);
    // The gift leads on when tapped.
    if (gift) gift->SetActive(true);
  }
  AnalyticsEvents::LevelNext();
}

mv::Routine ANG_rod::ChangeScene() {
  overlay::FadeInFadeOut("ANG_rod.ChangeScene");
  // The fade gets 0.7 s before the load replaces the scene.
  co_await mv::Wait(0.7);
  mv::SceneManager::LoadScene(kNextScene);
}

}  // namespace medivane
