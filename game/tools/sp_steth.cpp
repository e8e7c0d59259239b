/*
 * Links the stethoscope to the ECG monitor. Once the check bar is gone, AfterBarBack brings the
 * monitor in and the tool's own sequence pauses there; StethBack, which leads on to the next slot,
 * has to be started from outside.
 */
#include "game/tools/sp_steth.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/common/constans.h"

namespace medivane {

void SP_Steth::Start() {
  SP_HoldTool::Start();
  _ecg = mv::FindObjectOfType<SP_ECG>();
  if (!_ecg) mv::Log::Error("SP_Steth on '" + gameObject().name + "': the scene has no SP_ECG");
}

int SP_Steth::HintIndex() const { return HintFor(Constans::GP_NO); }

mv::Routine SP_Steth::AfterBarBack() {
  co_await mv::Wait(0.5);
  _ecg->BringECG();
}

mv::Routine SP_Steth::StethBack() {
  co_await ReturnStep({.waitBefore = 0.6, .finishOn = steth_collider, .waitAfter = 0.3,
                       .nextSlot = NextSlot(Constans::GP_NO)});
}

}  // namespace medivane
