/*
 * Sews the spots one contact at a time. TrySew accepts a held needle touching a fresh spot and
 * locks both, SewAnimation counts and shows the stitch, then either frees the needle for the next
 * spot or, at kStitches, starts NeedleMoveBack.
 */
#include "game/valve/valve_stitch.h"

#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void VALVE_Stitch::RegisterMethods(mv::MethodTableBuilder<VALVE_Stitch>& m) {
  AddDragOperations(m);
  m.Add("SewAnimation", &VALVE_Stitch::SewAnimation);
  m.Add("NeedleMoveBack", &VALVE_Stitch::NeedleMoveBack);
}

bool VALVE_Stitch::IsSpot(std::string_view name) {
  // Six letters and one digit make 7: stitch3 passes, while stitch6 and stitch10 fail.
  return name.size() == 7 && name.starts_with("stitch") && name[6] >= '1' && name[6] <= '5';
}

void VALVE_Stitch::SetStitchHints(bool on) {
  for (const mv::Ref<mv::GameObject>& hint : stitchHints)
    if (hint) hint->SetActive(on);
}

void VALVE_Stitch::OnTriggerEnter2D(mv::BoxCollider2D& other) { TrySew(other); }
// Stay is tried too, so a spot the needle already overlaps when it is picked up is still taken.
void VALVE_Stitch::OnTriggerStay2D(mv::BoxCollider2D& other) { TrySew(other); }

void VALVE_Stitch::TrySew(mv::BoxCollider2D& other) {
  mv::GameObject& self = gameObject();
  mv::GameObject& spot = other.gameObject();
  if (!held() || !usable() || self.name != OwnName() || !IsSpot(spot.name)) return;
  // Each spot gives one stitch: with its collider left on, it could be sewn and counted twice.
  other.SetEnabled(false);
  SwitchCollider(self, false);
  self.tag = tags::kUntagged;
  mv::Tween::MoveLocal(&self, kOnSpot, kSnapSeconds).Ease(mv::Ease::Linear);
  // The spot's mark goes; the stitch shows once it is sewn.
  ShowImage(spot.child(0), false);
  self.SetParent(&spot, true);
  StartCoroutine("SewAnimation", {mv::Arg(&spot)});
  _sc->PlayStitchesSound();
}

mv::Routine VALVE_Stitch::SewAnimation(mv::GameObject* coll) {
  mv::Ref<mv::GameObject> spot = coll;
  co_await mv::Wait(0.2);
  sewCount += 1;
  auto* wiggle = gameObject().GetComponent<mv::RotationTween>();
  if (wiggle) wiggle->SetEnabled(true);
  co_await mv::Wait(0.3);
  if (wiggle) wiggle->SetEnabled(false);
  ShowImage(spot.get(), true);
  co_await mv::Wait(0.2);
  // Counts 1 to 4 free the needle; the fifth stitch makes 5 < 5 false and sends it home.
  if (sewCount < kStitches) {
    // Left at this spot, to be carried on to the next.
    gameObject().tag = tags::kMove;
    SwitchCollider(gameObject(), true);
  } else {
    StartCoroutine("NeedleMoveBack");
  }
}

mv::Routine VALVE_Stitch::NeedleMoveBack() {
  co_await mv::Wait(0.5);
  _sc->particlesEffect();
  MoveBackIntoSlot(false, 0.25, mv::Ease::OutExpo);
  co_await mv::Wait(0.26);
  EnableNext(6);
}

}  // namespace medivane
