/*
 * Lays bandage strips one at a time with a single roll. A touch on a target goes from the trigger
 * callbacks through TryLay to OnDrop, which parks the roll under the target and starts
 * BandageAnimation by name. That routine fills the strip, then calls BandageBack to make the roll
 * usable again. pickedUp_ gates both dragging and laying, and bandaged tells the routine when to
 * end the surgery.
 */
#include "game/surgery/hs_bandage.h"

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "game/common/constans.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void HS_Bandage::RegisterMethods(mv::MethodTableBuilder<HS_Bandage>& m) {
  AddDragOperations(m);
  m.Add("BandageAnimation", &HS_Bandage::BandageAnimation);
  m.Add("BandageBack", &HS_Bandage::BandageBack);
}

void HS_Bandage::Start() {
  HS_DragTool::Start();
  _timer = mv::FindObjectOfType<GpTimer>();
}

void HS_Bandage::ShowHints() {
  for (const mv::Ref<mv::GameObject>& hint : bandage_hints)
    if (hint) hint->SetActive(true);
}

void HS_Bandage::Drag() {
  if (!pickedUp_) return;
  HS_DragTool::Drag();
}

void HS_Bandage::ChangeImages() {
  tray_img->SetEnabled(true);
  // The moving tool is hidden through its object while its image is left on, so activating the
  // object is enough to show it again.
  moving_tool->SetActive(false);
  if (auto* image = moving_tool->GetComponent<mv::Image>()) image->SetEnabled(true);
}

void HS_Bandage::OnTriggerEnter2D(mv::BoxCollider2D& other) { TryLay(other); }
void HS_Bandage::OnTriggerStay2D(mv::BoxCollider2D& other) { TryLay(other); }

void HS_Bandage::TryLay(mv::BoxCollider2D& other) {
  if (!pickedUp_ || !held() || !usable()) return;
  if (!other.gameObject().CompareTag(kTargetTag)) return;
  // Cleared before the drop, so a second target touched by the same roll is refused until the next
  // pick-up.
  pickedUp_ = false;
  OnDrop(other.gameObject());
}

void HS_Bandage::OnDrop(mv::GameObject& target) {
  mv::Log::Info("Bandage Collider");
  if (auto* collider = target.GetComponent<mv::BoxCollider2D>()) collider->SetEnabled(false);
  TakeOnto(target);  // own collider off, "Untagged", a child of the target
  target.SetAsLastSibling();
  mv::Tween::MoveLocal(&gameObject(), {0, 0, 0}, 0.1).Ease(mv::Ease::OutExpo);
  StartCoroutine("BandageAnimation", {mv::Arg(&target)});
  // The hint must stay child 0, although the roll is now a child too. Its image goes off, not its
  // object, because ShowHints activates the hint objects again and would bring it back.
  if (mv::GameObject* hint = target.child(0))
    if (auto* image = hint->GetComponent<mv::Image>()) image->SetEnabled(false);
}

mv::Routine HS_Bandage::BandageAnimation(mv::Ref<mv::GameObject> strip) {
  ++bandaged;
  mv::GameObject* self = &gameObject();
  mv::Ref<mv::Image> picture = strip->GetComponent<mv::Image>();
  if (!picture) {
    mv::Log::Error("HS_Bandage.BandageAnimation: the target '" + strip->name + "' has no strip picture");
    co_return;
  }
  co_await mv::Wait(0.5);
  mv::Tween::MoveLocal(self, {-135, -18, 0}, 0.1).Ease(mv::Ease::Linear);
  _sc->PlayBandageSound();
  co_await mv::Wait(0.1);
  // An empty strip reaches 7 x 0.15 = 1.05 in the seventh round, so it is full after 0.7 s. The
  // roll sets off at 0.1 s and arrives at 0.9 s, within the 1.1 s of the loop.
  for (int round = 0; round < 11; ++round) {
    co_await mv::Wait(0.1);
    picture->SetFillAmount(picture->fillAmount() + 0.15f);
    // The same request every round: the first carries the roll across, the
    // later ones change nothing.
    mv::Tween::MoveLocal(self, {325, 35, 0}, 0.8).Ease(mv::Ease::Linear);
  }
  co_await mv::Wait(0.3);
  BandageBack();
  if (bandaged == kStrips) {
    mv::Log::Debug("HS_Bandage: the last strip is on; the well-done popup follows");
    Finish(strip->parent(), 0, -130);
    _manager->Invoke("ShowWellDonePopup", 2.0);
    if (Constans::GP_NO != 2) {
      if (_timer)
        _timer->BarBack();
      else
        mv::Log::Error("HS_Bandage.BandageAnimation: the scene has no GpTimer to take away");
    }
  }
}

void HS_Bandage::BandageBack() {
  mv::GameObject& self = gameObject();
  self.tag = tags::kMoveTool;
  self.SetParent(&*bottom_tray, true);
  if (auto* collider = self.GetComponent<mv::BoxCollider2D>()) collider->SetEnabled(true);
  mv::Tween::MoveLocal(&self, returnPosition, 0.25).Ease(mv::Ease::OutExpo);
  // The same 0.25 s as the tween: the tray picture returns just as the roll gets home.
  Invoke("ChangeImages", 0.25);
}

}  // namespace medivane
