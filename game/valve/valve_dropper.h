#pragma once
// The dropper (slot 6, "dropper", standing in its holder, the slot): carried
// onto the valve it settles there; a press on the drop control then lets one
// drop fall onto the new valve, and the dropper goes home and the popup
// closes. The holder shows it in or out (two pictures) and carries the idle
// pulse.
//
//   held -> on the valve (isReady) -> pressed (isPressed): the drop falls, 0.8 s
//   -> upright -> DropprMoveBack: 0.5 s, home in 0.25 s -> ChangeScene
#include <string>

#include "engine/tween/tween.h"
#include "game/valve/valve_drag_tool.h"

namespace medivane {

class VALVE_Dropper : public VALVE_DragTool {
  MV_SCRIPT(VALVE_Dropper)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<VALVE_Dropper>& m);

  // ---- scene data ----
  std::string dropperTrayImgLoc1;  // the holder while the dropper is out
  std::string dropperTrayImgLoc2;  // the holder with the dropper in it

  // ---- set by code ----
  bool isReady = false;    // the dropper sits on the valve
  bool isPressed = false;  // the drop has been given

  void BeginDrag() override;
  void EndDrag() override;
  // The dropper is back in its holder: the holder's picture, its pulse, hint 0 off.
  void ChangeImages() override;

  // Bound to a press on the drop control, with the drop as argument.
  void PointerDown(mv::GameObject* image);

  mv::Routine HideDrop(mv::GameObject* image);
  mv::Routine DropprMoveBack();

  static constexpr mv::Vec3 kOnValve{151, 198, 0};
  static constexpr float kOnValveAngle = 286;

 protected:
  std::string_view OwnName() const override { return "dropper"; }
  void ShowHeldPicture() override;
  void OnDrop(mv::GameObject& target) override;

 private:
  void SetHolderPulse(bool on);
  mv::TweenHandle missReturn_{};
};

}  // namespace medivane
