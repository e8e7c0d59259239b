/*
 * Adds a target to the grab tool: a held paddle that touches its named spot is locked there, pops
 * and reports to the manager. Placing clears canMove, which makes the base class ignore later
 * drags and the release, so the paddle stays put until MoveBack.
 */
#include "game/heartrepair/her_electric_shock.h"

#include "engine/core/engine.h"
#include "engine/tween/tween.h"

namespace medivane {

void HER_ElectricShock::RegisterMethods(mv::MethodTableBuilder<HER_ElectricShock>& m) {
  AddGrabOperations(m);
  m.Add("ObjectPointerDown", &HER_ElectricShock::ObjectPointerDown);
  m.Add("MoveBack", &HER_ElectricShock::MoveBack);
  m.Add("PopE", &HER_ElectricShock::PopE);
}

void HER_ElectricShock::ObjectPointerDown() {
  _soundController->PlayToolBeginSound();
  HER_GrabTool::ObjectPointerDown();
  // Copied from canMove, so pressing a locked paddle does not count as holding it.
  held_ = canMove;
}

void HER_ElectricShock::ObjectPointerUp() {
  held_ = false;
  HER_GrabTool::ObjectPointerUp();
}

void HER_ElectricShock::OnTriggerEnter2D(mv::BoxCollider2D& other) {
  if (!held_) return;
  mv::GameObject& spot = other.gameObject();
  if (spot.name != colliderName) return;
  _boxCollider2D->SetEnabled(false);
  canMove = false;
  held_ = false;
  mv::SendMessage(spot, "DisableHint");
  transform().SetLocalPosition(collidedPos);
  _soundController->PlayCollisionSound();
  // The hint is hidden here because the base release returns early once canMove is clear.
  hintParent->SetActive(false);
  StartCoroutine("PopE");
}

mv::Routine HER_ElectricShock::PopE() {
  mv::GameObject& self = gameObject();
  mv::Tween::Scale(&self, mv::Vec3{1.2f, 1.2f, 1.2f}, 0.15).Ease(mv::Ease::Linear);
  co_await mv::Wait(0.13);
  mv::Tween::Scale(&self, mv::Vec3::One(), 0.15);
  // Each wait is 0.02 s shorter than its 0.15 s tween, so the manager hears of the paddle at 0.26
  // s, just before the shrink ends at 0.28 s.
  co_await mv::Wait(0.13);
  mv::SendMessage(*manager, "ElectricShockDone");
}

void HER_ElectricShock::MoveBack() {
  // Home for good: canMove stays clear.
  mv::Tween::Scale(&gameObject(), mv::Vec3::One(), 0.3).Ease(mv::Ease::Linear);
  mv::Tween::MoveLocal(&gameObject(), stationartyPos, 0.3).Ease(mv::Ease::Linear);
}

}  // namespace medivane
