/*
 * Matches the syringe by object name, closes the spot on first contact, and later shows the burst
 * with its sound when the syringe's message arrives.
 */
#include "game/heartrepair/her_injection_injury.h"

#include "engine/core/engine.h"
#include "engine/ui/particle_effect.h"
#include "game/heartrepair/her_injection_tool_drag.h"

namespace medivane {

void HER_InjectionInjury::Start() {
  // The shared controller comes first; the scene search is the fallback when it is unset.
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
}

void HER_InjectionInjury::OnTriggerEnter2D(mv::BoxCollider2D& other) {
  if (other.gameObject().name != HER_InjectionToolDrag::kObjectName) return;
  hint->SetActive(false);
  _boxCollider2D->SetEnabled(false);
}

void HER_InjectionInjury::EnableParticle() {
  particle->SetActive(true);
  if (auto* fx = particle->GetComponent<mv::ParticleEffect>()) fx->Play();
  _sc->particlesEffect();
}

}  // namespace medivane
