/*
 * Closes a paddle's spot in one call: DisableHint hides the mark, switches off the collider
 * fetched in Start and goes straight on to EnableParticle, which is also registered by name.
 */
#include "game/heartrepair/her_shock_collider.h"

#include "engine/core/engine.h"
#include "engine/ui/particle_effect.h"

namespace medivane {

void HER_ShockCollider::RegisterMethods(mv::MethodTableBuilder<HER_ShockCollider>& m) {
  m.Add("DisableHint", &HER_ShockCollider::DisableHint);
  m.Add("EnableParticle", &HER_ShockCollider::EnableParticle);
}

void HER_ShockCollider::Start() {
  _boxCollider2D = gameObject().GetComponent<mv::BoxCollider2D>();
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
}

void HER_ShockCollider::DisableHint() {
  hint->SetActive(false);
  _boxCollider2D->SetEnabled(false);
  EnableParticle();
}

void HER_ShockCollider::EnableParticle() {
  mv::GameObject& burst = *particle;
  burst.SetActive(true);
  // The effect component is optional: without it the object is still shown and the sound still
  // plays.
  if (auto* fx = burst.GetComponent<mv::ParticleEffect>()) fx->Play();
  _sc->particlesEffect();
}

}  // namespace medivane
