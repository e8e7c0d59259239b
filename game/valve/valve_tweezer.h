#pragma once
// The tweezers (slot 3, "bottomTweezer"): touching the lift point of the
// cut valve they pick the valve up (tag "Respawn": their picture now holds
// it, the valve is gone from the heart, its empty seat shows and the side
// tray slides in); carried onto the side tray they lie down in it and leave
// with it, and the new pipe comes in.
//
// While they hold the valve a new grab shows no hint and keeps the pulse
// off, but they still follow the finger; let go, they park at (113, 718) of
// their slot's space instead of going home. The side tray takes them only
// from the finger, not as they glide to the parking place. They have one
// picture and no swap.
#include <string>

#include "game/valve/valve_drag_tool.h"

namespace medivane {

class VALVE_Tweezer : public VALVE_DragTool {
  MV_SCRIPT(VALVE_Tweezer)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<VALVE_Tweezer>& m);

  // ---- scene data ----
  std::string tweezerLoc;              // the picture of the tweezers holding the valve
  mv::Ref<mv::GameObject> sideTray;    // its PositionTween brings it in (reversed: out);
                                       // its first child's image marks where to drop
  mv::Ref<mv::GameObject> emptyValve;  // the empty valve seat, hidden until the valve is lifted

  // ---- set by code ----
  mv::Ref<mv::GameObject> tweezer_Collider;  // the lift point that was touched

  void BeginDrag() override;
  void Drag() override;
  void EndDrag() override;
  void ChangeImages() override {}

  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;
  void OnTriggerStay2D(mv::BoxCollider2D& other) override;

  mv::Routine MoveOutTray();

  static constexpr const char* kLiftPointName = "tweezerCollider";
  static constexpr const char* kSideTrayName = "sideTray";
  static constexpr mv::Vec3 kParked{113, 718, 0};
  static constexpr mv::Vec3 kInTray{-56, 92, 0};
  static constexpr float kInTrayAngle = 234;

 protected:
  std::string_view OwnName() const override { return "bottomTweezer"; }
  std::string_view TargetObjectName() const override { return kLiftPointName; }
  void ShowHeldPicture() override {}
  void OnDrop(mv::GameObject& liftPoint) override;

 private:
  void IntoTray(mv::GameObject& tray);
  bool holding() const;
  // The finger carries them now (also while they hold the valve, when
  // BeginDrag is refused): only then does the side tray take them, not on
  // their way to the parking place.
  bool carried_ = false;
};

}  // namespace medivane
