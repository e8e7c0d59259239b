/*
 * Steps through the tool slots in two stages, so that a tool is chosen first and slides in after a
 * pause. EnableTool checks the slot and stores its tool in a field, because Enable is invoked by
 * name and gets no argument. The counter moves on only in Enable, so until then it still points at
 * the slot being opened.
 */
#include "game/heartblock/hb_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/tools/tool_arrival.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void HB_Manager::RegisterMethods(mv::MethodTableBuilder<HB_Manager>& m) {
  m.Add("EnableTool", &HB_Manager::EnableTool);
  m.Add("Enable", &HB_Manager::Enable);
  m.Add("ToolBack", &HB_Manager::ToolBack);
}

void HB_Manager::Start() {
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
}

void HB_Manager::EnableTool() {
  // The negative test must come first, since a negative number cast to size_t would turn into a
  // huge index. With three slots, a call after the third tool finds tool_no at 3 and ends here
  // with a log entry.
  if (tool_no < 0 || static_cast<std::size_t>(tool_no) >= tools.size() || !tools[static_cast<std::size_t>(tool_no)]) {
    mv::Log::Error("HB_Manager.EnableTool: there is no tool slot " + std::to_string(tool_no) + " (the popup has " +
                   std::to_string(tools.size()) + ")");
    return;
  }
  mv::GameObject& slot = *tools[static_cast<std::size_t>(tool_no)];
  slot.SetAsLastSibling();
  mv::GameObject* next = slot.child(0);
  if (!next) {
    mv::Log::Error("HB_Manager.EnableTool: tool slot " + std::to_string(tool_no) + " holds no tool");
    return;
  }
  tool = next;
  next->tag = tags::kMoveTool;
  Invoke("Enable", kEnableDelay);
}

void HB_Manager::Enable() {
  BringToolIn(*tool, {0, 0, 0}, kSlideSeconds, *ToolEnableParticle);
  _sc->PlayToolBeginSound();
  ++tool_no;
}

void HB_Manager::ToolBack(mv::GameObject* finished) {
  if (!finished) {
    mv::Log::Error("HB_Manager.ToolBack: no tool was given");
    return;
  }
  // OutBack carries the tool a little past kGoneX before it settles there.
  mv::Tween::MoveLocal(finished, {kGoneX, 0, 0}, kToolBackSeconds).Delay(kToolBackDelay).Ease(mv::Ease::OutBack);
}

}  // namespace medivane
