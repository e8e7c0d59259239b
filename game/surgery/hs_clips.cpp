/*
 * Runs the drag of a tool that stays put while its moving tool follows the pointer. BeginDrag sets
 * holding_, which HS_ClipCollision reads before it places a clip; EndDrag clears it and sends the
 * clip home, and ChangeImages hides the clip after a delay.
 */
#include "game/surgery/hs_clips.h"

#include "engine/input/camera.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace medivane {

namespace {
mv::Image* ImageOf(mv::GameObject* g) { return g ? g->GetComponent<mv::Image>() : nullptr; }
}  // namespace

void HS_Clips::RegisterMethods(mv::MethodTableBuilder<HS_Clips>& m) { AddDragOperations(m); }

void HS_Clips::ShowHints(bool on) {
  for (auto& hint : clip_hints) {
    if (!hint) continue;
    if (on) hint->SetActive(true);
    if (auto* img = hint->GetComponent<mv::Image>()) img->SetEnabled(on);
  }
}

void HS_Clips::ShowToolHint() { ShowHints(true); }
void HS_Clips::HideToolHint() { ShowHints(false); }

void HS_Clips::BeginDrag() {
  if (!usable()) return;
  // Picked up again before the clip was home: the late swap is called off.
  CancelInvoke("ChangeImages");
  holding_ = true;
  SetIdlePulse(false);
  if (mv::Image* clip = ImageOf(moving_tool.get())) clip->SetEnabled(true);
  ShowToolHint();
}

void HS_Clips::Drag() {
  if (!usable() || !moving_tool) return;
  mv::Vec3 screen = mv::Input::mousePosition();
  screen.z = kPointerDepth;
  moving_tool->transform.SetPosition(mv::Camera::main().ScreenToWorldPoint(screen));
}

void HS_Clips::EndDrag() {
  // Cleared before the usable() check: the last clip can untag the tool in the middle of a drag,
  // and holding() must still turn false at the release.
  holding_ = false;
  if (!usable()) return;
  SetIdlePulse(true);
  mv::Tween::MoveLocal(moving_tool.get(), returnPosition, protocol().missReturnSeconds).Ease(mv::Ease::OutExpo);
  Invoke("ChangeImages", protocol().changeImagesDelay);
  HideToolHint();
}

void HS_Clips::ChangeImages() {
  tray_img->SetEnabled(true);
  if (mv::Image* clip = ImageOf(moving_tool.get())) clip->SetEnabled(false);
}

}  // namespace medivane
