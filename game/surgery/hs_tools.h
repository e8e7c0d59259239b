#pragma once
// The tool manager of the open-heart surgery ("5_HeartTransplant", gameplays
// 2 to 5). It dresses the body for the patient, brings each tool in, gives
// used tools and targets a short scale bump, plays the finish particles,
// shows the well-done popup and, on its button, opens the next gameplay or
// the next patient.
//
// The slots. EnableTool(n) works on the first child of tools[n] at the
// moment of the call. A placed tool is a child of its target, so it is no
// longer a child of its slot; a tool that goes back becomes its slot's last
// child again. Slot 5 holds two tools, the retractor first and the membrane
// tool second, and tools[6] names the same slot object as tools[5]:
//
//   slot  tool                          slot  tool
//   0     injection                     7     vessel scissors
//   1     marker                        8     tongs (twice)
//   2     knife                         9     vessel-sewing needle
//   3     tissue                        10    clips
//   4     pliers                        11    skin-stitching needle
//   5     retractor, then membrane tool 12    antiseptic bottle
//   6     (slot 5 again)                13    bandage
//
// Unlike the preparation's manager it slides no used tool out: every
// surgery tool leaves its slot in its own return step.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/particle_effect.h"
#include "game/common/scene_names.h"
#include "game/common/tool_slots.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class HS_Tools : public ToolSlots {
  MV_SCRIPT(HS_Tools)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_Tools>& m);

  // ---- scene data ----
  std::vector<mv::Ref<mv::GameObject>> tools;      // 14 slots, as in the table above
  mv::Ref<mv::ParticleEffect> FinishParticles;     // on a target when a step is done
  mv::Ref<mv::ParticleEffect> ToolEnableParticle;  // on a tool when it is brought in
  mv::Ref<mv::GameObject> well_done;               // the well-done popup (PanelAnimation)
  mv::Ref<mv::GameObject> stars;                   // shown with the well-done popup
  mv::Ref<mv::GameObject> characterBody;           // the patient's body picture (an Image)
  mv::Ref<mv::GameObject> outsideColliders;        // moved up or down per patient
  mv::Ref<mv::GameObject> cutParent;               // moved up or down per patient
  std::string charBodyLoc;                         // + the patient number: the body picture
  mv::Ref<mv::GameObject> gift;                    // the reward popup; shown on a first completion

  // ---- set by code ----
  mv::Ref<SoundController> _sc;  // at start
  mv::Ref<mv::GameObject> tool;  // the tool EnableTool is bringing in

  // Music, slot 0 at once (no story), the body for the patient, the top banner.
  void Start() override;

  // Brings the first child of slot n to the front, tags it "MoveToolTag" and
  // calls Enable by name 0.5 s later.
  void EnableTool(int n) override;
  // Slides `tool` into the middle of its slot with particles and a sound,
  // its idle pulse on and its picture opaque white.
  void Enable();
  // Step sequence: the target grows by 0.15 (x, y) and 0.2 (z) and shrinks
  // back to the scale it had when Pop began.
  mv::Routine Pop(mv::Ref<mv::GameObject> target);
  // The finish particles at local (x, y, z) under `target`, with their sound.
  void PlayFinishParticles(mv::GameObject* target, float x, float y, float z);
  // The body picture and the two group offsets of the patient (CHAR_NO).
  void CharBody();
  // Called by name 2 s after the last bandage strip.
  void ShowWellDonePopup();
  // The well-done popup's button (passed in): acts on the first press only.
  void DoneClick(mv::GameObject* button);
  void UnlockGameplay();
  mv::Routine ChangeScene();

  // The body offsets by patient: outsideColliders' and cutParent's local y.
  struct BodyOffsets {
    float outsideY;
    float cutY;
  };
  static BodyOffsets OffsetsFor(int patient);

  static constexpr int kSlotCount = 14;
  static constexpr double kEnableDelay = 0.5;
  static constexpr double kSlideSeconds = 0.3;
  static constexpr const char* kNextScene = scene_names::kCharacterSelection;

 private:
  mv::GameObject* Slot(int n) const;
  bool done_ = false;
};

}  // namespace medivane
