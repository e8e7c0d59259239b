/*
 * Handles what follows once the mask is on: the flow starts, runs for 3.5 s and stops together
 * with the mask sound, and then the shared return step is told which slot comes next.
 */
#include "game/tools/sp_oxygen.h"

#include <string>

#include "engine/core/log.h"
#include "game/common/constans.h"

namespace medivane {

void SP_Oxygen::Start() {
  SP_HoldTool::Start();
  if (!Flow()) mv::Log::Error("SP_Oxygen on '" + gameObject().name + "': its second child has no ParticleEffect (the oxygen flow)");
}

int SP_Oxygen::HintIndex() const { return HintFor(Constans::GP_NO); }

// Gives null when the second child or its effect is missing; callers then skip the flow, and the
// rest of the sequence still runs.
mv::ParticleEffect* SP_Oxygen::Flow() {
  mv::GameObject* flow = gameObject().child(1);
  return flow ? flow->GetComponent<mv::ParticleEffect>() : nullptr;
}

void SP_Oxygen::OnPutOn() {
  if (mv::ParticleEffect* flow = Flow()) flow->Play();
  StartCoroutine("OxygenBack");
}

mv::Routine SP_Oxygen::OxygenBack() {
  co_await mv::Wait(3.5);
  if (mv::ParticleEffect* flow = Flow()) flow->Stop();
  _sc->StopOxygenMaskSound();
  co_await ReturnStep({.finishOn = oxygen_collider, .waitAfter = 0.31, .nextSlot = NextSlot(Constans::GP_NO)});
}

}  // namespace medivane
