/*
 * Runs the shot from the drop of the syringe to the call for the next tool. OnDrop snaps the
 * syringe on and opens it for presses; InjectionClick then looks at the time between presses and
 * either pushes the plunger, starts over through Reset or ends the job through InjectionBack. The
 * moving tool's tag is the gate they share: an untagged tool ignores presses, which keeps them out
 * while the plunger springs back and once the shot is done.
 */
#include "game/surgery/hs_injection.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/common/constans.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void HS_Injection::RegisterMethods(mv::MethodTableBuilder<HS_Injection>& m) {
  AddDragOperations(m);
  m.Add("InjectionClick", &HS_Injection::InjectionClick);
  m.Add("Reset", &HS_Injection::Reset);
  m.Add("InjectionBack", &HS_Injection::InjectionBack);
}

void HS_Injection::Start() {
  HS_DragTool::Start();
  _slowdown = mv::FindObjectOfType<SP_Slowdown>();
  if (!_slowdown) mv::Log::Error("HS_Injection: the scene has no SP_Slowdown; fast presses will not be warned of");
  _timer = mv::FindObjectOfType<GpTimer>();
  if (!_timer && Constans::GP_NO != 2)
    mv::Log::Error("HS_Injection: the scene has no GpTimer; the count-down of gameplay " +
                   std::to_string(Constans::GP_NO) + " will not come in");
}

void HS_Injection::ShowToolHint() { hint->SetActive(true); }
void HS_Injection::HideToolHint() { hint->SetActive(false); }
void HS_Injection::OnLetGo() { hint->SetActive(true); }

void HS_Injection::OnDrop(mv::GameObject& target) {
  mv::Log::Info("Injection Collision");
  TakeOnto(target);
  mv::Tween::MoveLocal(&gameObject(), kSnap, 0.1).Ease(mv::Ease::OutExpo);
  mv::Tween::Rotate(&gameObject(), kSnapAngle, 0.1).Ease(mv::Ease::OutExpo);
  HideToolHint();
  injection_collider = &target;
  // The syringe takes presses now.
  moving_tool->tag = tags::kMoveTool;
  _sc->PlayNeedleInLvl2();
}

void HS_Injection::InjectionClick() {
  if (moving_tool->CompareTag(tags::kUntagged)) return;
  // Counted before the tests, so clicks is the number of this press: a gap of 0.2 s on press 3
  // starts over, one of 0.5 s on press 5 finishes. A quick fifth press meets neither test and
  // pushes the plunger; as five or more will do, the next calm press still finishes.
  ++clicks;
  currentTime = static_cast<float>(mv::Time::time());
  const float dt = currentTime - previousTime;
  if (dt <= kTooSoon && clicks >= 1 && clicks <= kPresses - 1) {
    if (_slowdown) _slowdown->ShowPopup();
    StartCoroutine("Reset");
  } else if (dt > kTooSoon && clicks >= kPresses && !done) {
    moving_tool->tag = tags::kUntagged;
    done = true;
    StartCoroutine("InjectionBack");
  } else {
    const float y = piston->transform.localPosition().y;
    mv::Tween::MoveLocal(piston.operator->(), {0, y + kPistonStep, 0}, 1.0).Ease(mv::Ease::OutExpo);
    _sc->PlayInjectionInsertSound();
  }
  // Presses refused at the top do not get here, so the gap runs from the last press that counted.
  previousTime = currentTime;
}

mv::Routine HS_Injection::Reset() {
  // The syringe takes no press while the plunger springs back.
  moving_tool->tag = tags::kUntagged;
  clicks = 0;
  mv::Tween::MoveLocal(piston.operator->(), {0, kPistonHomeY, 0}, 0.2).Ease(mv::Ease::Linear);
  co_await mv::Wait(0.3);
  moving_tool->tag = tags::kMoveTool;
}

mv::Routine HS_Injection::InjectionBack() {
  Finish(injection_collider.get(), 0, 0);
  co_await mv::Wait(1.0);
  MoveBackIntoSlot(true, 0.25);
  Invoke("ChangeImages", 0.26);
  SlideOut(0.26, 0.25);
  EnableNext(1);
  if (Constans::GP_NO == 2) co_return;
  if (_timer)
    _timer->Invoke("BringBar", 1.0);
  else
    mv::Log::Error("HS_Injection.InjectionBack: there is no GpTimer to bring the count-down in");
}

}  // namespace medivane
