#pragma once
// An injury on the heart for the syringe (tagged "_InjectionInjury", with an
// image and a trigger collider). The syringe ("InjectionTool") entering it
// hides its mark and switches its collider off, so it is treated once; once
// the dose is in, the syringe tells it "EnableParticle" and a burst shows.
#include "engine/core/behaviour.h"
#include "engine/physics/box_collider_2d.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class HER_InjectionInjury : public mv::Behaviour {
  MV_SCRIPT(HER_InjectionInjury)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HER_InjectionInjury>& m) {
    m.Add("EnableParticle", &HER_InjectionInjury::EnableParticle);
  }

  // ---- scene data ----
  mv::Ref<mv::GameObject> hint;
  mv::Ref<mv::GameObject> particle;
  mv::Ref<mv::BoxCollider2D> _boxCollider2D;

  // ---- set by code ----
  mv::Ref<SoundController> _sc;

  void Start() override;
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;
  void EnableParticle();
};

}  // namespace medivane
