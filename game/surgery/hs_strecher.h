#pragma once
// The retractor (slot 5, the first tool of that slot): dragged onto the top
// of the opened chest (the collider "StrecherCollider"), where it is taken,
// it waits for presses on its handle. Each press moves its two arms 31 apart
// each way in 0.1 s and widens the open wound by 120.6 and the heart seen
// through it by 76.8; the fifth opening press brings slot 5 in again (now
// the membrane tool). The retractor stays in the chest through the middle of
// the surgery; once the membrane is back, the membrane tool re-arms the
// handle (tag "ClickToolTag", handle_hint on) and five more presses close it
// step by step, after which it drops 50 in 0.1 s, leaves to x 800 in 0.3 s
// and slot 11 (the skin-stitching needle) comes in.
//
// Scene layout: tool object > moving tool > body (one arm) > handle (the
// press target, an EventTrigger bound to OpenStrecher); the moving tool's
// second child is side (the other arm). A press during a running step finds
// the handle "Untagged" and is not counted.
#include <string_view>

#include "engine/ui/image.h"
#include "game/surgery/hs_drag_tool.h"

namespace medivane {

class HS_Strecher : public HS_DragTool {
  MV_SCRIPT(HS_Strecher)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_Strecher>& m);

  // ---- found at start ----
  mv::Ref<mv::GameObject> body;  // the moving tool's first child: one arm
  mv::Ref<mv::GameObject> side;  // the moving tool's second child: the other arm

  // ---- scene data (handle is replaced at start by body's first child) ----
  mv::Ref<mv::GameObject> handle;           // the press target
  mv::Ref<mv::Image> openwound_img;         // the open wound: widens while opening
  mv::Ref<mv::Image> yellowheart_img;       // the heart seen through it: widens too
  mv::Ref<mv::GameObject> strecher_hint;    // shown while the retractor is held
  mv::Ref<mv::GameObject> handle_hint;      // on the handle while presses are expected

  // ---- set by code ----
  int strecher_click = 0;        // presses since the last completed opening
  bool isStrecherOpen = false;   // after the fifth opening press: presses close

  void Start() override;

  // A press on the handle: one opening or closing step, unless one runs.
  void OpenStrecher();
  // Step sequences, one per press.
  mv::Routine StrecherAnimation();
  mv::Routine StrecherCloseAnimation();

  static constexpr const char* kTarget = "StrecherCollider";
  static constexpr int kSlot = 5;
  // Opened, the surgery goes on with slot 5 again (the membrane tool);
  // closed, with slot 11 (the skin-stitching needle).
  static int NextSlot(int /*gameplay*/) { return 5; }
  static constexpr int kSlotAfterClosing = 11;
  static constexpr int kSteps = 5;
  static constexpr mv::Vec3 kPlacedAt{-120, 86, 0};  // local to the target
  static constexpr float kArmStep = 31;
  static constexpr float kWoundStep = 120.6f;
  static constexpr float kHeartStep = 76.8f;
  static constexpr double kArmSeconds = 0.1;
  static constexpr double kStepSeconds = 0.2;
  static constexpr float kLeaveDrop = 50;
  static constexpr float kLeaveX = 800;

 protected:
  std::string_view TargetName() const override { return kTarget; }
  void OnDrop(mv::GameObject& target) override;
  void ShowToolHint() override;
  void HideToolHint() override;

 private:
  // Moves the arms `step` apart (negative: together) and widens the two pictures.
  void Spread(float step);
  static void Widen(mv::Image* img, float by);
};

}  // namespace medivane
