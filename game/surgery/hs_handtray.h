#pragma once
// The hand tray: a panel that slides in beside the patient and holds what
// is out of the body, the rib piece (skeleton) and the heart. Its tween
// plays forward to bring it in and in reverse to take it away. The tray
// object carries a box collider named "Handtray", the target of the
// skeleton and of the tongs; SkeletonBackCollider ("SkeletonCut", on the
// chest) takes the skeleton back.
//
// Who moves it, with which delay: the pliers done (in 0.5 s), the skeleton
// laid on it (away 0.7 s), the skeleton put back (away 0.5 s), the tongs
// gripping the heart (in 0.5 s), the heart laid on it (away 0.3 s), the
// fourth pipe of a transplant (in 0.2 s), the heart-repair popup closing (in
// 0.2 s), the heart put back (away 0.5 s), and BringTrayWithSkeleton (in 1 s).
#include "engine/core/behaviour.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class HS_Handtray : public mv::Behaviour {
  MV_SCRIPT(HS_Handtray)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_Handtray>& m);

  // ---- scene data ----
  mv::Ref<mv::PositionTween> tween;                // hidden -> shown
  mv::Ref<mv::Image> heart;                        // the heart's image (the heart in the chest)
  mv::Ref<mv::GameObject> skeleton;                // the rib piece as shown on the tray
  mv::Ref<mv::BoxCollider2D> SkeletonBackCollider; // takes the skeleton back onto the chest

  // ---- found at start ----
  mv::Ref<SoundController> _sc;

  void Start() override;

  mv::Routine BringTray(float delay);
  mv::Routine TrayBack(float delay);
  // The heart on the tray becomes the fresh heart (the fourth pipe).
  void ChangeHeart();
  // Called by name 1 s after the lungs are back: the skeleton becomes
  // draggable on the tray and the tray comes in 1 s later.
  void BringTrayWithSkeleton();

  static constexpr const char* kColliderName = "Handtray";
};

}  // namespace medivane
