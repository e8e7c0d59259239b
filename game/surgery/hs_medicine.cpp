/*
 * Runs the antiseptic treatment as a chain of timed steps. Picking up and letting go move the cap
 * and switch between the held and the tray picture. A drop tilts the bottle and starts
 * BottleAnimation, which brings up the stain and pours, then starts BottleGoBack, which fades the
 * stain, returns the bottle and enables slot 13. The later steps rely on medicine_coll, set by the
 * drop.
 */
#include "game/surgery/hs_medicine.h"

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/particle_effect.h"

namespace medivane {

void HS_Medicine::RegisterMethods(mv::MethodTableBuilder<HS_Medicine>& m) {
  AddDragOperations(m);
  m.Add("BottleAnimation", &HS_Medicine::BottleAnimation);
  m.Add("BottleGoBack", &HS_Medicine::BottleGoBack);
}

void HS_Medicine::Start() {
  HS_DragTool::Start();
  bottle = gameObject().child(0);
  // Transparent from the outset, so that the fade to 1 in BottleAnimation comes up from nothing.
  medicine->CrossFadeAlpha(0, 0, true);
}

// Switches the images and not the objects, so the pouring effect below the bottle is not turned
// off with its picture.
void HS_Medicine::ShowBottle(bool on) {
  if (auto* image = bottle->GetComponent<mv::Image>()) image->SetEnabled(on);
  if (auto* image = cap->GetComponent<mv::Image>()) image->SetEnabled(on);
}

void HS_Medicine::ShowHeldPicture() {
  tray_img->SetEnabled(false);
  bottle->SetActive(true);
  ShowBottle(true);
}

void HS_Medicine::ChangeImages() {
  tray_img->SetEnabled(true);
  ShowBottle(false);
}

void HS_Medicine::ShowToolHint() { medicine_hint->SetActive(true); }
void HS_Medicine::HideToolHint() { medicine_hint->SetActive(false); }

void HS_Medicine::OnPickedUp() {
  // The cap comes off beside the bottle.
  mv::Tween::Rotate(&*cap, 45.f, 0.3).Ease(mv::Ease::InOutSine);
  mv::Tween::MoveLocal(&*cap, {-160, -52, 0}, 0.3).Ease(mv::Ease::Linear);
}

void HS_Medicine::OnLetGo() {
  // The family's swap comes after 0.21 s; the bottle's after 0.25 s, with the cap back on.
  mv::Tween::MoveLocal(&*cap, {15, 100, 0}, 0.25).Ease(mv::Ease::Linear);
  // Without the cancel, the earlier swap would hide the cap 0.04 s before it is back on the
  // bottle.
  CancelInvoke("ChangeImages");
  Invoke("ChangeImages", 0.25);
}

void HS_Medicine::OnDrop(mv::GameObject& target) {
  mv::Log::Info("Medicine Collision");
  TakeOnto(target);  // own collider off, "Untagged", a child of the target
  mv::GameObject& self = gameObject();
  // Read after TakeOnto, because the local position now counts from the target; only its z is
  // kept.
  const mv::Vec3 at = self.transform.localPosition();
  self.transform.SetLocalPosition({110, -100, at.z});
  mv::Tween::RotateLocal(&self, 40.f, 0.5).Ease(mv::Ease::Linear);
  if (mv::GameObject* hint = target.child(1))
    if (auto* image = hint->GetComponent<mv::Image>()) image->SetEnabled(false);
  StartCoroutine("BottleAnimation");
  medicine_coll = &target;
}

mv::Routine HS_Medicine::BottleAnimation() {
  // Waits out the 0.5 s tilt begun in OnDrop, so nothing pours from an upright bottle.
  co_await mv::Wait(0.5);
  mv::Log::Info("Medicine Animation");
  _sc->PlayPyodineSound();
  medicine->SetEnabled(true);
  medicine->CrossFadeAlpha(1, 1.2, false);
  if (mv::GameObject* pour = bottle->child(0))
    if (auto* effect = pour->GetComponent<mv::ParticleEffect>()) effect->Play();
  co_await mv::Wait(0.2);
  mv::Tween::MoveLocal(&gameObject(), {80, 260, 0}, 0.5).Ease(mv::Ease::Linear);
  StartCoroutine("BottleGoBack", {mv::Arg(bottle)});
}

mv::Routine HS_Medicine::BottleGoBack(mv::Ref<mv::GameObject> /*bottleObject*/) {
  co_await mv::Wait(1.5);
  Finish(medicine_coll.get(), 0, 55);
  // The stain fades away whatever the game's clock does.
  medicine->CrossFadeAlpha(0, 3.5, true);
  mv::GameObject& self = gameObject();
  // returnPosition is used as a local position, so the tray must be the parent before the move
  // starts.
  self.SetParent(&*bottom_tray, true);
  mv::Tween::Rotate(&*cap, 0.f, 0.25).Ease(mv::Ease::InOutSine);
  mv::Tween::MoveLocal(&*cap, {16, 94, 0}, 0.25).Ease(mv::Ease::Linear);
  mv::Tween::MoveLocal(&self, returnPosition, 0.25).Ease(mv::Ease::Linear);
  mv::Tween::RotateLocal(&self, 0.f, 0.25).Ease(mv::Ease::Linear);
  _manager->EnableTool(13);  // the bandage
  bandage_collider->SetActive(true);
  // Timed to the end of the 0.25 s return, so the tray picture replaces the bottle only once it
  // lies in place.
  Invoke("ChangeImages", 0.25);
  SlideOut(0.26, 0.25);
}

}  // namespace medivane
