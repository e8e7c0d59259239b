#pragma once
// The antiseptic bottle (slot 12), the first tool after the skin is
// stitched. Picked up, the bottle shows at the finger and its cap comes off
// to its side; tipped over the stitched cut (the collider
// "MedicineCollider" on the chest) it pours: the brown-orange stain comes
// up over the cut in 1.2 s, the bottle lifts, and 1.7 s after the stain
// began it fades away again over 3.5 s (on unscaled time, so a pause does
// not hold it). The bottle goes back with its cap on, slides out, and the
// bandage (slot 13) comes in with its seven targets.
//
// Its moving picture is the bottle (first child, whose own first child is
// the pouring particle effect) and the cap (a second child), shown and
// hidden by their images; the tray picture is the bottle lying in the tray.
// The cap rests at (15, 100) after a missed drop, at (16, 94) after the
// treatment.
#include <string_view>

#include "engine/ui/image.h"
#include "game/surgery/hs_drag_tool.h"

namespace medivane {

class HS_Medicine : public HS_DragTool {
  MV_SCRIPT(HS_Medicine)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_Medicine>& m);

  // ---- found at start ----
  mv::Ref<mv::GameObject> bottle;            // the tool's first child
  // ---- scene data ----
  mv::Ref<mv::GameObject> cap;               // the bottle's cap (an image)
  mv::Ref<mv::Image> medicine;               // the antiseptic stain on the skin
  mv::Ref<mv::GameObject> medicine_hint;     // shown while the bottle is held
  mv::Ref<mv::GameObject> bandage_collider;  // the group of the bandage targets, inactive until now
  // ---- set on the drop ----
  mv::Ref<mv::GameObject> medicine_coll;

  void Start() override;
  void ChangeImages() override;

  // Step sequences, started by name.
  mv::Routine BottleAnimation();
  // Started with the bottle as argument, which it does not need.
  mv::Routine BottleGoBack(mv::Ref<mv::GameObject> bottleObject);

  static constexpr const char* kTarget = "MedicineCollider";
  static int NextSlot(int /*gameplay*/) { return 13; }

 protected:
  std::string_view TargetName() const override { return kTarget; }
  void OnDrop(mv::GameObject& target) override;
  // The scale is not reset when the bottle is picked up.
  mv::Vec3 PickUpScale() const override { return gameObject().transform.localScale(); }
  void ShowHeldPicture() override;
  void ShowToolHint() override;
  void HideToolHint() override;
  void OnPickedUp() override;
  void OnLetGo() override;

 private:
  void ShowBottle(bool on);
};

}  // namespace medivane
