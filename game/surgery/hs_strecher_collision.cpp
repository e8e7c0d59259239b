/*
 * Attaches a retractor to the chest on touch and can open or close it without presses.
 * StrecherAnimation and CloseStrecher are registered by name and each run Step five times, with
 * the sign giving the direction. The step sizes come from HS_Strecher, so a change there alters
 * both retractors.
 */
#include "game/surgery/hs_strecher_collision.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "game/surgery/hs_strecher.h"
#include "game/surgery/hs_tools.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void HS_StrecherCollision::RegisterMethods(mv::MethodTableBuilder<HS_StrecherCollision>& m) {
  m.Add("StrecherAnimation", &HS_StrecherCollision::StrecherAnimation);
  m.Add("CloseStrecher", &HS_StrecherCollision::CloseStrecher);
}

void HS_StrecherCollision::Start() {
  _manager = mv::FindObjectOfType<HS_Tools>();
  if (gameObject().name != kObjectName)
    mv::Log::Warning("HS_StrecherCollision on '" + gameObject().name + "': it belongs to the object \"" +
                     kObjectName + "\"");
}

void HS_StrecherCollision::OnTriggerEnter2D(mv::BoxCollider2D& other) {
  if (other.gameObject().name != kTarget) return;
  mv::Log::Info("Strecher Collision");
  mv::GameObject& self = gameObject();
  self.tag = tags::kUntagged;
  self.SetParent(&other.gameObject(), true);
  // With both colliders off, the pair cannot set off this handler again.
  if (auto* own = self.GetComponent<mv::BoxCollider2D>()) own->SetEnabled(false);
  other.SetEnabled(false);
}

void HS_StrecherCollision::Step(float sign) {
  const float arm = sign * HS_Strecher::kArmStep;
  if (body) {
    const mv::Vec3 b = body->transform.localPosition();
    // The 0.1 s tween ends well within the 0.5 s between steps, so each step starts from arms at
    // rest.
    mv::Tween::MoveLocal(body.get(), {b.x + arm, b.y, 0}, HS_Strecher::kArmSeconds).Ease(mv::Ease::OutExpo);
  }
  if (side) {
    const mv::Vec3 s = side->transform.localPosition();
    mv::Tween::MoveLocal(side.get(), {s.x - arm, s.y, 0}, HS_Strecher::kArmSeconds).Ease(mv::Ease::OutExpo);
  }
  // Widths change at once, without a tween: sign +1 adds 120.6 to the wound and -1 takes it off
  // again. A picture that is not set is skipped.
  for (auto [img, by] : {std::pair{openwound_img.get(), HS_Strecher::kWoundStep},
                         std::pair{yellowheart_img.get(), HS_Strecher::kHeartStep}}) {
    if (!img) continue;
    mv::Transform& t = img->gameObject().transform;
    t.SetSize({t.size().x + sign * by, t.size().y});
  }
}

mv::Routine HS_StrecherCollision::StrecherAnimation() {
  for (int i = 1; i <= kSteps; ++i) {
    Step(+1);
    // The fifth step comes after four waits, about 2 s from the start, and the slot is enabled at
    // once, while the arms are still making their last move.
    if (i == kSteps) {
      _manager->EnableTool(kNextSlot);
      break;
    }
    co_await mv::Wait(kStepApart);
  }
}

mv::Routine HS_StrecherCollision::CloseStrecher() {
  for (int i = 1; i <= kSteps; ++i) {
    Step(-1);
    // No wait follows the last step, and unlike opening, closing brings in no slot.
    if (i < kSteps) co_await mv::Wait(kStepApart);
  }
}

}  // namespace medivane
