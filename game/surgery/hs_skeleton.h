#pragma once
// The rib piece over the heart. Cut free by the pliers it may be dragged
// (it turns upright while held) onto the hand tray ("Handtray"), where it
// shrinks to three quarters and lies turned to 295 degrees; the tray leaves
// 0.7 s later, the cut marks go with it and slot 5 (the retractor) comes in
// 0.8 s after the drop; 5 s after the drop the piece is hidden. Near the end
// the tray brings it back and it is dragged onto "SkeletonCut" on the chest,
// where it settles in place, the tray leaves 0.5 s later, the cut marks show
// again and slot 10 (the clips) comes in 0.8 s after the drop. Dropped
// anywhere else it goes back where the drag began, at the angle it had.
//
// The piece carries a Body, a box collider and the pointer events that
// reach BeginDrag, Drag and EndDrag; it is dragged only while it is not
// "Untagged".
#include "engine/core/behaviour.h"
#include "engine/physics/box_collider_2d.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class HS_Handtray;
class HS_Tools;

class HS_Skeleton : public mv::Behaviour {
  MV_SCRIPT(HS_Skeleton)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_Skeleton>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> plier_colliders;  // the pliers' cut points with their marks

  // ---- set by code ----
  mv::Vec3 returnPosition{};   // where the last drag began (local)
  float returnRotation = 0;    // ... and the piece's angle then
  bool canMove = false;
  mv::Ref<HS_Handtray> _tray;  // at start; then the tray it was laid on
  mv::Ref<HS_Tools> _manager;
  mv::Ref<SoundController> _sc;

  void Start() override;

  void BeginDrag();
  void Drag();
  void EndDrag();
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;
  void OnTriggerStay2D(mv::BoxCollider2D& other) override;

  mv::Routine NextTool(int slot);
  // Called by name 5 s after the piece was laid on the tray.
  void HideSkeletonOnTray();

  static constexpr const char* kTrayName = "Handtray";
  static constexpr const char* kBackName = "SkeletonCut";
  // Laid on the tray: slot 5; put back on the chest: slot 10.
  static int NextSlot(int /*gameplay*/) { return 5; }
  static constexpr int kSlotAfterBack = 10;
  static constexpr mv::Vec3 kOnTray{-45, 164, 0};
  static constexpr float kOnTrayScale = 0.75f;
  static constexpr float kOnTrayAngle = 295;
  static constexpr mv::Vec3 kBackAt{-3, -5, 0};  // local to "SkeletonCut"
  static constexpr double kSettleSeconds = 0.6;
  static constexpr double kNextToolDelay = 0.8;

 private:
  bool usable() const;
  void OnTray(mv::GameObject& tray);
  void OnBack(mv::GameObject& place);
  // Turns (local z) to `degrees` the short way round.
  void TurnTo(float degrees, double seconds);
};

}  // namespace medivane
