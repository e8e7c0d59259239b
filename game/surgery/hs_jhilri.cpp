/*
 * Lays one held tool on eight named targets, two for each turn, and brings it back to its slot in
 * between. A trigger contact goes through TryTakeOn, which looks the target up by name, places the
 * tool on it and swaps the held picture for the one in place. The press that follows is handled by
 * HS_JhilriAnimation, which starts JhilriBack and MoveOut by name and moves turn on. ChangeImages
 * then undoes the pose for the next side.
 */
#include "game/surgery/hs_jhilri.h"

#include <array>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/common/tool_slots.h"
#include "game/tools/tool_tags.h"

namespace medivane {

namespace {

// Where the tool lies on each target. The right-hand poses of the flaps and
// lungs are mirrored; on the way back the tool comes from the other side, so
// the left-hand ones are.
constexpr std::array<HS_Jhilri::Pose, 8> kPoses{{
    {"JhilriCollider_left", true, "Jhilri Left Collision", {-40, 140, 0}, 1},
    {"JhilriCollider_right", true, "Jhilri Right Collision", {40, 140, 0}, -1},
    {"LungCollider_left", false, "Lung Left Collision", {-48, 140, 0}, 1},
    {"LungCollider_right", false, "Lung Right Collision", {55, 140, 0}, -1},
    {"LungBack_left", false, "Lung Back Left Collision", {85, 140, 0}, -1},
    {"LungBack_right", false, "Lung Back Right Collision", {-85, 140, 0}, 1},
    {"JhilriBack_left", false, "Jhilri Back Left Collision", {100, 140, 0}, -1},
    {"JhilriBack_right", false, "Jhilri Back Right Collision", {-100, 140, 0}, 1},
}};

}  // namespace

void HS_Jhilri::RegisterMethods(mv::MethodTableBuilder<HS_Jhilri>& m) {
  AddDragOperations(m);
  m.Add("JhilriBack", &HS_Jhilri::JhilriBack);
  m.Add("MoveOut", &HS_Jhilri::MoveOut);
  m.Add("WaitForSec", &HS_Jhilri::WaitForSec);
}

// The turn plays no part in the lookup; the turns are kept apart by the target groups that
// HS_JhilriAnimation activates one after another. The names must match those in its MoveFor, or a
// placed tool would ignore its press.
const HS_Jhilri::Pose* HS_Jhilri::PoseOn(std::string_view target) {
  for (const Pose& p : kPoses)
    if (target == p.target) return &p;
  return nullptr;
}

// The checks in HS_JhilriAnimation carry the same slots and gameplay split themselves, so a change
// here needs one there too.
int HS_Jhilri::NextSlot(int turn, int gameplay) {
  switch (turn) {
    case 0: return 6;
    case 1: return gameplay == 2 || gameplay == 3 ? kEndsScene : 7;
    default: return kEndsScene;
  }
}

void HS_Jhilri::Start() {
  HS_DragTool::Start();
  if (moving_tool) jhilri_inpos = moving_tool->child(0);
  if (!jhilri_inpos)
    mv::Log::Error("HS_Jhilri on '" + gameObject().name + "': the moving tool has no first child (the tool in place)");
}

void HS_Jhilri::SetImage(mv::GameObject* g, bool on) {
  if (!g) return;
  if (auto* image = g->GetComponent<mv::Image>()) image->SetEnabled(on);
}

void HS_Jhilri::ShowHeldPicture() {
  tray_img->SetEnabled(false);
  SetImage(moving_tool.operator->(), true);
}

void HS_Jhilri::ChangeImages() {
  tray_img->SetEnabled(true);
  SetImage(moving_tool.operator->(), false);
  SetImage(jhilri_inpos.get(), false);
  transform().SetLocalScale({1, 1, 1});
  if (auto* own = gameObject().GetComponent<mv::BoxCollider2D>()) own->SetEnabled(true);
}

// Hints are switched by activity, while TryTakeOn switches off only the image of a finished side's
// hint. Activating both on the next drag therefore leaves the finished one unseen.
void HS_Jhilri::SetTurnHints(bool on) {
  const std::array<mv::Ref<mv::GameObject>*, 2> byTurn[4] = {{&jhilriremove_hint_l, &jhilriremove_hint_r},
                                                             {&lungsremove_hint_l, &lungsremove_hint_r},
                                                             {&lungback_hint_l, &lungback_hint_r},
                                                             {&jhilriback_hint_l, &jhilriback_hint_r}};
  if (turn < 0 || turn > 3) return;
  for (mv::Ref<mv::GameObject>* hint : byTurn[turn])
    if (*hint) (*hint)->SetActive(on);
}

void HS_Jhilri::ShowToolHint() { SetTurnHints(true); }
void HS_Jhilri::HideToolHint() { SetTurnHints(false); }

void HS_Jhilri::OnTriggerEnter2D(mv::BoxCollider2D& other) { TryTakeOn(other); }
// Contact is tried again while it lasts, so a tool that reached a membrane target during the
// toolMove lock can still be taken afterwards.
void HS_Jhilri::OnTriggerStay2D(mv::BoxCollider2D& other) { TryTakeOn(other); }

void HS_Jhilri::TryTakeOn(mv::BoxCollider2D& other) {
  // Only the held tool is taken, and only once: a taken tool is "Untagged".
  if (!held() || !usable()) return;
  mv::GameObject& target = other.gameObject();
  const Pose* pose = PoseOn(target.name);
  if (!pose) return;
  if (pose->membrane && !toolMove) return;

  mv::Log::Info(pose->log);
  TakeOnto(target);
  // With its collider off, a finished side cannot take the tool again on its way to the other one.
  other.SetEnabled(false);
  mv::GameObject& self = gameObject();
  mv::Tween::MoveLocal(&self, pose->snap, kSnapSeconds).Ease(mv::Ease::OutExpo);
  SetImage(moving_tool.operator->(), false);
  SetImage(jhilri_inpos.operator->(), true);
  // This tag lets JhilriClick accept a press on the picture in place; the tool's own tag stays
  // untagged until that press.
  jhilri_inpos->tag = tags::kMoveTool;
  // The target's own hint goes; the other side's stays for the next drag.
  SetImage(target.child(0), false);
  self.transform.SetLocalScale({pose->scaleX, 1, 1});
  PopOnManager();
  _sc->PlayCollisionSound();
  if (pose->membrane) {
    toolMove = false;
    StartCoroutine("WaitForSec");
  }
}

mv::Routine HS_Jhilri::JhilriBack() {
  co_await mv::Wait(kBackWait);
  MoveBackIntoSlot(false, kBackSeconds);
  Invoke("ChangeImages", kBackSeconds);
}

void HS_Jhilri::MoveOut() { SlideOut(0, 0.25); }

mv::Routine HS_Jhilri::WaitForSec() {
  co_await mv::Wait(kToolMoveLock);
  toolMove = true;
}

}  // namespace medivane
