/*
 * Carries the pliers from point to point and counts the cuts. A trigger contact during a drag
 * leads to Cut, which locks the pliers and seats them on the point; PlierAnimation then snips and
 * unlocks them for the next one. The lock is made of the two tags, the pliers' own collider and
 * dragging_. When the count reaches kCuts, PlierAnimation locks them for good and starts
 * PlierBack, which frees the skeleton and calls the hand tray.
 */
#include "game/surgery/hs_pliers.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/script/arg.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/surgery/hs_handtray.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void HS_Pliers::RegisterMethods(mv::MethodTableBuilder<HS_Pliers>& m) {
  AddDragOperations(m);
  m.Add("PlierAnimation", &HS_Pliers::PlierAnimation);
  m.Add("PlierBack", &HS_Pliers::PlierBack);
}

void HS_Pliers::Start() {
  HS_DragTool::Start();
  _tray = mv::FindObjectOfType<HS_Handtray>();
}

bool HS_Pliers::FollowsPointer() const {
  // Between cuts the pliers themselves stay "Untagged"; their moving tool's
  // "MovingToolsTag" lets the finger drag them on.
  return usable() || (moving_tool && !moving_tool->CompareTag(tags::kUntagged));
}

void HS_Pliers::Drag() {
  if (!FollowsPointer()) return;
  dragging_ = true;
  FollowPointer();
}

void HS_Pliers::EndDrag() {
  // Cleared on release, so pliers left lying over a point do not cut it.
  dragging_ = false;
  HS_DragTool::EndDrag();
}

void HS_Pliers::ShowHints(bool on) {
  for (auto& hint : plier_hints) {
    if (!hint) continue;
    if (on) hint->SetActive(true);
    if (auto* img = hint->GetComponent<mv::Image>()) img->SetEnabled(on);
  }
}

void HS_Pliers::ShowToolHint() { ShowHints(true); }
void HS_Pliers::HideToolHint() { ShowHints(false); }

void HS_Pliers::OnTriggerEnter2D(mv::BoxCollider2D& other) {
  if (!other.gameObject().CompareTag(kTargetTag)) return;
  // Only pliers in the finger cut; resting pliers (just after a cut, or let
  // go between two points) touch nothing.
  if (!dragging_ || !FollowsPointer()) return;
  Cut(other.gameObject());
}

// Pliers that already overlap a point when a drag begins get no new enter event, so staying
// contacts must count as well.
void HS_Pliers::OnTriggerStay2D(mv::BoxCollider2D& other) { OnTriggerEnter2D(other); }

void HS_Pliers::Cut(mv::GameObject& target) {
  mv::Log::Info("Plier Collide");
  ++collision;
  dragging_ = false;
  if (moving_tool) moving_tool->tag = tags::kUntagged;
  // A cut point's collider is not switched on again here, so each point counts once and a count of
  // 11 means eleven different points.
  if (auto* coll = target.GetComponent<mv::BoxCollider2D>()) coll->SetEnabled(false);
  TakeOnto(target);  // "Untagged", the target's child, own collider off
  mv::Tween::MoveLocal(&gameObject(), kPlacedAt, 0.1).Ease(mv::Ease::OutExpo);
  StartCoroutine("PlierAnimation", {mv::Arg(&target)});
  if (mv::GameObject* hint = target.child(1))
    if (auto* img = hint->GetComponent<mv::Image>()) img->SetEnabled(false);
}

mv::Routine HS_Pliers::PlierAnimation(mv::Ref<mv::GameObject> target) {
  co_await mv::Wait(0.3);
  target->SetAsLastSibling();
  _sc->PlayPlierCutSound();
  // The arms turn in opposite directions. At 0.2 s each way, one snip takes 0.4 s, so the two
  // waits of 0.4 s below give two snips, each with its own sound.
  tween1 = plier1->AddComponent<mv::RotationTween>(mv::Vec3{0, 0, 0}, mv::Vec3{0, 0, -kSnipDegrees}, kSnipSeconds,
                                                   mv::TweenStyle::PingPong);
  tween2 = plier2->AddComponent<mv::RotationTween>(mv::Vec3{0, 0, 0}, mv::Vec3{0, 0, kSnipDegrees}, kSnipSeconds,
                                                   mv::TweenStyle::PingPong);
  if (mv::GameObject* mark = target->child(0)) mark->SetActive(true);
  co_await mv::Wait(0.4);
  _sc->PlayPlierCutSound();
  co_await mv::Wait(0.4);
  mv::Destroy(tween1.get());
  mv::Destroy(tween2.get());
  // The arms shut, whatever frame the snipping ended on.
  plier1->transform.SetLocalRotation(0);
  plier2->transform.SetLocalRotation(0);
  // This tag alone makes FollowsPointer true again, since the pliers' own tag stays "Untagged".
  // The collider must come back too, or the next point would not be noticed.
  moving_tool->tag = tags::kMovingTools;
  if (auto* own = gameObject().GetComponent<mv::BoxCollider2D>()) own->SetEnabled(true);
  if (collision == kCuts) {
    pColliderParent = target->parent();
    Finish(pColliderParent.get(), 0, -100);
    gameObject().tag = tags::kUntagged;
    // Takes back the tag given just above. No wait lies between the two, so the finger cannot
    // catch the pliers after the last cut.
    moving_tool->tag = tags::kUntagged;
    StartCoroutine("PlierBack");
  }
}

mv::Routine HS_Pliers::PlierBack() {
  co_await mv::Wait(0.5);
  MoveBackIntoSlot(false, 0.25);
  Invoke("ChangeImages", 0.25);
  skeleton->tag = tags::kMoveTool;
  skeleton->SetParent(pColliderParent.get(), true);
  _tray->StartCoroutine("BringTray", {mv::Arg(0.5f)});
  // Slightly longer than the 0.25 s return and picture swap, so the slide-out begins after both.
  co_await mv::Wait(0.26);
  SlideOut(0, 0.3);
}

}  // namespace medivane
