#include "game/tools/sp_oxygen.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace medivane {

void SP_Oxygen::Start() {
  SP_DragTool::Start();
  _bar = mv::FindObjectOfType<SP_Bar>();
  if (!_bar) mv::Log::Error("SP_Oxygen on '" + gameObject().name + "': the scene has no SP_Bar");
  if (!Flow()) mv::Log::Error("SP_Oxygen on '" + gameObject().name + "': its second child has no ParticleEffect (the oxygen flow)");
}

mv::ParticleEffect* SP_Oxygen::Flow() {
  mv::GameObject* flow = gameObject().child(1);
  return flow ? flow->GetComponent<mv::ParticleEffect>() : nullptr;
}

void SP_Oxygen::OnTriggerStay2D(mv::BoxCollider2D& other) {
  if (other.gameObject().name != kTarget) return;
  if (!oxygen_collider) oxygen_collider = &other.gameObject();
  if (!hasCollided) {
    hasCollided = true;
    _bar->BringBar();
    _sc->PlayOxygenMaskSound();
  }
  StartCoroutine("CheckBar");
}

void SP_Oxygen::OnTriggerExit2D(mv::BoxCollider2D& other) {
  if (other.gameObject().name != kTarget || _bar->GetFillAmount() >= 1) return;
  _bar->BarBack();
  StopAllCoroutines();
  _bar->ClearBar();
  hasCollided = false;
  _sc->StopOxygenMaskSound();
}

mv::Routine SP_Oxygen::CheckBar() {
  co_await mv::Wait(kCheckDelay);
  _bar->StartCoroutine("LoadBar", {mv::Arg(SP_Bar::kStep)});
  if (_bar->GetFillAmount() != 1.f || BarLoaded) co_return;

  _manager->DisbaleHint(kHint);
  BarLoaded = true;
  if (mv::ParticleEffect* flow = Flow()) flow->Play();
  TakeOnto(*oxygen_collider);  // "Untagged", on the face, own collider off
  mv::Tween::MoveLocal(&gameObject(), {0, 0, 0}, 0.2).Ease(mv::Ease::OutExpo);
  PopOnManager();
  StartCoroutine("OxygenBack");

  co_await mv::Wait(0.5);
  _bar->BarBack();
}

mv::Routine SP_Oxygen::OxygenBack() {
  co_await mv::Wait(kFlowSeconds);
  if (mv::ParticleEffect* flow = Flow()) flow->Stop();
  _sc->StopOxygenMaskSound();
  co_await ReturnStep({.finishOn = oxygen_collider, .waitAfter = 0.31, .nextSlot = kNextSlot});
}

}  // namespace medivane
