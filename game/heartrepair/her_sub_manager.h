#pragma once
// The tool manager of the heart-repair popup (gameplay 4's middle). It keeps
// no tool list: each tool is an object of its own field, and each finished
// tool sends the manager a message by name, answered by a fixed hand-over.
//
//   Start             the pipe machine starts 1.5 s on and shows pipe1
//   NextPipe          (the last wall pipe) the weight machine and the laser
//   FatRemoved        the laser leaves to the right, the syringe comes
//   InjectionDone     the syringe leaves, the gel tube comes
//   GelDirtRemoved    the gel tube leaves, the spray can comes
//   SprayDirtRemoved  the spray can leaves, the shock paddles come
//   ElectricShockDone once per paddle; the second starts the shock, the
//                     heart beats, the paddles go back, and 1 s later
//   RemovedPipe       the paddles leave downwards; the pipes may be taken off
//   GamePlayEnd       once per pipe taken off; the fourth closes the popup
//                     (CloseHeartRepair of HS_PopupManager, by name)
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "game/surgery/hs_popup_manager.h"

namespace medivane {

class HER_SubManager : public mv::Behaviour {
  MV_SCRIPT(HER_SubManager)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HER_SubManager>& m);

  // ---- scene data ----
  bool isGameplayDone = false;  // the shock is over: the pipes may be taken off (set by code)
  mv::Ref<mv::Image> imgOfPipeMachine;
  std::string spritePipeMachine1, spritePipeMachine2;
  mv::Ref<mv::GameObject> pipe1;  // the first wall pipe, inactive until 1.5 s after start
  mv::Ref<mv::Image> imgOfWeightMachine;
  std::string spriteWeightMachine1, spriteWeightMachine2;
  mv::Ref<mv::Image> imgHeart;
  std::vector<std::string> hearts;  // heartbeat frames 0, 1, 2
  mv::Ref<mv::GameObject> laserTool, injectionTool, gelTubeTool, sprayTool;
  mv::Ref<mv::GameObject> electricShock;  // holds both shock paddles
  mv::Ref<mv::Image> imgOfElectricShock;  // the shock flash, disabled but during the shock
  std::vector<std::string> shockSprites;  // flash frames 0, 1, 2
  std::vector<mv::Ref<mv::GameObject>> electricTool;  // the two paddles
  mv::Ref<mv::GameObject> pipeRemoveHintParent;

  // ---- set by code ----
  mv::Ref<HS_PopupManager> _popupManager;  // at start
  float pumpDelay = 0.2f;
  int electricShockCount = 0;
  int pipeRemoveCount = 0;

  void Start() override;

  void NextPipe();
  void FatRemoved();
  void InjectionDone();
  void GelDirtRemoved();
  void SprayDirtRemoved();
  void ElectricShockDone();
  void RemovedPipe();
  void GamePlayEnd();

  mv::Routine PipeMachineE();
  mv::Routine WeightMachineE();
  mv::Routine ShockAnimE();
  mv::Routine HeartAnimE();

  // A finished tool leaves to this local x of its parent.
  static constexpr float kGoneX = 869;
  static constexpr double kHandOverSeconds = 0.5;

 private:
  // Sends the finished `tool` off to the right and shows `next`.
  void HandOver(mv::Ref<mv::GameObject>& tool, mv::Ref<mv::GameObject>& next);
};

}  // namespace medivane
