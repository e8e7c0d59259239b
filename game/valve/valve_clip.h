#pragma once
// The clip (slot 1, "bottomClip"), placed twice on the vessel round the
// valve. Each drop shows one of the two clip pictures on the valve; after
// the first the clip itself hides for 0.5 s and is usable again (the
// player's release sends it back to its slot), the second enables the
// scissors and the clip stays hidden where it was placed. It has no second
// picture: the tray picture is what the finger carries.
#include <vector>

#include "game/valve/valve_drag_tool.h"

namespace medivane {

class VALVE_Clip : public VALVE_DragTool {
  MV_SCRIPT(VALVE_Clip)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<VALVE_Clip>& m);

  // ---- scene data ----
  std::vector<mv::Ref<mv::GameObject>> attachedClips;  // the two clip pictures, hidden until placed

  // ---- set by code ----
  bool isFirstTime = false;               // the first clip has been placed
  mv::Ref<mv::GameObject> clip_Collider;  // the valve

  // Nothing to swap: the clip is one picture.
  void ChangeImages() override {}

  mv::Routine EnableClip();

  static constexpr double kHiddenSeconds = 0.5;

 protected:
  std::string_view OwnName() const override { return "bottomClip"; }
  void ShowHeldPicture() override {}
  void OnDrop(mv::GameObject& target) override;
};

}  // namespace medivane
