/*
 * Carries a wall pipe through two phases, told apart by the manager's isGameplayDone: first the
 * drag that ends in contact with a wall spot, then the tap that takes the pipe off. isConnected
 * and isDone each let their phase run a single time.
 */
#include "game/heartrepair/her_wall_pipe.h"

#include "engine/tween/tween.h"
#include "engine/ui/particle_effect.h"

namespace medivane {

void HER_WallPipe::RegisterMethods(mv::MethodTableBuilder<HER_WallPipe>& m) {
  AddGrabOperations(m);
  m.Add("ObjectPointerDown", &HER_WallPipe::ObjectPointerDown);
  m.Add("NextPipe", &HER_WallPipe::NextPipe);
  m.Add("PopE", &HER_WallPipe::PopE);
  m.Add("MoveBackE", &HER_WallPipe::MoveBackE);
}

void HER_WallPipe::NextPipe() {
  HER_GrabTool::NextPipe();
  _tweenPos->SetEnabled(true);
}

void HER_WallPipe::ObjectPointerDown() {
  HER_GrabTool::ObjectPointerDown();
  // Taking off, once the repair is over: each pipe once.
  if (!_manager->isGameplayDone || isDone) return;
  hintForRemovePipe->SetActive(false);
  // Set before the manager is told, so a further tap returns early and the pipe is counted once.
  isDone = true;
  const float x = transform().localPosition().x;
  mv::Tween::MoveLocal(&gameObject(), {x, kGoneY, 0}, 0.7).Ease(mv::Ease::Linear);
  _manager->GamePlayEnd();
}

void HER_WallPipe::OnTriggerEnter2D(mv::BoxCollider2D& other) {
  mv::GameObject& spot = other.gameObject();
  if (!spot.CompareTag(kWallTag) || isConnected) return;
  isConnected = true;
  // Off and on again, so the burst starts afresh.
  finishParticle->SetActive(false);
  finishParticle->SetActive(true);
  if (auto* fx = finishParticle->GetComponent<mv::ParticleEffect>()) fx->Play();
  canMove = false;
  mv::SendMessage(spot, "DisableHint");
  // The spot stops colliding, so no second pipe can land on it.
  other.SetEnabled(false);
  // Parent first: kOnSpot is measured from the spot.
  gameObject().SetParent(&spot);
  transform().SetLocalPosition(kOnSpot);
  hintParent->SetActive(false);
  if (_boxCollider2D) _boxCollider2D->SetEnabled(false);
  StartCoroutine("PopE");
  _soundController->PlayCollisionSound();
}

mv::Routine HER_WallPipe::PopE() {
  mv::Tween::Scale(&gameObject(), {1.2f, 1.2f, 1.2f}, 0.15).Ease(mv::Ease::Linear);
  // Shorter than the 0.15 s tween, so the shrink starts 0.02 s before the growth would end.
  co_await mv::Wait(0.13);
  mv::Tween::Scale(&gameObject(), mv::Vec3::One(), 0.15).Ease(mv::Ease::Linear);
  co_await mv::Wait(0.13);
  co_await MoveBackE();
}

mv::Routine HER_WallPipe::MoveBackE() {
  co_await mv::Wait(0.5);
  mv::SendMessage(*nextTool, "NextPipe");
}

}  // namespace medivane
