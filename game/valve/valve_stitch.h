#pragma once
// The needle (slot 5, "needle", lying in its holder, the slot): five
// stitches round the new pipe, one on each of the spots "stitch1" to
// "stitch5". While held, the five spots' hints show. Each spot takes the
// needle once: its mark goes, the needle wiggles, the stitch shows, and the
// needle stays at that spot, usable again, to be carried to the next; after
// the fifth it goes back into its holder and the dropper comes in.
//
// Between stitches the needle is a child of the spot it last sewed, so a
// missed drop sends it to returnPosition in that spot's space.
#include <string_view>
#include <vector>

#include "game/valve/valve_drag_tool.h"

namespace medivane {

class VALVE_Stitch : public VALVE_DragTool {
  MV_SCRIPT(VALVE_Stitch)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<VALVE_Stitch>& m);

  // ---- scene data ----
  std::vector<mv::Ref<mv::GameObject>> stitchHints;  // the five spots' hints

  // ---- set by code ----
  int sewCount = 0;  // stitches made

  // No pictures to swap back.
  void ChangeImages() override {}

  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;
  void OnTriggerStay2D(mv::BoxCollider2D& other) override;

  mv::Routine SewAnimation(mv::GameObject* coll);
  mv::Routine NeedleMoveBack();

  static constexpr int kStitches = 5;
  static constexpr mv::Vec3 kOnSpot{59, 31, 0};
  // A spot's name: "stitch1" to "stitch5".
  static bool IsSpot(std::string_view name);

 protected:
  std::string_view OwnName() const override { return "needle"; }
  // The spots are told apart by IsSpot; there is no single target name.
  std::string_view TargetName() const override { return {}; }
  int HintIndex() const override { return -1; }
  void ShowHeldPicture() override { tray_img->SetEnabled(true); }
  void ShowToolHint() override { SetStitchHints(true); }
  void HideToolHint() override { SetStitchHints(false); }

 private:
  void TrySew(mv::BoxCollider2D& other);
  void SetStitchHints(bool on);
};

}  // namespace medivane
