/*
 * Runs the tongs through two jobs, lifting the bad heart onto the hand tray and later massaging
 * the heart, each started by a trigger contact. Two tags hold the state: the tongs' own tag says
 * they can be used, the moving tool's tag says the heart hangs in them. Touch reads them to choose
 * Grip, OntoTray or Massage, and each of these clears the tag that let it in, so repeated contacts
 * do nothing. Delayed calls and step sequences then finish the job.
 */
#include "game/surgery/hs_tongs.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/script/arg.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/shell/overlay_support.h"
#include "game/surgery/hs_heart_machine.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void HS_Tongs::RegisterMethods(mv::MethodTableBuilder<HS_Tongs>& m) {
  AddDragOperations(m);
  m.Add("AfterCollision", &HS_Tongs::AfterCollision);
  m.Add("PutHeartOnTray", &HS_Tongs::PutHeartOnTray);
  m.Add("MassageHeart", &HS_Tongs::MassageHeart);
  m.Add("TongBack", &HS_Tongs::TongBack);
}

void HS_Tongs::Start() {
  // The base start comes first: DragTool::Start finds moving_tool, whose first child is read
  // below.
  HS_DragTool::Start();
  const char* who = "HS_Tongs.Start";
  if (moving_tool) tong_inpos = moving_tool->child(0);
  if (!tong_inpos) mv::Log::Error(std::string(who) + ": the tongs' moving picture has no gripping picture");
  _tray = mv::FindObjectOfType<HS_Handtray>();
  _heartmachine = mv::FindObjectOfType<HS_HeartMachine>();
  if (!_tray) mv::Log::Error(std::string(who) + ": the scene has no hand tray");
  if (!_heartmachine) mv::Log::Error(std::string(who) + ": the scene has no heart-lung machine");
  if (bad_heart) _heartani = bad_heart->GetComponent<Heart_Animation>();
  if (!_heartani) mv::Log::Error(std::string(who) + ": bad_heart carries no Heart_Animation");
}

bool HS_Tongs::Carrying() const { return moving_tool && !moving_tool->CompareTag(tags::kUntagged); }

// While the heart is carried the tongs' own tag is "Untagged", so usable() alone would stop the
// drag. Between Grip and AfterCollision both tests fail, which keeps the pointer from pulling
// against the tweens.
bool HS_Tongs::FollowsPointer() const { return usable() || Carrying(); }

void HS_Tongs::ShowToolHint() {
  if (tong_hint) tong_hint->SetActive(true);
}
void HS_Tongs::HideToolHint() {
  if (tong_hint) tong_hint->SetActive(false);
}

// Switches the Images, not the objects: the gripping picture is a child of the moving tool, so
// deactivating that object would hide both.
void HS_Tongs::ShowGrip(bool gripping) {
  const char* who = "HS_Tongs";
  overlay::ComponentOf<mv::Image>(*tong_inpos, who, "an Image (gripping)").SetEnabled(gripping);
  overlay::ComponentOf<mv::Image>(*moving_tool, who, "an Image (open)").SetEnabled(!gripping);
}

void HS_Tongs::ChangeImages() {
  HS_DragTool::ChangeImages();
  ShowGrip(false);
}

void HS_Tongs::OnTriggerEnter2D(mv::BoxCollider2D& other) { Touch(other); }
void HS_Tongs::OnTriggerStay2D(mv::BoxCollider2D& other) { Touch(other); }

// Stay events count as well, so a contact that began before the tongs were ready is not lost. The
// tray case does not ask for held(): a release clears it and BeginDrag refuses an "Untagged" tool,
// yet the carried heart can still be dragged on.
void HS_Tongs::Touch(mv::BoxCollider2D& other) {
  const std::string& name = other.gameObject().name;
  if (name == kHeartTarget && held() && usable()) {
    Grip(other);
  } else if (name == kTrayTarget && Carrying()) {
    OntoTray(other);
  } else if (name == kMassageTarget && held() && usable()) {
    Massage(other);
  }
}

// Unlike TakeOnto this leaves the tongs' own collider on, because they still have to touch the
// tray.
void HS_Tongs::Grip(mv::BoxCollider2D& target) {
  mv::GameObject& self = gameObject();
  mv::Log::Info("Tong Collision");
  self.tag = tags::kUntagged;
  target.SetEnabled(false);
  ShowGrip(true);
  self.SetParent(&target.gameObject(), true);
  self.transform.SetLocalScale({-1, 1, 1});
  mv::Tween::RotateLocal(&self, 255.f, 0.2).Ease(mv::Ease::Linear);
  mv::Tween::MoveLocal(&self, {-93, 66, 0}, 0.2);
  // The tweens take 0.2 s, so the heart is attached 0.05 s after the tongs have come to rest.
  Invoke("AfterCollision", 0.25);
  _tray->StartCoroutine("BringTray", {mv::Arg(0.5f)});
  HideToolHint();
}

void HS_Tongs::AfterCollision() {
  mv::GameObject& heart = *bad_heart;
  heart.SetParent(&gameObject(), true);
  // The tongs are mirrored in x; mirroring the heart in y as well makes the two flips add up to a
  // plain turn.
  heart.transform.SetLocalScale({1, -1, 1});
  heart.transform.SetLocalRotation(75);
  heart.SetAsFirstSibling();  // behind the tongs
  // From here Carrying() is true, so dragging works again and the tray is accepted.
  moving_tool->tag = tags::kMoveTool;
}

void HS_Tongs::OntoTray(mv::BoxCollider2D& tray) {
  mv::GameObject& self = gameObject();
  mv::Log::Info("Tong Tray Collision");
  moving_tool->tag = tags::kUntagged;
  if (auto* own = self.GetComponent<mv::BoxCollider2D>()) own->SetEnabled(false);
  tray.SetEnabled(false);
  self.SetParent(&tray.gameObject(), true);
  StartCoroutine("PutHeartOnTray");
  _sc->PlayMetalSound();
}

mv::Routine HS_Tongs::PutHeartOnTray() {
  mv::GameObject& self = gameObject();
  co_await mv::Wait(0.1);
  mv::Tween::RotateLocal(&self, 340.f, 0.5);
  mv::Tween::MoveLocal(&self, {-80, 70, 0}, 0.5);
  mv::Tween::Scale(&self, {-0.7f, 0.7f, 0.7f}, 0.5);
  _tray->StartCoroutine("TrayBack", {mv::Arg(0.3f)});
  _heartmachine->StartCoroutine("BringMachine", {mv::Arg(1.0f)});
  co_await mv::Wait(3.0);
  // The tongs are still the tray's child here, so their parent is the tray. The heart must change
  // parent before the tongs do, or it would go back to the slot with them.
  mv::GameObject* tray = self.parent();
  bad_heart->SetParent(tray, true);
  bad_heart->SetAsFirstSibling();
  self.SetParent(&*bottom_tray, true);
  self.transform.SetLocalPosition({kWaitingX, 0, 0});
  self.transform.SetLocalScale({1, 1, 1});
  self.transform.SetLocalRotation(0);
  ChangeImages();
  co_await mv::Wait(5.0);
  // The colliders alone start no massage: Grip left the tongs "Untagged", and they need the tool
  // tag and a new pick-up first.
  TongMassgeHeartCollider->SetEnabled(true);
  if (auto* own = self.GetComponent<mv::BoxCollider2D>()) own->SetEnabled(true);
}

void HS_Tongs::Massage(mv::BoxCollider2D& target) {
  mv::GameObject& self = gameObject();
  mv::Log::Info("Tong Massasge Collision");
  self.tag = tags::kUntagged;
  target.SetEnabled(false);
  if (auto* own = self.GetComponent<mv::BoxCollider2D>()) own->SetEnabled(false);
  self.SetParent(&target.gameObject(), true);
  ShowGrip(true);
  mv::Tween::RotateLocal(&self, 260.f, 0.2).Ease(mv::Ease::Linear);
  mv::Tween::MoveLocal(&self, {-102, 97, 0}, 0.2).Ease(mv::Ease::Linear);
  StartCoroutine("MassageHeart");
  HideToolHint();
}

mv::Routine HS_Tongs::MassageHeart() {
  mv::Ref<mv::ScaleTween> squeeze =
      &overlay::ComponentOf<mv::ScaleTween>(*tong_inpos, "HS_Tongs.MassageHeart", "a ScaleTween");
  squeeze->SetEnabled(true);
  co_await mv::Wait(3.0);
  _heartani->StartHeartBeat();
  _sc->PlayHeartBeat();
  squeeze->SetEnabled(false);
  co_await mv::Wait(2.0);
  // The heart has been beating for 2 s by now.
  Finish(&TongMassgeHeartCollider->gameObject(), 0, 0);
  TongBack();
  // TongBack's moves last 0.61 s in all, so the tongs are out before the next tool is called.
  co_await mv::Wait(1.0);
  EnableNext(5);
}

void HS_Tongs::TongBack() {
  mv::GameObject& self = gameObject();
  self.SetParent(&*bottom_tray, true);
  ShowGrip(false);
  mv::Tween::MoveLocal(&self, returnPosition, 0.3);
  mv::Tween::RotateLocal(&self, 0.f, 0.3);
  mv::Tween::MoveLocal(moving_tool.get(), {0, 0, 0}, 0.3);
  mv::Tween::RotateLocal(moving_tool.get(), 0.f, 0.3);
  Invoke("ChangeImages", 0.31);
  // Starts after the 0.3 s return has ended, so the two moves of the same object do not overlap:
  // back by 0.3 s, pictures swapped and slide begun at 0.31 s, out at 0.61 s.
  mv::Tween::MoveLocal(&self, {kSlideOutX, 0, 0}, 0.3).Delay(0.31).Ease(mv::Ease::InBack);
}

}  // namespace medivane
