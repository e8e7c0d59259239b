/*
 * Carries a sewing needle from target to target and counts its stitches. A touch on a matching
 * target goes through Take, which locks the needle, hangs it on the target and starts
 * SewAnimation. That routine plays the stitch and then unlocks the needle, or on the last target
 * starts SewBack, which returns it to the tray and brings in the next slot. The needle's tag is
 * the lock shared by these steps: while it is "Untagged", Drag leaves the needle alone.
 */
#include "game/surgery/hs_sew_collision.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/camera.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/tools/drag_tool.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void HS_SewCollision::RegisterMethods(mv::MethodTableBuilder<HS_SewCollision>& m) {
  m.Add("Drag", &HS_SewCollision::Drag);
  m.Add("SewAnimation", &HS_SewCollision::SewAnimation);
  m.Add("SewBack", &HS_SewCollision::SewBack);
}

void HS_SewCollision::Start() {
  // The parent has to be read now: each stitch hangs the needle on its target, and SewBack needs
  // the tray tool to return to.
  tray_sew = gameObject().parent();
  _sew = HS_Sew::SkinTool();
  _manager = mv::FindObjectOfType<HS_Tools>();
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
  if (!_manager) mv::Log::Error("HS_SewCollision on '" + gameObject().name + "': the scene has no HS_Tools");
}

void HS_SewCollision::Drag() {
  // Without this check the pointer would pull against the tweens that settle the needle on its
  // target.
  if (gameObject().CompareTag(tags::kUntagged)) return;
  mv::Vec3 screen = mv::Input::mousePosition();
  screen.z = DragTool::kPointerDepth;
  transform().SetPosition(mv::Camera::main().ScreenToWorldPoint(screen));
}

void HS_SewCollision::OnTriggerEnter2D(mv::BoxCollider2D& other) {
  mv::GameObject& target = other.gameObject();
  if (target.CompareTag(kVeinTag) && IsVesselNeedle()) {
    ++sew;
    tray_sew->tag = tags::kUntagged;
    Take(target);
    // _sew is the tool SkinTool() found at start, which need not be the parent in tray_sew.
    _sew->turn = 1;
  } else if (target.CompareTag(kCutTag) && IsSkinNeedle()) {
    mv::Log::Info("Stitch cut collision");
    ++sew;
    target.SetAsLastSibling();
    tray_sew->tag = tags::kUntagged;
    Take(target);
  }
}

void HS_SewCollision::Take(mv::GameObject& target) {
  mv::GameObject& needle = gameObject();
  needle.tag = tags::kUntagged;
  // With its collider off, a sewn target is not counted a second time.
  if (auto* collider = target.GetComponent<mv::BoxCollider2D>()) collider->SetEnabled(false);
  // Parenting comes before the tween because kOnTarget is measured in the target's own space.
  needle.SetParent(&target, true);
  mv::Tween::MoveLocal(&needle, kOnTarget, 0.4).Ease(mv::Ease::OutExpo);
  StartCoroutine("SewAnimation", {mv::Arg(&target)});
  // The target's hint (its second child) goes dark.
  mv::GameObject* hint = target.child(1);
  mv::Image* picture = hint ? hint->GetComponent<mv::Image>() : nullptr;
  if (picture)
    picture->SetEnabled(false);
  else
    mv::Log::Error("HS_SewCollision: the target '" + target.name + "' has no hint picture as its second child");
}

// The waits add up to 0.51 s (0.2 + 0.11 + 0.2) before the needle is unlocked.
mv::Routine HS_SewCollision::SewAnimation(mv::Ref<mv::GameObject> target) {
  mv::GameObject* needle = &gameObject();
  co_await mv::Wait(0.2);
  mv::Tween::RotateLocal(needle, 12.f, 0.1).Ease(mv::Ease::InOutSine);
  _sc->PlayStitchesSound();
  // Slightly longer than the 0.1 s turn, so the dip is over before the turn back begins.
  co_await mv::Wait(0.11);
  mv::Tween::RotateLocal(needle, 0.f, 0.1).Ease(mv::Ease::InOutSine);
  if (mv::GameObject* stitch = target->child(0))
    stitch->SetActive(true);
  else
    mv::Log::Error("HS_SewCollision.SewAnimation: the target '" + target->name + "' has no stitch picture");
  co_await mv::Wait(0.2);
  // Nothing waits between here and the checks below, so on the last stitch the needle is locked
  // again before a drag can use it.
  needle->tag = tags::kMovingTools;
  if (IsVesselNeedle() && sew == kVessels) {
    needle->tag = tags::kUntagged;
    tray_sew->tag = tags::kUntagged;
    StartCoroutine("SewBack");
    // The sewn vessels go with the heart from now on.
    mv::GameObject* group = target->parent();
    // The needle is still a child of the target here, so it goes along with the group until
    // SewBack takes it out after 0.5 s.
    group->SetParent(&*heart, true);
    _manager->PlayFinishParticles(group, 0, -50, -10);
  }
  if (IsSkinNeedle() && sew == kSkinStitches) {
    needle->tag = tags::kUntagged;
    tray_sew->tag = tags::kUntagged;
    StartCoroutine("SewBack");
    _manager->PlayFinishParticles(target->parent(), 0, -200, -10);
  }
}

mv::Routine HS_SewCollision::SewBack() {
  co_await mv::Wait(0.5);
  mv::GameObject* needle = &gameObject();
  // Back under the tray tool first, so that the local position (0, 0, 0) below means the tool's
  // own origin.
  needle->SetParent(tray_sew.get(), true);
  mv::Tween::MoveLocal(needle, {0, 0, 0}, 0.25).Ease(mv::Ease::OutExpo);
  co_await mv::Wait(0.26);
  // The rest of this step still runs with the needle hidden (nothing of it
  // waits again).
  needle->SetActive(false);
  // The 0.3 s slide is not waited for: the next slot is enabled while the tool is still leaving.
  mv::Tween::MoveLocal(tray_sew.get(), {HS_DragTool::kSlideOutX, 0, 0}, 0.3).Ease(mv::Ease::InBack);
  if (IsVesselNeedle())
    _manager->EnableTool(8);  // the tongs, for the heart massage
  else
    _manager->EnableTool(12);  // the antiseptic bottle
}

}  // namespace medivane
