/*
 * Takes the can from grab to spray and home again. A held can meeting a spot locks itself, slides
 * beside it and starts PopE, which sprays and then starts MoveBackE; that either unlocks the can
 * or reports to the manager. otherGO carries the spot from the contact to the messages PopE sends
 * it.
 */
#include "game/heartrepair/her_spray_tool.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/particle_effect.h"

namespace medivane {

void HER_SprayTool::RegisterMethods(mv::MethodTableBuilder<HER_SprayTool>& m) {
  AddGrabOperations(m);
  m.Add("PopE", &HER_SprayTool::PopE);
  m.Add("MoveBackE", &HER_SprayTool::MoveBackE);
}

void HER_SprayTool::SetLocalRotation(float yaw, float z) {
  localYaw = yaw;
  transform().SetLocalRotation(z);
  mv::Transform& held = moveableGO->transform;
  const mv::Vec3 s = held.localScale();
  // The remainder brings the yaw into -180 to 180, so 180 mirrors while 0 and 360 do not. Taking
  // the absolute scale first means a repeated call cannot flip the picture back.
  const bool mirrored = std::fabs(std::remainder(yaw, 360.f)) > 90.f;
  held.SetLocalScale({mirrored ? -std::fabs(s.x) : std::fabs(s.x), s.y, s.z});
}

void HER_SprayTool::ObjectPointerDown() {
  HER_GrabTool::ObjectPointerDown();
  // Copies canMove, so a press on a locked can does not count as holding it.
  held_ = canMove;
}

void HER_SprayTool::ObjectPointerUp() {
  // Cleared before the base starts the slide home, so a spot touched on the way is ignored.
  held_ = false;
  HER_GrabTool::ObjectPointerUp();
}

void HER_SprayTool::OnTriggerEnter2D(mv::BoxCollider2D& other) {
  if (!held_) return;
  mv::GameObject& spot = other.gameObject();
  if (!spot.CompareTag(kTargetTag)) return;
  _boxCollider2D->SetEnabled(false);
  other.SetEnabled(false);
  otherGO = &spot;
  canMove = false;
  held_ = false;
  ++count;

  if (spot.name == "spray1") {
    mv::Tween::MoveLocal(&gameObject(), kBySpray1, 0.3).Ease(mv::Ease::Linear);
    SetLocalRotation(0, 0);
  } else if (spot.name == "spray2") {
    mv::Tween::MoveLocal(&gameObject(), kBySpray2, 0.3).Ease(mv::Ease::Linear);
    SetLocalRotation(180, 0);
  }
  StartCoroutine("PopE");
}

mv::Routine HER_SprayTool::PopE() {
  mv::GameObject& self = gameObject();
  mv::SendMessage(*otherGO, "HintRemoved");
  // Matches the 0.3 s slide begun on contact; the pop starts once the can is in place.
  co_await mv::Wait(0.3);
  mv::Tween::Scale(&self, mv::Vec3{1.2f, 1.2f, 1.2f}, 0.15).Ease(mv::Ease::Linear);
  co_await mv::Wait(0.13);
  mv::Tween::Scale(&self, mv::Vec3::One(), 0.15);
  co_await mv::Wait(0.13);
  for (int puff = 0; puff < 3; ++puff) {
    simpleMoveable->SetActive(false);
    pressedMoveable->SetActive(true);
    particle->SetActive(true);
    if (auto* mist = particle->GetComponent<mv::ParticleEffect>()) mist->Play();
    _soundController->PlaySpray();
    co_await mv::Wait(0.3);
    particle->SetActive(false);
    simpleMoveable->SetActive(true);
    pressedMoveable->SetActive(false);
    co_await mv::Wait(0.2);
  }
  mv::SendMessage(*otherGO, "ImageFadeOut");
  canMove = false;
  StartCoroutine("MoveBackE");
}

mv::Routine HER_SprayTool::MoveBackE() {
  mv::GameObject& self = gameObject();
  self.SetParent(stationaryParent.operator->(), true);
  // Undoes the mirroring left by "spray2", so the held picture faces its normal way at the next
  // grab.
  SetLocalRotation(0, 0);
  mv::Tween::MoveLocal(&self, stationartyPos, 0.3).Ease(mv::Ease::Linear);
  stationaryGO->SetActive(true);
  moveableGO->SetActive(false);
  co_await mv::Wait(0.5);
  // count is 1 after the first spot, which readies the can again, and 2 after the second, which
  // ends the step.
  if (count > kSpots - 1) {
    mv::SendMessage(*manager, "SprayDirtRemoved");
  } else {
    co_await mv::Wait(0.5);
    // Ready for the other spot; the idle pulse stays off.
    canMove = true;
    isBegin = false;
    // Contact switched this collider off; without it the can could not meet the second spot.
    _boxCollider2D->SetEnabled(true);
  }
}

}  // namespace medivane
