#pragma once
// The clip that follows the finger (the clip tool's moving tool). Each
// target tagged "ClipColliderTag" it touches while the tool is held gets a
// clip: the placed clip shows, the target's hint goes and its collider is
// switched off; the moving clip's own picture goes (it has left the finger)
// and comes back at the next pick-up. The eleventh clip brings in slot 5 at
// once, the cut points and the clips are put above the rib piece to stay,
// and the tool slides out of its slot.
#include "engine/core/behaviour.h"
#include "engine/physics/box_collider_2d.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class HS_Tools;

class HS_ClipCollision : public mv::Behaviour {
  MV_SCRIPT(HS_ClipCollision)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_ClipCollision>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> clipcoll;        // the clip targets' group
  mv::Ref<mv::GameObject> pliercoll;       // the pliers' cut points' group
  mv::Ref<mv::GameObject> skeletonParent;  // both groups go under it when the clipping is done

  // ---- set by code ----
  mv::Ref<mv::GameObject> tray_clip;  // at start: this object's parent, the clip tool
  int clip = 0;                       // clips placed
  mv::Ref<HS_Tools> _manager;
  mv::Ref<SoundController> _sc;

  void Start() override;
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;

  static constexpr const char* kTargetTag = "ClipColliderTag";
  static constexpr int kClips = 11;
  static constexpr int kNextSlot = 5;

 private:
  void Place(mv::GameObject& target);
};

}  // namespace medivane
