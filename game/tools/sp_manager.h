#pragma once
// The tool manager of the preparation scenes (gameplays 2 to 5,
// "SurgeryPreperation_<patient>") and of the angina scenes (gameplay 1,
// "Angina_Char<patient>"). It owns the ordered tool slots of the tray and
// brings one tool in after the other, gives a used tool a short scale bump,
// plays the enable and finish particles, switches the hints on and off, and
// ends the scene: the well-done popup, or the way on to the surgery.
//
// The nurse story calls EnableTool(0); from then on each tool's return step
// names the next slot with a literal number, so the scene lays its slots and
// hints out in the game's fixed order:
//
//   slot  gameplay 1 ("Angina_Char")    gameplays 2-5 ("SurgeryPreperation_")   hint
//   0     oxygen mask                   oxygen mask                              0
//   1     stethoscope                   stethoscope                              1
//   2     thermometer                   blood-pressure cuff                      2
//   3     blood-pressure cuff           thermometer                              3
//   4     capsule                       blood-sugar meter, then ChangeScene      4
//   5     balloon rod                   (none)                                   5
//
// All timings are game time, so the pause overlay holds them.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/particle_effect.h"
#include "game/common/scene_names.h"
#include "game/common/tool_slots.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class SP_Manager : public ToolSlots {
  MV_SCRIPT(SP_Manager)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SP_Manager>& m);

  // ---- scene data ----
  std::vector<mv::Ref<mv::GameObject>> tools;   // the tool slots in play order
  std::vector<mv::Ref<mv::GameObject>> hints;   // each tool shows and hides its own index
  mv::Ref<mv::ParticleEffect> FinishParticles;     // on a target when a tool's work there is done
  mv::Ref<mv::ParticleEffect> ToolEnableParticle;  // on a tool when it is brought in
  mv::Ref<mv::GameObject> well_done;            // the well-done popup (PanelAnimation)
  mv::Ref<mv::GameObject> stars;                // shown with the well-done popup

  // ---- set by code ----
  mv::Ref<SoundController> _sc;                 // at start
  mv::Ref<mv::GameObject> tool;                 // the tool object EnableTool is bringing in

  // Music, the top banner and the "Started" event of the gameplay.
  void Start() override;

  // Brings the tool of slot n in and makes it usable; slides the previous
  // tool out (except for slot 0) and calls Enable by name 0.5 s later.
  void EnableTool(int n) override;
  // Slides `tool` into the middle of its slot with a particle burst and a sound.
  void Enable();
  // Step sequence: a short scale bump of `target` and back to the scale it had.
  mv::Routine Pop(mv::Ref<mv::GameObject> target);
  void ShowHint(int i);
  void DisbaleHint(int i);
  // The finish particles and sound on a target collider's object.
  void PlayFinishParticles(mv::GameObject* collider);
  // The well-done popup with its stars, the bottom medium rectangle and an
  // interstitial 1 s later.
  void ShowFinishPopUp();
  mv::Routine delayedInterstitial();
  // Step sequence: slides slots 0 to 4 in and enables tool 0.
  mv::Routine BringTools();
  // Leaves the preparation scene for the surgery: the music stops, 1 s later
  // the screen fades and 0.7 s after that "5_HeartTransplant" loads (not in
  // gameplay 1, whose angina scene ends through its balloon rod).
  void ChangeScene();
  mv::Routine ChangeScene_E();

  // ---- fixed values ----
  static constexpr const char* kSurgeryScene = scene_names::kHeartTransplant;
  static constexpr double kEnableDelay = 0.5;        // EnableTool -> Enable
  static constexpr float kSlideOutX = 500;           // where a used tool leaves to (local x)
  static constexpr double kSlideOutDelay = 0.26;
  static constexpr double kSlideSeconds = 0.3;
  static constexpr float kParticleDepth = -10;       // local z of a particle put on an object
  static constexpr float kPopGrowth = 0.2f;
  static constexpr double kPopStageSeconds = 0.15;
  static constexpr double kPopHoldSeconds = 0.13;
  static constexpr int kBroughtSlots = 5;            // BringTools moves exactly slots 0..4

 private:
  // Slot n, or null (logged) when the scene has no such slot.
  mv::GameObject* Slot(int n, const char* op) const;
  mv::GameObject* Hint(int i, const char* op) const;
};

}  // namespace medivane
