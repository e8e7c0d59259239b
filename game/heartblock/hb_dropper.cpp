/*
 * Takes the dropper through one round per clot: contact parks it there, a press starts the timed
 * squeeze, and the end of the squeeze sends it home. The object's own tag is cleared from contact
 * until the return, while the moving tool's tag separately admits one press. The count goes up on
 * contact, so on the way home it already includes the clot just treated and decides between
 * another round and closing.
 */
#include "game/heartblock/hb_dropper.h"

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "game/heartblock/hb_artery.h"

namespace medivane {

void HB_Dropper::RegisterMethods(mv::MethodTableBuilder<HB_Dropper>& m) {
  AddDragOperations(m);
  m.Add("DropperPress", &HB_Dropper::DropperPress);
  m.Add("DropperUnpress", &HB_Dropper::DropperUnpress);
  m.Add("DropperAnimation", &HB_Dropper::DropperAnimation);
  m.Add("DropperBack", &HB_Dropper::DropperBack);
}

void HB_Dropper::Start() {
  HB_DragTool::Start();
  if (moving_tool) {
    dropper_pressed = moving_tool->child(0);
    drop = moving_tool->child(1);
  }
  _artery = mv::FindObjectOfType<HB_Artery>();
}

void HB_Dropper::OnTriggerEnter2D(mv::BoxCollider2D& other) {
  mv::GameObject& clot = other.gameObject();
  // Only the dropper in the hand is taken: on its way home it may pass over
  // the other clot.
  if (!clot.CompareTag(kDropperClotTag) || !held() || !usable()) return;
  mv::GameObject& self = gameObject();
  self.tag = tags::kUntagged;
  SwitchCollider(clot, false);
  // The clot must become the parent before the move starts, because kOnClot is measured from the
  // clot.
  self.SetParent(&clot, true);
  mv::Tween::MoveLocal(&self, kOnClot, 0.2).Ease(mv::Ease::Linear);
  HideToolHint();
  moving_tool->tag = tags::kMoveTool;
  this_collider = clot.GetComponent<mv::Image>();
  ++collision_no;
  HideMarker(clot);
}

void HB_Dropper::DropperPress() {
  // The first press clears the tag, so tapping again during the squeeze cannot start a second
  // animation on the same clot.
  if (moving_tool->CompareTag(tags::kUntagged)) return;
  moving_tool->tag = tags::kUntagged;
  dropper_pressed->GetComponent<mv::Image>()->SetEnabled(true);
  moving_tool->GetComponent<mv::Image>()->SetEnabled(false);
  StartCoroutine("DropperAnimation");
  _sc->PlayCollisionSound();
}

// There is no tag test here: the press has already cleared the tag, and the release must still
// bring the normal picture back.
void HB_Dropper::DropperUnpress() {
  dropper_pressed->GetComponent<mv::Image>()->SetEnabled(false);
  moving_tool->GetComponent<mv::Image>()->SetEnabled(true);
}

mv::Routine HB_Dropper::DropperAnimation() {
  mv::GameObject* d = drop.operator->();
  mv::Tween::Scale(d, {1, 1, 1}, 0.2).Ease(mv::Ease::Linear);
  co_await mv::Wait(0.2);
  // Only y changes in the fall: from the rest at -74 down to -150, a drop of 76.
  const mv::Vec3 at = d->transform.localPosition();
  mv::Tween::MoveLocal(d, {at.x, kDropFallY, at.z}, 0.2).Ease(mv::Ease::Linear);
  co_await mv::Wait(0.21);
  d->GetComponent<mv::Image>()->CrossFadeAlpha(0, 0.5, false);
  co_await mv::Wait(0.2);
  // The clot dissolves.
  this_collider->CrossFadeAlpha(0, 0.5, false);
  DropperBack();
}

void HB_Dropper::DropperBack() {
  _sc->particlesEffect();
  mv::GameObject& self = gameObject();
  self.SetParent(bottom_tray.operator->(), true);
  mv::Tween::MoveLocal(&self, {0, 0, 0}, 0.25).Ease(mv::Ease::OutExpo);
  Invoke("ChangeImages", 0.25);
  // Only 0.2 s of the drop's 0.5 s fade has run by now. Scaling it to zero hides what is left
  // before the alpha goes back to 1.
  drop->transform.SetLocalScale({0, 0, 0});
  drop->transform.SetLocalPosition(kDropRest);
  // Full again for the next press, so the next drop is seen.
  drop->GetComponent<mv::Image>()->CrossFadeAlpha(1, 0, false);
  if (collision_no == kClots) {
    // ToolBack holds its slide for 0.3 s, which leaves room for the 0.25 s trip home started
    // above.
    _toolsManager->ToolBack(&self);
    _artery->Invoke("PopupBack", 0.5);
  } else {
    self.tag = tags::kMoveTool;
  }
}

}  // namespace medivane
