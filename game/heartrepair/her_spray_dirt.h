#pragma once
// A dirt spot on the heart wall (tagged "_SprayDirt"; the popup's two are
// named "spray1" and "spray2", which tells the spray can from which side to
// spray it). HintRemoved, as the can arrives: no second can, its hint goes.
// ImageFadeOut, after the can's third puff: the dirt fades over 1 s
// (unscaled time), then a burst of sparkles.
#include "engine/core/behaviour.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/image.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class HER_SprayDirt : public mv::Behaviour {
  MV_SCRIPT(HER_SprayDirt)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HER_SprayDirt>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> hint;      // marks the spot while the can is held
  mv::Ref<mv::GameObject> particle;  // the burst once clean (inactive)

  // ---- taken at start ----
  mv::Ref<mv::BoxCollider2D> _boxCollider2D;
  mv::Ref<mv::Image> imgOfThis;  // the dirt picture
  mv::Ref<SoundController> _sc;

  void Start() override;

  void HintRemoved();
  void ImageFadeOut();
  void EnableParticle();

  static constexpr const char* kTag = "_SprayDirt";
  static constexpr double kFadeSeconds = 1.0;
};

}  // namespace medivane
