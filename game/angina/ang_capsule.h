#pragma once
// The capsule of the angina gameplay (slot 4, hint 4): dragged from the tray
// to the patient's mouth (the collider "CapsuleCollider"), it is swallowed on
// contact. The waiting timer then comes in and its hand turns for ten
// seconds while the clock ticks, the timer leaves, the report card pops up
// for five seconds, and the balloon rod of slot 5 is brought in (which slides
// the emptied slot 4 itself out of the tray).
//
// The capsule has no second picture: its tray picture is what the player
// drags, so picking it up hides nothing and putting it back only shows the
// tray picture again.
#include <string_view>

#include "engine/core/behaviour.h"
#include "game/tools/sp_drag_tool.h"

namespace medivane {

class ANG_capsule : public SP_DragTool {
  MV_SCRIPT(ANG_capsule)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<ANG_capsule>& m);

  // ---- scene data ----
  // The waiting timer (a PositionTween brings it in); its first child, the
  // clock hand, has a RotationTween.
  mv::Ref<mv::GameObject> TimerObj;
  // The report card (a ScaleTween pops it in).
  mv::Ref<mv::GameObject> report;

  // ---- set by code ----
  mv::Ref<mv::GameObject> capsule_collider;  // the mouth, once the capsule was swallowed

  void ChangeImages() override;

  // Step sequences, started by name.
  mv::Routine TimerMoveIn();
  mv::Routine EnablePopup();

  static constexpr const char* kTarget = "CapsuleCollider";
  static constexpr int kSlot = 4;
  static constexpr int kNextSlot = 5;
  static int NextSlot(int /*gameplay*/) { return kNextSlot; }
  static int HintFor(int /*gameplay*/) { return kSlot; }
  static constexpr mv::Vec3 kSwallowAt{-2.6f, 1.6f, 0};  // local to the mouth
  static constexpr double kSwallowSeconds = 0.3;
  static constexpr double kWaitSeconds = 10.0;           // the hand turns this long
  static constexpr double kReportSeconds = 5.0;

 protected:
  std::string_view TargetName() const override { return kTarget; }
  int HintIndex() const override { return kSlot; }
  void ShowHeldPicture() override {}  // the tray picture is the held one
  void OnDrop(mv::GameObject& target) override;
};

}  // namespace medivane
