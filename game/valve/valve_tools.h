#pragma once
// The tool manager of the valve popup (gameplay 3's middle): seven tool
// slots in play order, spray, clip, scissors, tweezers, new pipe, needle and
// dropper. Here the slot itself is the tool (tagged "Move" when it is
// brought in), except for the needle and the dropper, which lie inside
// their slots: the needle's idle pulse is its own, the dropper's is its
// holder's, the slot.
//
//   EnableTool(n)   slot n to the front, tagged "Move"; the slot before it slides out
//                   to the right (not for slot 0, nor for 5: the new pipe stays on the
//                   heart); Enable(n) runs
//   Enable(n)       0.5 s later the slot slides into the middle, pluses, its pulse, white
//   ChangeScene     the popup is done: the surgery's popup manager closes it
//
// The popup has one hint (entry 0: where the valve is) that the tools show
// and hide; the needle has its own five.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/particle_effect.h"

namespace medivane {

class HS_PopupManager;

class VALVE_Tools : public mv::Behaviour {
  MV_SCRIPT(VALVE_Tools)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<VALVE_Tools>& m);

  // ---- scene data ----
  std::vector<mv::Ref<mv::GameObject>> tools;     // the seven slots in play order
  std::vector<mv::Ref<mv::GameObject>> hints;     // the tools use entry 0
  mv::Ref<mv::ParticleEffect> FinishParticles;    // on the valve when a tool's work there is done
  mv::Ref<mv::ParticleEffect> ToolEnableParticle; // on a tool when it is brought in

  // ---- set by code ----
  mv::Ref<HS_PopupManager> _popupManager;  // found at start
  mv::Ref<mv::GameObject> tool;            // the slot being brought in

  void Start() override;

  void EnableTool(int n);
  mv::Routine Enable(int num);
  mv::Routine Pop(mv::GameObject* target);
  void ShowHint(int i);
  void DisbaleHint(int i);
  void PlayFinishParticles(mv::GameObject* collider);
  void ChangeScene();

  // The slot whose idle pulse is its first child's (the needle in its holder).
  static constexpr int kNeedleSlot = 5;
  static constexpr double kEnableDelay = 0.5;
  static constexpr double kSlideInSeconds = 0.3;
  // The used slot leaves to this local x, kSlideOutDelay after the next is called.
  static constexpr float kGoneX = 500;
  static constexpr double kSlideOutDelay = 0.26;
  static constexpr double kSlideOutSeconds = 0.3;

 private:
  void SetHint(int i, bool on, const char* op);
};

}  // namespace medivane
