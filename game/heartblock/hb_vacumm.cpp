/*
 * Sucks clots out by contact time, with a penalty for letting go early. Trigger-stay calls start
 * the timer, Update runs it down, and the stay call that finds it used up hands the clot to
 * SuckerAnimation. That routine moves the clot and the hose bulge, then either unlocks the vacuum
 * or sends it home.
 */
#include "game/heartblock/hb_vacumm.h"

#include "engine/core/time.h"
#include "engine/script/arg.h"
#include "engine/tween/tween.h"
#include "game/heartblock/hb_popup_info.h"

namespace medivane {

void HB_Vacumm::RegisterMethods(mv::MethodTableBuilder<HB_Vacumm>& m) {
  AddDragOperations(m);
  m.Add("SuckerAnimation", &HB_Vacumm::SuckerAnimation);
  m.Add("VaccumBack", &HB_Vacumm::VaccumBack);
}

void HB_Vacumm::Start() {
  HB_DragTool::Start();
  if (moving_tool) sucker_bulge = moving_tool->child(1);
}

void HB_Vacumm::Update() {
  if (isStartTimer) timer -= static_cast<float>(mv::Time::deltaTime());
}

void HB_Vacumm::OnTriggerStay2D(mv::BoxCollider2D& other) {
  mv::GameObject& clot = other.gameObject();
  if (!clot.CompareTag(kVacuumClotTag)) return;
  isStartTimer = true;
  Wobble(clot, true);
  if (timer > 0) return;

  // Sucked out.
  if (HB_PopupInfo* info = HB_PopupInfo::Of(clot)) total_collisions = info->sucker_coll;
  isStartTimer = false;
  // Success also ends a penalty: after a broken try the clot needs 5 s, but the next one starts
  // from 3 s again.
  timer = kSuckSeconds;
  ++collision_no;
  SwitchCollider(clot, false);
  Wobble(clot, false);
  // Into the vacuum, drawn behind its pictures.
  clot.SetParent(&gameObject(), true);
  clot.SetAsFirstSibling();
  // The vacuum is locked until SuckerAnimation gives the tag back; after the last clot it is not
  // given back.
  gameObject().tag = tags::kUntagged;
  HideMarker(clot);
  StartCoroutine("SuckerAnimation", {mv::Arg(&clot)});
  _sc->particlesEffect();
}

void HB_Vacumm::OnTriggerExit2D(mv::BoxCollider2D& other) {
  mv::GameObject& clot = other.gameObject();
  // A timer that has already run out is left alone, so the next touch completes the suck at once.
  // Otherwise progress is lost: leaving after 2.9 s still means a full 5 s next time.
  if (!clot.CompareTag(kVacuumClotTag) || timer <= 0) return;
  // A try broken off: the next one takes longer.
  Wobble(clot, false);
  isStartTimer = false;
  timer = kRetrySeconds;
}

mv::Routine HB_Vacumm::SuckerAnimation(mv::Ref<mv::GameObject> target) {
  mv::Tween::Scale(target.get(), {0, 0, 0}, 0.2).Ease(mv::Ease::Linear);
  // kNozzle is local to the vacuum, so the clot must already be its child when this routine
  // starts.
  mv::Tween::MoveLocal(target.get(), kNozzle, 0.2).Ease(mv::Ease::Linear);
  co_await mv::Wait(0.1);
  // The bulge starts to swell halfway through the clot's 0.2 s shrink, so the one seems to turn
  // into the other.
  mv::Tween::Scale(sucker_bulge.operator->(), {1, 1, 1}, 0.3).Ease(mv::Ease::Linear);
  co_await mv::Wait(0.3);
  mv::Tween::MoveLocal(sucker_bulge.operator->(), kBulgeEnd, 0.5).Ease(mv::Ease::Linear);
  // Waiting 0.6 s lets the 0.5 s run end before the bulge is hidden and put back. The whole
  // routine takes 0.1 + 0.3 + 0.6 = 1 s.
  co_await mv::Wait(0.6);
  sucker_bulge->transform.SetLocalScale({0, 0, 0});
  sucker_bulge->transform.SetLocalPosition(kBulgeRest);
  if (collision_no == total_collisions)
    VaccumBack();
  else
    gameObject().tag = tags::kMoveTool;
}

void HB_Vacumm::VaccumBack() {
  // Done with the last clot, the hand lets the vacuum go home: its captions go too.
  HideToolHint();
  mv::Tween::MoveLocal(&gameObject(), {0, 0, 0}, 0.25).Ease(mv::Ease::OutExpo);
  Invoke("ChangeImages", 0.25);
  _toolsManager->ToolBack(&gameObject());
  _toolsManager->Invoke("EnableTool", 0.1);
}

}  // namespace medivane
