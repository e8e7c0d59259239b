/*
 * Runs an injection that is dropped on a target and then worked by presses on its plunger. Each
 * accepted press is timed against the previous one, and the gap together with the press count
 * chooses between a warning with a restart, the finishing sequence and one more plunger step. The
 * plunger's tag is the shared lock: the drop opens it, and presses are ignored while it is
 * untagged.
 */
#include "game/tools/sp_injection.h"

#include "engine/core/time.h"

namespace medivane {

void SP_Injection::RegisterMethods(mv::MethodTableBuilder<SP_Injection>& m) {
  AddDragOperations(m);
  m.Add("InjectionClick", &SP_Injection::InjectionClick);
  m.Add("Reset", &SP_Injection::Reset);
  m.Add("InjectionBack", &SP_Injection::InjectionBack);
}

void SP_Injection::Start() {
  SP_DragTool::Start();
  _slowdown = mv::FindObjectOfType<SP_Slowdown>();
}

void SP_Injection::OnPickedUp() {
  if (hasPopup) return;
  _sc->PlayPopupDown();
  mv::Tween::MoveLocal(injection_popup.operator->(), {0, 0, 0}, 0.4).Ease(mv::Ease::OutBack);
  hasPopup = true;
}

void SP_Injection::OnDrop(mv::GameObject& target) {
  injection_collider = &target;
  TakeOnto(target);
  mv::Tween::MoveLocal(&gameObject(), {-87, 184, 0}, 0.3).Ease(mv::Ease::Linear);
  TiltLocal(204.f, 0.3, mv::Ease::Linear);  // the short way round
  // The 0.3 s delay equals the duration of the move, so the mark grows only once the injection has
  // arrived.
  if (mv::GameObject* mark = target.child(0))
    mv::Tween::Scale(mark, {1, 1, 1}, 0.1).Delay(0.3).Ease(mv::Ease::Linear);
  else
    mv::Log::Error("SP_Injection: the target '" + target.name + "' has no child to show");
  // The plunger takes presses now.
  moving_tool->tag = tags::kMoveTool;
  HideToolHint();
}

void SP_Injection::InjectionClick() {
  if (moving_tool->CompareTag(tags::kUntagged)) return;
  ++clicks;
  currentTime = static_cast<float>(mv::Time::time());
  const float gap = currentTime - previousTime;
  // With gaps of 0.5 s, presses 1 to 4 step the plunger and press 5 finishes. A fifth press after
  // 0.32 s is neither too fast nor calm, so it adds a step; clicks then passes 5, fast presses no
  // longer warn, and the next gap of 0.35 s or more finishes.
  if (gap <= kTooFast && clicks >= 1 && clicks <= kPresses) {
    _slowdown->ShowPopup();
    StartCoroutine("Reset");
  } else if (gap >= kCalm && clicks >= kPresses && !done) {
    moving_tool->tag = tags::kUntagged;
    done = true;
    StartCoroutine("InjectionBack");
  } else {
    // From the home values, four steps take the plunger's y from -157 to -77 and the medicine's
    // scale from 0.8 to 0.48.
    const mv::Vec3 p = piston->transform.localPosition();
    mv::Tween::MoveLocal(piston.operator->(), {0, p.y + kPistonStep, 0}, 0.2).Ease(mv::Ease::OutExpo);
    // The barrel is flat: its depth scale stays as it is.
    const mv::Vec3 s = medicine->transform.localScale();
    mv::Tween::Scale(medicine.operator->(), {1, s.y - kMedicineStep, s.z}, 0.2).Ease(mv::Ease::OutExpo);
    _sc->PlayInjectionInsertSound();
  }
  previousTime = currentTime;
}

mv::Routine SP_Injection::Reset() {
  // The plunger (the moving tool) refuses presses while it springs back.
  moving_tool->tag = tags::kUntagged;
  clicks = 0;
  mv::Tween::MoveLocal(piston.operator->(), kPistonHome, 0.2).Ease(mv::Ease::Linear);
  mv::Tween::Scale(medicine.operator->(), kMedicineFull, 0.2).Ease(mv::Ease::Linear);
  // Outlasts the 0.2 s tweens, so the next step is measured from the home position.
  co_await mv::Wait(0.3);
  moving_tool->tag = tags::kMoveTool;
}

mv::Routine SP_Injection::InjectionBack() {
  _manager->PlayFinishParticles(injection_collider.get());
  co_await mv::Wait(0.5);
  MoveBackIntoSlot(true);
  co_await mv::Wait(0.3);
  mv::Tween::MoveLocal(injection_popup.operator->(), kPopupAway, 0.4).Ease(mv::Ease::InBack);
  _sc->PlayPopupWooshSound();
  ChangeImages();
  // SP_Manager has no such step sequence; the call is logged as unanswered.
  mv::SendMessage(_manager->gameObject(), "ToolsBack");
}

}  // namespace medivane
