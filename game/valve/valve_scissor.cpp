/*
 * Cuts round the valve in two drops. Snap picks the side and stores the cut number in cut_, Treat
 * hands that number to ScissorAnimation, and the number decides whether the scissors return for
 * another cut or call in the next slot. Both endings share HomeAgain.
 */
#include "game/valve/valve_scissor.h"

#include "engine/tween/tween_component.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void VALVE_Scissor::RegisterMethods(mv::MethodTableBuilder<VALVE_Scissor>& m) {
  AddDragOperations(m);
  m.Add("ScissorAnimation", &VALVE_Scissor::ScissorAnimation);
  m.Add("MoveBackScissorTemp", &VALVE_Scissor::MoveBackScissorTemp);
  m.Add("MoveBackScissor", &VALVE_Scissor::MoveBackScissor);
}

void VALVE_Scissor::ChangeImages(int num) {
  if (num == 1) {
    gameObject().tag = tags::kMove;
    SwitchCollider(gameObject(), true);
  }
  // The call must name DragTool: a plain ChangeImages() would reach the override, which calls this
  // method with 2, without end.
  DragTool::ChangeImages();
}

void VALVE_Scissor::Snap(mv::GameObject&) {
  if (!isFirstTime) {
    isFirstTime = true;
    cut_ = 1;
    SnapTo(kFirstCut, kFirstCutAngle);
  } else {
    cut_ = 2;
    SnapTo(kSecondCut, kSecondCutAngle);
  }
}

void VALVE_Scissor::Treat(mv::GameObject& target) {
  StartCoroutine("ScissorAnimation", {mv::Arg(cut_)});
  scissor_Collider = &target;
  _sc->PlayCollisionSound();
}

void VALVE_Scissor::Snip(bool on) {
  for (std::size_t i = 0; i < 2; ++i)
    if (mv::GameObject* blade = moving_tool->child(i))
      if (auto* snip = blade->GetComponent<mv::RotationTween>()) snip->SetEnabled(on);
}

mv::Routine VALVE_Scissor::ScissorAnimation(int num) {
  co_await mv::Wait(0.5);
  Snip(true);
  // The sound is started at 0, 0.3, 0.6 and 0.9 s, and the blades stop at 1 s.
  for (double wait : {0.3, 0.3, 0.3, 0.1}) {
    _sc->PlayScissorCuttingSound();
    co_await mv::Wait(wait);
  }
  Snip(false);
  // The snipping sound loops on its own: it ends with the blades.
  _sc->StopScissorCuttingSound();
  TiltLocal(0, kSnapSeconds, mv::Ease::Linear);
  if (num == 1)
    StartCoroutine("MoveBackScissorTemp", {mv::Arg(1)});
  else
    StartCoroutine("MoveBackScissor");
}

mv::Routine VALVE_Scissor::HomeAgain() {
  co_await mv::Wait(0.5);
  _sc->particlesEffect();
  _manager->PlayFinishParticles(scissor_Collider.get());
  MoveBackIntoSlot(false, 0.3, mv::Ease::OutExpo);
  // Outlasts the 0.3 s move, so the callers swap pictures with the scissors already in the slot.
  co_await mv::Wait(0.31);
}

mv::Routine VALVE_Scissor::MoveBackScissorTemp(int num) {
  co_await HomeAgain();
  ChangeImages(num);
}

mv::Routine VALVE_Scissor::MoveBackScissor() {
  co_await HomeAgain();
  ChangeImages(2);
  EnableNext(3);
}

}  // namespace medivane
