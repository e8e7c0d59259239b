#pragma once
// The clips (slot 10): the rib piece is back on the chest and eleven clips
// close its cuts, the targets tagged "ClipColliderTag". The tool stays in
// its slot; only its moving tool, one clip, follows the finger
// (HS_ClipCollision), and every target it touches gets a clip, so one sweep
// of the finger can place several. Held, the tool shows the hints of all
// eleven targets; let go, the clip flies back into the tool.
//
// Scene layout: tool object (the tray picture, which stays shown) > moving
// tool (the clip: active, its image on only while held; a Body and a box
// collider; HS_ClipCollision).
#include <string_view>
#include <vector>

#include "game/surgery/hs_drag_tool.h"

namespace medivane {

class HS_Clips : public HS_DragTool {
  MV_SCRIPT(HS_Clips)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_Clips>& m);

  // ---- scene data ----
  std::vector<mv::Ref<mv::GameObject>> clip_hints;  // one per clip target

  void BeginDrag() override;
  void Drag() override;
  void EndDrag() override;
  void ChangeImages() override;

  // True from an accepted BeginDrag until the release.
  bool holding() const { return holding_; }

  static constexpr const char* kTargetTag = "ClipColliderTag";
  static constexpr int kSlot = 10;
  // The eleventh clip brings in slot 5 (the membrane tool, to put the membrane back).
  static int NextSlot(int /*gameplay*/) { return 5; }

 protected:
  std::string_view TargetName() const override { return {}; }
  void ShowToolHint() override;
  void HideToolHint() override;

 private:
  void ShowHints(bool on);
  bool holding_ = false;
};

}  // namespace medivane
