#pragma once
// The base of the heart-block popup's tools (laser, vacuum, dropper): family
// B drag tools (see game/tools/drag_tool.h) bound to the popup's HB_Manager.
//
// Unlike the surgery's tools they know their targets, the clots of the
// artery close-up, by tag, each tool its own ("LaserColliderTag",
// "VaccumColliderTag", "DropperColliderTag"), so they take no target by
// name and handle the trigger events themselves. Each shows its own two hint
// objects while held, and its ChangeImages also starts the idle pulse again.
//
// A clot (scene data): an image, a box collider, a first child with its
// marker (hidden when the clot is done) and, for the vacuum's clots, a
// rotation tween (the wobble while sucked). Its close-up's HB_PopupInfo, on
// the clot's parent's parent, gives the counts.
#include <string_view>
#include <vector>

#include "engine/tween/tween_component.h"
#include "game/heartblock/hb_manager.h"
#include "game/tools/managed_drag_tool.h"

namespace medivane {

class HB_DragTool : public ManagedDragTool<HB_Manager> {
 public:
  // The popup's manager (the same object as _manager).
  mv::Ref<HB_Manager> _toolsManager;

  void Start() override {
    ManagedDragTool<HB_Manager>::Start();
    _toolsManager = _manager;
  }

  // The tray picture back, the moving tool hidden, the idle pulse on.
  void ChangeImages() override {
    DragTool::ChangeImages();
    SetIdlePulse(true);
  }

  // The clot tags.
  static constexpr const char* kLaserClotTag = "LaserColliderTag";
  static constexpr const char* kVacuumClotTag = "VaccumColliderTag";
  static constexpr const char* kDropperClotTag = "DropperColliderTag";

 protected:
  HB_DragTool() : ManagedDragTool<HB_Manager>(kFamilyB) {}
  HB_DragTool(const HB_DragTool&) = default;

  // The tool's own two hint objects.
  virtual std::vector<mv::Ref<mv::GameObject>>& OwnHints() = 0;
  void ShowToolHint() override { SetHints(true); }
  void HideToolHint() override { SetHints(false); }
  void SetHints(bool on) {
    for (auto& h : OwnHints())
      if (mv::GameObject* g = h.get()) g->SetActive(on);
  }

  // No target by name: the clots are told by tag in the trigger handlers.
  std::string_view TargetName() const override { return {}; }
  void OnTriggerEnter2D(mv::BoxCollider2D&) override {}
  void OnTriggerStay2D(mv::BoxCollider2D&) override {}

  // A clot's pieces.
  static void SwitchCollider(mv::GameObject& clot, bool on) {
    if (auto* c = clot.GetComponent<mv::BoxCollider2D>()) c->SetEnabled(on);
  }
  static void HideMarker(mv::GameObject& clot) {
    if (mv::GameObject* marker = clot.child(0)) marker->SetActive(false);
  }
  static void Wobble(mv::GameObject& clot, bool on) {
    if (auto* w = clot.GetComponent<mv::RotationTween>()) w->SetEnabled(on);
  }
};

}  // namespace medivane
