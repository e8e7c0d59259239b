#pragma once
// The bandage (slot 13), the last tool of the surgery. Its seven targets
// (tag "BandageColliderTag") lie across the stitched cut, switched on when
// the antiseptic is done. Each is a strip of bandage (its own image, filled
// from the left, empty at first) with its hint as first child. The roll is
// dragged out of the tray onto a strip, rolls along it while the strip
// fills, and goes back into the tray to be dragged out again; once it has
// been picked up the hints stay up, each until its strip is laid. Two
// seconds after the seventh strip the well-done popup opens, and in the
// timed gameplays (all but 2) the count-down bar goes away.
#include <string_view>
#include <vector>

#include "engine/ui/image.h"
#include "game/shell/gp_timer.h"
#include "game/surgery/hs_drag_tool.h"

namespace medivane {

class HS_Bandage : public HS_DragTool {
  MV_SCRIPT(HS_Bandage)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_Bandage>& m);

  // ---- scene data ----
  std::vector<mv::Ref<mv::GameObject>> bandage_hints;  // on the seven targets
  // ---- set by code ----
  int bandaged = 0;         // strips laid
  mv::Ref<GpTimer> _timer;  // at start (none in gameplay 2)

  void Start() override;
  void Drag() override;
  void ChangeImages() override;
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;
  void OnTriggerStay2D(mv::BoxCollider2D& other) override;

  // Step sequence started by name with the target, whose image is the strip.
  mv::Routine BandageAnimation(mv::Ref<mv::GameObject> strip);
  // Back into the tray, usable again.
  void BandageBack();

  static constexpr const char* kTargetTag = "BandageColliderTag";
  static constexpr int kStrips = 7;
  // The last tool: the well-done popup follows, no slot.
  static int NextSlot(int /*gameplay*/) { return kEndsScene; }

 protected:
  std::string_view TargetName() const override { return {}; }
  void OnDrop(mv::GameObject& target) override;
  // The hints come up with the first pick-up and stay up: letting go shows them too.
  void ShowToolHint() override { ShowHints(); }
  void HideToolHint() override { ShowHints(); }
  void OnPickedUp() override { pickedUp_ = true; }
  void OnLetGo() override { pickedUp_ = false; }

 private:
  void ShowHints();
  void TryLay(mv::BoxCollider2D& other);
  // Held since a pick-up in the tray: a roll sent back while the finger
  // stayed down must be picked up again before it follows or lays a strip.
  bool pickedUp_ = false;
};

}  // namespace medivane
