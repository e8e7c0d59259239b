#pragma once
// The two sewing tools of the surgery, each an HS_Sew in its tray slot whose
// moving tool, the needle that follows the finger, carries HS_SewCollision:
// the vessel-sewing tool (slot 9, needle "moving_sew", four vessels of the
// heart put back) and the skin-stitching tool (slot 11, needle
// "moving_stitchsew", seven stitches in the skin).
//
// The tool is a family B drag tool of its own kind: only the needle leaves
// the tray. Picking the tool up shows the needle at the finger and the hints
// of the turn (the vessels' while `turn` is 0, the skin's once it is 1); the
// tray picture (the thread spool) stays. Let go away from a target, the
// needle flies back into the spool in 0.25 s and hides 0.21 s after the
// release. The first stitch (HS_SewCollision) tags the tool "Untagged":
// from then on the needle is worked on the patient by itself.
//
// Hints are objects that lie inactive with their picture on: showing one
// activates it, hiding one deactivates it, and a sewn target switches its
// hint's picture off for good, so a hint shown again later stays dark there.
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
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

  // ---- pointer operations ----
  // Pulse off, the needle shown at the finger, the hints of the turn on.
  void BeginDrag() override;
  // The needle (not the tool) goes to the pointer.
  void Drag() override;
  // Pulse on, the needle back into the spool, hidden 0.21 s later, the
  // hints of the turn off.
  void EndDrag() override;

  // The hints BeginDrag shows for the current turn.
  const std::vector<mv::Ref<mv::GameObject>>& TurnHints() const { return turn == 0 ? vein_hints : cut_hints; }

  // The slot a needle's return brings in: the tongs (8) for the heart
  // massage after the vessels, the antiseptic bottle (12) after the skin.
  static int NextSlot(std::string_view needle) { return needle == kVesselNeedle ? 8 : 12; }

  // "The" sewing tool of the scene, as the popup manager and the needles
  // look it up: the skin-stitching tool (the one whose needle is
  // "moving_stitchsew"), or the first there is.
  static HS_Sew* SkinTool() {
    HS_Sew* first = nullptr;
    for (HS_Sew* sew : mv::Engine::Get().FindObjectsOfType<HS_Sew>(true)) {
      if (!first) first = sew;
      // The needle leaves the tool while it sews; once the tool has started
      // it knows its needle wherever it is.
      const mv::GameObject* needle = sew->moving_tool ? sew->moving_tool.get() : sew->gameObject().child(0);
      if (needle && needle->name == kSkinNeedle) return sew;
    }
    return first;
  }

 protected:
  // The tool itself is never taken: its needle takes the targets.
  std::string_view TargetName() const override { return {}; }

 private:
  void ShowHints(bool on);
  mv::TweenHandle needleBack_{};
};

}  // namespace medivane
