#pragma once
// The blood-sugar meter, the last tool of the preparation scenes (slot 4,
// hint 4). Picking it up brings a close-up of the patient's hand in from
// above (and letting it go anywhere but on the finger takes the hand away
// again); on the finger (the collider "sugarCollider" inside the close-up) a
// drop of blood grows and fades, the display counts from 90 up to a drawn
// value of 160 to 199, blinks, the meter goes back, the close-up leaves and
// the scene goes on to the surgery.
#include <string_view>

#include "engine/ui/image.h"
#include "game/common/tool_slots.h"
#include "game/tools/sp_reading_tool.h"

namespace medivane {

class SP_Sugar : public SP_ReadingTool {
  MV_SCRIPT(SP_Sugar)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SP_Sugar>& m);

  // ---- scene data ----
  // The close-up of the hand; waits off the canvas at local kPopupAway.
  mv::Ref<mv::GameObject> sugarPopup;
  mv::Ref<mv::Text> sugar_reading;  // the display, disabled until the drop
  // The drop of blood on the finger: an Image and a ScaleTween that the
  // meter switches on (the drop grows).
  mv::Ref<mv::GameObject> blood;

  // ---- set by code ----
  int initial_sugarlevel = 90;            // the number shown
  int random_reading = 0;                 // the value to reach, drawn when counting starts
  mv::Ref<mv::GameObject> sugar_collider; // the finger target

  mv::Routine HandPopup_comein();
  mv::Routine HandPopup_goback();
  mv::Routine ShowBlood();
  void SugarReadingStart();
  void SugarReading();
  mv::Routine BlinkReading();
  // The return step and the end of the preparation scene.
  mv::Routine moveback_movingsugar();

  static constexpr mv::Vec3 kPopupAway{0, 980, 0};
  static constexpr int kLowest = 160;
  static constexpr int kHighest = 199;
  static constexpr Reading kReading{kLowest, kHighest, "SugarReading", "BlinkReading",
                                    &SoundController::PlaySugerReding};
  // The last check: it ends the scene (the way on to the surgery).
  static int NextSlot(int /*gameplay*/) { return kEndsScene; }
  static int HintFor(int /*gameplay*/) { return 4; }

 protected:
  std::string_view TargetName() const override { return "sugarCollider"; }
  int HintIndex() const override;
  void OnDrop(mv::GameObject& target) override;
  void OnPickedUp() override { StartCoroutine("HandPopup_comein"); }
  void OnLetGo() override { StartCoroutine("HandPopup_goback"); }
};

}  // namespace medivane
