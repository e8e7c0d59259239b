/*
 * Treats wounds one at a time with a held tube: contact locks the tube and lays it on the wound,
 * PopE squeezes it, and MoveBackE returns it to the tray. canMove stays clear all the way, so the
 * base class neither drags the tube nor sends it home by itself. Both routines are started by
 * name, so the wound is passed on through otherGO.
 */
#include "game/heartrepair/her_gel_tube.h"

#include "engine/core/engine.h"
#include "engine/tween/tween.h"

namespace medivane {

void HER_GelTube::RegisterMethods(mv::MethodTableBuilder<HER_GelTube>& m) {
  AddGrabOperations(m);
  m.Add("PopE", &HER_GelTube::PopE);
  m.Add("MoveBackE", &HER_GelTube::MoveBackE);
}

void HER_GelTube::ObjectPointerDown() {
  HER_GrabTool::ObjectPointerDown();
  held_ = canMove;
}

void HER_GelTube::ObjectPointerUp() {
  held_ = false;
  HER_GrabTool::ObjectPointerUp();
}

void HER_GelTube::OnTriggerEnter2D(mv::BoxCollider2D& other) {
  if (!held_) return;
  mv::GameObject& wound = other.gameObject();
  if (!wound.CompareTag(kTargetTag)) return;
  _boxCollider2D->SetEnabled(false);
  // The wound's collider is not turned on again here, so the same wound cannot be counted twice.
  // The tube's own comes back in MoveBackE.
  other.SetEnabled(false);
  otherGO = &wound;
  canMove = false;
  held_ = false;
  ++count;

  mv::GameObject& self = gameObject();
  self.SetParent(&wound, true);
  mv::Tween::MoveLocal(&self, kOnWound, 0.3).Ease(mv::Ease::Linear);
  mv::Tween::RotateLocal(&self, kOnWoundAngle, 0.3).Ease(mv::Ease::Linear);
  StartCoroutine("PopE");
}

mv::Routine HER_GelTube::PopE() {
  mv::GameObject& self = gameObject();
  // This lets the 0.3 s move and turn finish before the pop begins.
  co_await mv::Wait(0.3);
  mv::Tween::Scale(&self, mv::Vec3{1.2f, 1.2f, 1.2f}, 0.15).Ease(mv::Ease::Linear);
  co_await mv::Wait(0.13);
  mv::Tween::Scale(&self, mv::Vec3::One(), 0.15).Ease(mv::Ease::Linear);
  co_await mv::Wait(0.13);
  mv::SendMessage(*otherGO, "EnablePaste");
  simpleMoveable->SetActive(false);
  pressedMoveable->SetActive(true);
  co_await mv::Wait(0.3);
  simpleMoveable->SetActive(true);
  pressedMoveable->SetActive(false);
  co_await mv::Wait(0.2);
  canMove = false;
  StartCoroutine("MoveBackE");
}

mv::Routine HER_GelTube::MoveBackE() {
  mv::GameObject& self = gameObject();
  // The tray must be the parent again before the move, because stationartyPos is a local position.
  self.SetParent(stationaryParent.operator->(), true);
  mv::Tween::RotateLocal(&self, 0.f, 0.3).Ease(mv::Ease::Linear);
  mv::Tween::MoveLocal(&self, stationartyPos, 0.3).Ease(mv::Ease::Linear);
  // The pictures are swapped by hand: a release during the treatment returned early in the base
  // class and never reached ShowHeld.
  stationaryGO->SetActive(true);
  moveableGO->SetActive(false);
  // The wait outlasts the 0.3 s trip, so the collider is back on only once the tube is home.
  co_await mv::Wait(0.5);
  if (count < kWounds) {
    // Ready for the next wound; the idle pulse stays off.
    canMove = true;
    _boxCollider2D->SetEnabled(true);
  } else {
    mv::SendMessage(*manager, "GelDirtRemoved");
  }
}

}  // namespace medivane
