/*
 * Carries the cuff from its drop on the arm to the hand-over to the next tool. OnDrop readies the
 * bulb and the machine, and the machine later starts BPBack by name. BPBack then either enables
 * the next slot itself or leaves that to EnablePopup.
 */
#include "game/tools/sp_bp.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_component.h"
#include "game/common/constans.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void SP_BP::Start() {
  SP_DragTool::Start();
  _bpmachine = mv::FindObjectOfType<SP_BPMachine>();
  if (!_bpmachine) mv::Log::Error("SP_BP on '" + gameObject().name + "': the scene has no SP_BPMachine");
}

int SP_BP::HintIndex() const { return HintFor(Constans::GP_NO); }

bool SP_BP::SnapFor(int charNo, mv::Vec3& at) {
  switch (charNo) {
    case 1: at = {151, 80, 0}; return true;
    case 2: at = {142, 162, 0}; return true;
    case 3:
    case 4:
    case 5: at = {147, 54, 0}; return true;
    default: return false;
  }
}

void SP_BP::OnDrop(mv::GameObject& target) {
  TakeOnto(target);  // "Untagged", on the arm, own collider off
  // A collider set in the scene is kept; otherwise the one touched here gets the finish particles
  // in BPBack.
  if (!bp_collider) bp_collider = &target;
  mv::Vec3 at;
  if (SnapFor(Constans::CHAR_NO, at))
    mv::Tween::MoveLocal(&gameObject(), at, 0.2).Ease(mv::Ease::OutExpo);
  else
    mv::Log::Warning("SP_BP: no cuff place for patient " + std::to_string(Constans::CHAR_NO) +
                     "; the cuff stays where it touched");
  moving_tool->tag = tags::kClickTool;
  _bpmachine->BringMachine();
  PopOnManager();
  _manager->DisbaleHint(HintIndex());
}

mv::Routine SP_BP::BPBack() {
  // No nextSlot is given, so ReturnStep enables nothing and the branch below decides. The pictures
  // swap 0.8 s in, as the 0.3 s slide home ends.
  co_await ReturnStep({.waitBefore = 0.5, .finishOn = bp_collider, .waitAfter = 0.3});
  if (Constans::GP_NO == 1)
    StartCoroutine("EnablePopup");
  else
    EnableNext(NextSlot(Constans::GP_NO));
}

mv::Routine SP_BP::EnablePopup() {
  co_await mv::Wait(0.5);
  _sc->PlayPopupDown();
  mv::ScaleTween* tween = report->GetComponent<mv::ScaleTween>();
  if (!tween) mv::Log::Error("SP_BP.EnablePopup: the report '" + report->name + "' has no ScaleTween");
  // Without a tween the waits still run, so the next slot opens after 0.5 + 5 + 0.5 = 6 s either
  // way.
  if (tween) tween->SetEnabled(true);
  co_await mv::Wait(kReportSeconds);
  if (tween) tween->PlayReverse();
  co_await mv::Wait(0.5);
  EnableNext(NextSlot(Constans::GP_NO));
}

}  // namespace medivane
