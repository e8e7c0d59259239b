/*
 * Turns touches of the moving clip into placed clips. OnTriggerEnter2D filters them by the
 * target's tag and the state of the clip tool, and Place marks the target as done and counts it.
 * When the count reaches kClips, Place also retires the tool and hands over to the next slot.
 */
#include "game/surgery/hs_clip_collision.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/surgery/hs_clips.h"
#include "game/surgery/hs_drag_tool.h"
#include "game/surgery/hs_tools.h"
#include "game/tools/tool_tags.h"

namespace medivane {

namespace {
void ShowImage(mv::GameObject* g, bool on) {
  if (!g) return;
  if (auto* img = g->GetComponent<mv::Image>()) img->SetEnabled(on);
}
}  // namespace

void HS_ClipCollision::RegisterMethods(mv::MethodTableBuilder<HS_ClipCollision>&) {}

void HS_ClipCollision::Start() {
  tray_clip = gameObject().parent();
  _manager = mv::FindObjectOfType<HS_Tools>();
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
  if (!_manager) mv::Log::Error("HS_ClipCollision on '" + gameObject().name + "': the scene has no HS_Tools");
}

void HS_ClipCollision::OnTriggerEnter2D(mv::BoxCollider2D& other) {
  if (!other.gameObject().CompareTag(kTargetTag)) return;
  // Only the clip in the finger places clips: not the clip flying back into
  // the tool after a release, nor one of a tool that is done.
  if (tray_clip) {
    if (tray_clip->CompareTag(tags::kUntagged)) return;
    if (auto* tool = tray_clip->GetComponent<HS_Clips>(); tool && !tool->holding()) return;
  }
  Place(other.gameObject());
}

void HS_ClipCollision::Place(mv::GameObject& target) {
  mv::Log::Info("clip collision");
  ++clip;
  // Only the picture goes. The object and its collider stay on, so the same sweep can place more
  // clips.
  ShowImage(&gameObject(), false);
  // Child order matters: child 0 is the placed clip, child 1 the hint.
  ShowImage(target.child(0), true);
  ShowImage(target.child(1), false);
  // A target counts once, so the total stands for different targets.
  if (auto* coll = target.GetComponent<mv::BoxCollider2D>()) coll->SetEnabled(false);
  if (clip != kClips) return;

  tray_clip->tag = tags::kUntagged;
  // The tool is untagged by now, so HS_Clips::EndDrag will stop before its tween home; the clip is
  // put back here instead.
  transform().SetLocalPosition({0, 0, 0});
  _manager->EnableTool(kNextSlot);
  pliercoll->SetParent(skeletonParent.get(), true);
  clipcoll->SetParent(skeletonParent.get(), true);
  _manager->PlayFinishParticles(target.parent(), 0, -120, -10);
  _sc->PlayCollisionSound();
  mv::Tween::MoveLocal(tray_clip.get(), {HS_DragTool::kSlideOutX, 0, 0}, 0.25).Delay(0.26).Ease(mv::Ease::InBack);
}

}  // namespace medivane
