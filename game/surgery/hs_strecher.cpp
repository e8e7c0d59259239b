/*
 * Places the retractor in the chest and works it by presses on its handle. OnDrop arms the handle
 * with the click tag; OpenStrecher then counts a press, takes the tag away and starts one opening
 * or closing routine. Both routines move the arms through Spread and give the tag back unless it
 * was the fifth press. isStrecherOpen picks the direction, and strecher_click serves both, so it
 * must be 0 when closing begins.
 */
#include "game/surgery/hs_strecher.h"

#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void HS_Strecher::RegisterMethods(mv::MethodTableBuilder<HS_Strecher>& m) {
  AddDragOperations(m);
  m.Add("OpenStrecher", &HS_Strecher::OpenStrecher);
  m.Add("StrecherAnimation", &HS_Strecher::StrecherAnimation);
  m.Add("StrecherCloseAnimation", &HS_Strecher::StrecherCloseAnimation);
}

void HS_Strecher::Start() {
  HS_DragTool::Start();
  mv::GameObject* moving = moving_tool.get();
  if (!moving) {
    mv::Log::Error("HS_Strecher on '" + gameObject().name + "': no moving tool (the arms and the handle)");
    return;
  }
  body = moving->child(0);
  side = moving->child(1);
  // The handle set in the scene is replaced here; if body is missing, that scene value stays.
  if (body) handle = body->child(0);
  if (!body || !side || !handle)
    mv::Log::Error("HS_Strecher on '" + gameObject().name + "': the moving tool needs body > handle and side");
}

void HS_Strecher::ShowToolHint() {
  if (!strecher_hint) return;
  strecher_hint->SetActive(true);
  // OnDrop switches this picture off, so showing the hint has to switch it on again, even on an
  // inactive child.
  if (auto* img = strecher_hint->GetComponentInChildren<mv::Image>(true)) img->SetEnabled(true);
}

void HS_Strecher::HideToolHint() {
  if (strecher_hint) strecher_hint->SetActive(false);
}

void HS_Strecher::OnDrop(mv::GameObject& target) {
  mv::Log::Info("Strecher Collision");
  TakeOnto(target);
  if (auto* coll = target.GetComponent<mv::BoxCollider2D>()) coll->SetEnabled(false);
  mv::Tween::MoveLocal(&gameObject(), kPlacedAt, 0.2).Ease(mv::Ease::OutExpo);
  // This arms the handle: OpenStrecher ignores presses while it is "Untagged".
  handle->tag = tags::kClickTool;
  // The held hint's picture goes; its object stays as it is.
  if (strecher_hint)
    if (auto* img = strecher_hint->GetComponentInChildren<mv::Image>(true)) img->SetEnabled(false);
  handle_hint->SetActive(true);
}

void HS_Strecher::OpenStrecher() {
  if (!handle || handle->CompareTag(tags::kUntagged)) return;
  ++strecher_click;
  // Untagged before the routine starts, so a second press during the step is neither counted nor
  // able to start an overlapping one.
  handle->tag = tags::kUntagged;
  StartCoroutine(isStrecherOpen ? "StrecherCloseAnimation" : "StrecherAnimation");
}

void HS_Strecher::Widen(mv::Image* img, float by) {
  if (!img) return;
  mv::Transform& t = img->gameObject().transform;
  const mv::Vec2 s = t.size();
  t.SetSize({s.x + by, s.y});
}

// Works from the arms' current positions, so a step must be over before the next begins; the 0.2 s
// step wait covers the 0.1 s tween. Five opening steps move each arm 155, widen the wound by 603
// and the heart by 384, and five closing steps take the same amounts back.
void HS_Strecher::Spread(float step) {
  const mv::Vec3 b = body->transform.localPosition();
  mv::Tween::MoveLocal(body.get(), {b.x + step, b.y, 0}, kArmSeconds).Ease(mv::Ease::OutExpo);
  const mv::Vec3 s = side->transform.localPosition();
  mv::Tween::MoveLocal(side.get(), {s.x - step, s.y, 0}, kArmSeconds).Ease(mv::Ease::OutExpo);
  const float sign = step > 0 ? 1.f : -1.f;
  Widen(openwound_img.get(), sign * kWoundStep);
  Widen(yellowheart_img.get(), sign * kHeartStep);
}

mv::Routine HS_Strecher::StrecherAnimation() {
  Spread(kArmStep);
  co_await mv::Wait(kStepSeconds);
  if (strecher_click == kSteps) {
    EnableNext(NextSlot(0));
    // Closing counts from 0 again. The handle stays "Untagged" on this branch, so no closing press
    // is taken until other code arms it.
    strecher_click = 0;
    isStrecherOpen = true;
    handle_hint->SetActive(false);
  } else {
    handle->tag = tags::kClickTool;
  }
}

mv::Routine HS_Strecher::StrecherCloseAnimation() {
  Spread(-kArmStep);
  co_await mv::Wait(kStepSeconds);
  // Presses one to four end here with the handle armed again; the fifth goes on to the exit.
  if (strecher_click != kSteps) {
    handle->tag = tags::kClickTool;
    co_return;
  }
  handle_hint->SetActive(false);
  mv::GameObject& self = gameObject();
  mv::Vec3 p = self.transform.localPosition();
  mv::Tween::MoveLocal(&self, {p.x, p.y - kLeaveDrop, p.z}, 0.1).Ease(mv::Ease::Linear);
  co_await mv::Wait(0.11);
  // Read again after the drop so that the slide keeps the lowered height: placed at y 86, the tool
  // leaves at y 36.
  p = self.transform.localPosition();
  mv::Tween::MoveLocal(&self, {kLeaveX, p.y, p.z}, 0.3).Ease(mv::Ease::Linear);
  // The next slot waits until the slide is over.
  co_await mv::Wait(0.3);
  EnableNext(kSlotAfterClosing);
}

}  // namespace medivane
