/*
 * Chains the popup's steps: each tool reports by message, and the handler slides that tool away
 * and activates the next. Machine and heart pictures are animated by endless coroutines running
 * beside the chain. The shock step waits for two reports, plays its animation, then shows the pipe
 * removal hints, after which GamePlayEnd counts calls until the popup closes.
 */
#include "game/heartrepair/her_sub_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace medivane {

// Messages and StartCoroutine find these by string, so a renamed method needs its entry and its
// callers changed together.
void HER_SubManager::RegisterMethods(mv::MethodTableBuilder<HER_SubManager>& m) {
  m.Add("NextPipe", &HER_SubManager::NextPipe);
  m.Add("FatRemoved", &HER_SubManager::FatRemoved);
  m.Add("InjectionDone", &HER_SubManager::InjectionDone);
  m.Add("GelDirtRemoved", &HER_SubManager::GelDirtRemoved);
  m.Add("SprayDirtRemoved", &HER_SubManager::SprayDirtRemoved);
  m.Add("ElectricShockDone", &HER_SubManager::ElectricShockDone);
  m.Add("RemovedPipe", &HER_SubManager::RemovedPipe);
  m.Add("GamePlayEnd", &HER_SubManager::GamePlayEnd);
  m.Add("PipeMachineE", &HER_SubManager::PipeMachineE);
  m.Add("WeightMachineE", &HER_SubManager::WeightMachineE);
  m.Add("ShockAnimE", &HER_SubManager::ShockAnimE);
  m.Add("HeartAnimE", &HER_SubManager::HeartAnimE);
}

void HER_SubManager::Start() {
  StartCoroutine("PipeMachineE");
  _popupManager = mv::FindObjectOfType<HS_PopupManager>();
}

mv::Routine HER_SubManager::PipeMachineE() {
  co_await mv::Wait(1.5);
  pipe1->SetActive(true);
  imgOfPipeMachine->sprite = spritePipeMachine1;
  // The loop has no exit, so one-time work such as showing pipe1 has to come before it.
  for (;;) {
    co_await mv::Wait(0.2);
    imgOfPipeMachine->sprite = spritePipeMachine2;
    co_await mv::Wait(0.2);
    imgOfPipeMachine->sprite = spritePipeMachine1;
  }
}

mv::Routine HER_SubManager::WeightMachineE() {
  imgOfWeightMachine->SetEnabled(true);
  // The laser is brought in here rather than through HandOver, so starting this routine is what
  // opens the laser step.
  laserTool->SetActive(true);
  imgOfWeightMachine->sprite = spriteWeightMachine1;
  for (;;) {
    co_await mv::Wait(0.2);
    imgOfWeightMachine->sprite = spriteWeightMachine2;
    co_await mv::Wait(0.2);
    imgOfWeightMachine->sprite = spriteWeightMachine1;
  }
}

void HER_SubManager::HandOver(mv::Ref<mv::GameObject>& tool, mv::Ref<mv::GameObject>& next) {
  // The slide is only started here, so the next tool becomes active while the old one is still
  // leaving. The target also sets local y and z to 0.
  mv::Tween::MoveLocal(tool.operator->(), {kGoneX, 0, 0}, kHandOverSeconds).Ease(mv::Ease::Linear);
  next->SetActive(true);
}

void HER_SubManager::NextPipe() {
  mv::Log::Info("PipeDone");
  StartCoroutine("WeightMachineE");
}

void HER_SubManager::FatRemoved() {
  mv::Log::Info("FatRemovedManager");
  HandOver(laserTool, injectionTool);
}

void HER_SubManager::InjectionDone() {
  mv::Log::Info("InjectionDoneManager");
  HandOver(injectionTool, gelTubeTool);
}

void HER_SubManager::GelDirtRemoved() {
  mv::Log::Info("GelDirtRemovedManager");
  HandOver(gelTubeTool, sprayTool);
}

void HER_SubManager::SprayDirtRemoved() {
  mv::Log::Info("SprayDirtRemovedManager");
  HandOver(sprayTool, electricShock);
}

void HER_SubManager::ElectricShockDone() {
  ++electricShockCount;
  // The first report only counts; the second starts the animation.
  if (electricShockCount > 1) {
    mv::Log::Info("ElectricShockDone");
    StartCoroutine("ShockAnimE");
  }
}

mv::Routine HER_SubManager::ShockAnimE() {
  co_await mv::Wait(0.1);
  imgOfElectricShock->SetEnabled(true);
  // Going back through the middle picture lets the cycle repeat without a jump from 2 to 0. Three
  // cycles of four frames make 12 waits of pumpDelay.
  static constexpr int kCycle[] = {0, 1, 2, 1};
  for (int cycle = 0; cycle < 3; ++cycle) {
    for (int frame : kCycle) {
      // A frame missing from the list keeps the previous picture but still takes its wait, so the
      // timing holds.
      if (static_cast<std::size_t>(frame) < shockSprites.size()) imgOfElectricShock->sprite = shockSprites[frame];
      co_await mv::Wait(pumpDelay);
    }
  }
  imgOfElectricShock->SetEnabled(false);
  // The heartbeat runs as its own coroutine, so this one carries on at once to send the paddles
  // back.
  StartCoroutine("HeartAnimE");
  // Goes no further than the first two entries, copes with a shorter list and skips empty
  // references.
  for (std::size_t i = 0; i < 2 && i < electricTool.size(); ++i)
    if (mv::GameObject* paddle = electricTool[i].get()) mv::SendMessage(*paddle, "MoveBack");
  co_await mv::Wait(1.0);
  RemovedPipe();
}

mv::Routine HER_SubManager::HeartAnimE() {
  co_await mv::Wait(0.1);
  static constexpr int kBeat[] = {0, 1, 2, 1};
  for (;;) {
    for (int frame : kBeat) {
      if (static_cast<std::size_t>(frame) < hearts.size()) imgHeart->sprite = hearts[frame];
      co_await mv::Wait(pumpDelay);
    }
  }
}

// Reached by a direct call at the end of ShockAnimE and also registered by name. It lowers the
// whole shock set to local y -486 and opens the removal stage.
void HER_SubManager::RemovedPipe() {
  mv::Log::Info("now remove Pipe");
  mv::Tween::MoveLocal(electricShock.operator->(), {0, -486, 0}, kHandOverSeconds).Ease(mv::Ease::Linear);
  isGameplayDone = true;
  pipeRemoveHintParent->SetActive(true);
}

void HER_SubManager::GamePlayEnd() {
  ++pipeRemoveCount;
  // Calls one to three only count; the fourth closes the popup.
  if (pipeRemoveCount > 3) {
    mv::Log::Info("GameplayEnd");
    // Started on the popup manager found in Start, so the closing routine belongs to that object
    // and not to this one.
    _popupManager->StartCoroutine("CloseHeartRepair");
  }
}

}  // namespace medivane
