#include "game/tools/sp_steth.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace medivane {

void SP_Steth::Start() {
  SP_DragTool::Start();
  _bar = mv::FindObjectOfType<SP_Bar>();
  if (!_bar) mv::Log::Error("SP_Steth on '" + gameObject().name + "': the scene has no SP_Bar");
  _ecg = mv::FindObjectOfType<SP_ECG>();
  if (!_ecg) mv::Log::Error("SP_Steth on '" + gameObject().name + "': the scene has no SP_ECG");
}

void SP_Steth::OnTriggerStay2D(mv::BoxCollider2D& other) {
  if (other.gameObject().name != kTarget) return;
  if (!steth_collider) steth_collider = &other.gameObject();
  if (!hasCollided) {
    hasCollided = true;
    _bar->BringBar();
  }
  StartCoroutine("CheckBar");
}

void SP_Steth::OnTriggerExit2D(mv::BoxCollider2D& other) {
  if (other.gameObject().name != kTarget || _bar->GetFillAmount() >= 1) return;
  _bar->BarBack();
  StopAllCoroutines();
  _bar->ClearBar();
  hasCollided = false;
}

mv::Routine SP_Steth::CheckBar() {
  co_await mv::Wait(kCheckDelay);
  _bar->StartCoroutine("LoadBar", {mv::Arg(SP_Bar::kStep)});
  if (_bar->GetFillAmount() != 1.f || BarLoaded) co_return;

  BarLoaded = true;
  _manager->DisbaleHint(kHint);
  TakeOnto(*steth_collider);  // "Untagged", on the chest, own collider off
  _sc->PlayStethoscopeFix();
  mv::Tween::MoveLocal(&gameObject(), kFixedAt, 0.2).Ease(mv::Ease::OutExpo);
  PopOnManager();

  co_await mv::Wait(0.5);
  _bar->BarBack();
  co_await mv::Wait(0.5);
  _ecg->BringECG();
}

mv::Routine SP_Steth::StethBack() {
  co_await ReturnStep({.waitBefore = 0.6, .finishOn = steth_collider, .waitAfter = 0.3, .nextSlot = kNextSlot});
}

}  // namespace medivane
