#pragma once
// The two sewing tools of the surgery, each an HS_Sew in its tray slot whose
// moving tool, the needle that follows the finger, carries HS_SewCollision:
// the vessel-sewing tool (slot 9, needle "moving_sew", four vessels of the
// heart put back) and the skin-stitching tool (slot 11, needle
// "moving_stitchsew", seven stitches in the skin).
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "game/surgery/hs_drag_tool.h"

namespace medivane {

class HS_Sew : public HS_DragTool {
  MV_SCRIPT(HS_Sew)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_Sew>& m);

  // ---- scene data ----
  std::vector<mv::Ref<mv::GameObject>> vein_hints;  // on the four vessels
  std::vector<mv::Ref<mv::GameObject>> cut_hints;   // on the seven skin points
  // Which hints the tool shows: 0 the vessels', 1 the skin's. A closing
  // popup and the first sewn vessel set it to 1.
  int turn = 0;

  static constexpr const char* kVesselNeedle = "moving_sew";
  static constexpr const char* kSkinNeedle = "moving_stitchsew";

  // "The" sewing tool of the scene, as the popup manager and the needles
  // look it up: the skin-stitching tool (the one whose needle is
  // "moving_stitchsew"), or the first there is.
  static HS_Sew* SkinTool() {
    HS_Sew* first = nullptr;
    for (HS_Sew* sew : mv::Engine::Get().FindObjectsOfType<HS_Sew>(true)) {
      if (!first) first = sew;
      const mv::GameObject* needle = sew->gameObject().child(0);
      if (needle && needle->name == kSkinNeedle) return sew;
    }
    return first;
  }

 protected:
  std::string_view TargetName() const override { return {}; }
};

}  // namespace medivane
