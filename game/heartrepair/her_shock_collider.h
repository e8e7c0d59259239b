#pragma once
// The spot on the heart where one shock paddle goes; the paddle knows it by
// its object's name. DisableHint, from the paddle as it lands: the spot's
// hint goes, it takes no second paddle, and its sparkles burst.
#include "engine/core/behaviour.h"
#include "engine/physics/box_collider_2d.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class HER_ShockCollider : public mv::Behaviour {
  MV_SCRIPT(HER_ShockCollider)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HER_ShockCollider>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> hint;      // marks the spot while its paddle is held
  mv::Ref<mv::GameObject> particle;  // the burst as the paddle lands (inactive)

  // ---- taken at start ----
  mv::Ref<mv::BoxCollider2D> _boxCollider2D;
  mv::Ref<SoundController> _sc;

  void Start() override;

  void DisableHint();
  void EnableParticle();
};

}  // namespace medivane
