#pragma once
// The tool manager of the heart-block popup (gameplay 2's middle): three
// tool slots, the laser, the vacuum and the dropper in the order the popup
// gives them (the dropper always last: its end closes the close-up). It
// brings the next tool in from its own counter, so the tools name no slot:
// each one ends with ToolBack of itself and EnableTool by name, and the
// dropper with PopupBack of the artery chooser instead.
//
//   EnableTool   slot tool_no to the front, its tool "MoveToolTag", Enable 0.5 s later
//   Enable       the tool slides into the middle of its slot (0.4 s), pluses, a sound,
//                its idle pulse and opaque picture; tool_no goes on by one
//   ToolBack     a finished tool leaves the tray to the right after 0.3 s
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/particle_effect.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class HB_Manager : public mv::Behaviour {
  MV_SCRIPT(HB_Manager)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HB_Manager>& m);

  // ---- scene data ----
  std::vector<mv::Ref<mv::GameObject>> tools;      // the three slots in play order
  int tool_no = 0;                                 // the slot EnableTool brings in next
  mv::Ref<mv::ParticleEffect> ToolEnableParticle;  // on a tool when it is brought in
  mv::Ref<mv::ParticleEffect> FinishParticles;     // kept for the scene; the tools play their own sound
  mv::Ref<mv::GameObject> well_done;               // kept for the scene

  // ---- set by code ----
  mv::Ref<SoundController> _sc;  // at start
  mv::Ref<mv::GameObject> tool;  // the tool being brought in

  void Start() override;

  void EnableTool();
  void Enable();
  void ToolBack(mv::GameObject* finished);

  static constexpr double kEnableDelay = 0.5;
  static constexpr double kSlideSeconds = 0.4;
  // A finished tool goes to this local x of its slot, after kToolBackDelay.
  static constexpr float kGoneX = 600;
  static constexpr double kToolBackDelay = 0.3;
  static constexpr double kToolBackSeconds = 0.5;
};

}  // namespace medivane
