#pragma once
// A fat deposit on the heart (tagged "_HeartFat", with a trigger collider):
// while the laser ("LaserFatBurner") stays on it, it fades a step each
// physics step; once nearly gone (the 91st step) it is burned: it tells the
// laser "FatRemoved", its mark goes and a burst shows. What it faded stays
// when the laser leaves, so coming back goes on from there.
#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class HER_Fat : public mv::Behaviour {
  MV_SCRIPT(HER_Fat)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HER_Fat>&) {}

  // ---- scene data ----
  mv::Ref<mv::GameObject> hint;
  mv::Ref<mv::Image> imgOfFat;
  mv::Ref<mv::GameObject> particle;

  // ---- set by code ----
  float a = 1.0f;  // the deposit's remaining opacity
  bool isDone = false;
  mv::Ref<SoundController> _sc;

  void Start() override;
  void OnTriggerStay2D(mv::BoxCollider2D& other) override;
};

}  // namespace medivane
