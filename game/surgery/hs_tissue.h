#pragma once
// The surgery's tissue (slot 3): it wipes the blood off the cut. It is never
// placed: while the player holds it, each time it comes into the blood (the
// collider "knife_blood") the blood on the skin fades by 0.05 and the stain
// on the tissue darkens by as much, so the player rubs it in and out of the
// blood; holding it still inside counts once. After twenty rubs the blood is
// gone (the rib piece under it shows), the tissue pops, the finish particles
// play on the blood and the tissue goes back and out of its slot; the pliers
// (slot 4) come in.
#include <string_view>

#include "engine/ui/image.h"
#include "game/surgery/hs_drag_tool.h"

namespace medivane {

class HS_Tissue : public HS_DragTool {
  MV_SCRIPT(HS_Tissue)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_Tissue>& m);

  // ---- scene data ----
  mv::Ref<mv::Image> blood_img;         // the blood on the skin along the cut
  mv::Ref<mv::Image> bloodytissue_img;  // the stain on the held tissue
  mv::Ref<mv::GameObject> hint;

  // ---- set by code ----
  mv::Color blood_color{};   // at start, then by rubbing (only alpha changes)
  mv::Color tissue_color{};
  bool wiped = false;
  mv::Ref<mv::GameObject> tissue_collider;  // by rubbing

  void Start() override;
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;

  // Return step.
  mv::Routine TissueBack();

  static constexpr const char* kTarget = "knife_blood";
  static int NextSlot(int /*gameplay*/) { return 4; }
  static constexpr float kWipeStep = 0.05f;

 protected:
  // It is never taken: it works on its own trigger events.
  std::string_view TargetName() const override { return {}; }
  void ShowToolHint() override { hint->SetActive(true); }
  void HideToolHint() override { hint->SetActive(false); }

 private:
  void Rub(mv::GameObject& blood);
};

}  // namespace medivane
