/*
 * Brings the valve popup's tools in one slot at a time and serves them hints, finish particles and
 * the closing call. EnableTool makes slot n current and usable, sends the used one out, and leaves
 * the arrival to Enable, which finds the slot through the shared tool field after a delay. Start
 * sets the sequence going with slot 0 and looks up the manager that ChangeScene later needs.
 */
#include "game/valve/valve_tools.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/script/arg.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/surgery/hs_popup_manager.h"
#include "game/tools/tool_arrival.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void VALVE_Tools::RegisterMethods(mv::MethodTableBuilder<VALVE_Tools>& m) {
  m.Add("EnableTool", &VALVE_Tools::EnableTool);
  m.Add("Enable", &VALVE_Tools::Enable);
  m.Add("Pop", &VALVE_Tools::Pop);
  m.Add("ShowHint", &VALVE_Tools::ShowHint);
  m.Add("DisbaleHint", &VALVE_Tools::DisbaleHint);
  m.Add("PlayFinishParticles", &VALVE_Tools::PlayFinishParticles);
  m.Add("ChangeScene", &VALVE_Tools::ChangeScene);
}

void VALVE_Tools::Start() {
  // The popup has just been opened behind the fade: its first tool comes in.
  EnableTool(0);
  _popupManager = mv::FindObjectOfType<HS_PopupManager>();
  if (!_popupManager) mv::Log::Error("VALVE_Tools: the scene has no HS_PopupManager to close the popup");
}

void VALVE_Tools::EnableTool(int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= tools.size() || !tools[static_cast<std::size_t>(n)]) {
    mv::Log::Error("VALVE_Tools.EnableTool: there is no tool slot " + std::to_string(n) + " (the popup has " +
                   std::to_string(tools.size()) + ")");
    return;
  }
  mv::GameObject& slot = *tools[static_cast<std::size_t>(n)];
  slot.SetAsLastSibling();
  tool = &slot;
  slot.tag = tags::kMove;
  // The used tool leaves; the spray has none before it, and the new pipe
  // stays in the valve seat when the needle comes.
  if (n != 0 && n != kNeedleSlot) {
    if (mv::GameObject* used = tools[static_cast<std::size_t>(n - 1)].get()) {
      // For n = 2 this is slot 1, which leaves sideways at its own height.
      const float y = used->transform.localPosition().y;
      mv::Tween::MoveLocal(used, {kGoneX, y, 0}, kSlideOutSeconds).Ease(mv::Ease::InBack).Delay(kSlideOutDelay);
    }
  }
  StartCoroutine("Enable", {mv::Arg(n)});
}

mv::Routine VALVE_Tools::Enable(int num) {
  co_await mv::Wait(kEnableDelay);
  // Read after the delay, so tool must still be the slot that num names; a second EnableTool
  // within that time would change it.
  mv::GameObject& t = *tool;
  // The needle's slot is its holder, so the pulse is looked for on the first child; if there is
  // none, the slot itself stands in.
  mv::GameObject* pulsing = num == kNeedleSlot ? t.child(0) : &t;
  if (!pulsing || !pulsing->GetComponent<mv::ScaleTween>())
    mv::Log::Warning("VALVE_Tools.Enable: slot " + std::to_string(num) + " has no idle pulse to start");
  BringToolIn(t, {0, t.transform.localPosition().y, 0}, kSlideInSeconds, *ToolEnableParticle, pulsing ? *pulsing : t);
}

mv::Routine VALVE_Tools::Pop(mv::GameObject* target) {
  if (!target) {
    mv::Log::Error("VALVE_Tools.Pop: no object was given");
    co_return;
  }
  mv::Ref<mv::GameObject> popped = target;
  // The scale is saved before the tween alters it: from 1, 1, 1 the object grows to 1.15, 1.15,
  // 1.2 and is back after 0.3 s overall.
  const mv::Vec3 s = target->transform.localScale();
  mv::Tween::Scale(target, {s.x + 0.15f, s.y + 0.15f, s.z + 0.2f}, 0.15).Ease(mv::Ease::Linear);
  co_await mv::Wait(0.15);
  mv::Tween::Scale(popped.get(), s, 0.15).Ease(mv::Ease::Linear);
}

// The op argument is the caller's name, so the log tells which operation got the bad index.
void VALVE_Tools::SetHint(int i, bool on, const char* op) {
  if (i < 0 || static_cast<std::size_t>(i) >= hints.size()) {
    mv::Log::Error(std::string("VALVE_Tools.") + op + ": there is no hint " + std::to_string(i));
    return;
  }
  hints[static_cast<std::size_t>(i)]->SetActive(on);
}

void VALVE_Tools::ShowHint(int i) { SetHint(i, true, "ShowHint"); }
void VALVE_Tools::DisbaleHint(int i) { SetHint(i, false, "DisbaleHint"); }

void VALVE_Tools::PlayFinishParticles(mv::GameObject* collider) {
  if (!collider) {
    mv::Log::Error("VALVE_Tools.PlayFinishParticles: no target was given");
    return;
  }
  // The target's own place in its parent, taken as the place on the target.
  PlayEffectOn(*FinishParticles, *collider, collider->transform.localPosition());
}

// Start must have found the manager before this runs.
void VALVE_Tools::ChangeScene() { _popupManager->StartCoroutine("CloseHeartAorta"); }

}  // namespace medivane
