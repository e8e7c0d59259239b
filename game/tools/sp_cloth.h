#pragma once
// The gown: dropped on the patient (the collider "ClothCollider") it takes
// the place of the patient's clothes: the gown in the tray goes away, the
// clothes picture is hidden, the patient in the gown (the collider's first
// child) shows with a pop, and 2 s later the manager is asked by name for
// "ShowWellDonePopup". It shows no hint. The tool orders of SP_Manager give
// it no slot.
#include <string_view>

#include "engine/ui/image.h"
#include "game/tools/sp_drag_tool.h"

namespace medivane {

class SP_Cloth : public SP_DragTool {
  MV_SCRIPT(SP_Cloth)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SP_Cloth>& m) { AddDragOperations(m); }

  mv::Ref<mv::Image> ch_img;  // scene data: the patient's clothes

  static constexpr double kWellDoneDelay = 2.0;

 protected:
  std::string_view TargetName() const override { return "ClothCollider"; }
  void OnDrop(mv::GameObject& target) override;
};

}  // namespace medivane
