/*
 * Handles two messages from the spray can, in order: HintRemoved closes the spot on arrival, and
 * ImageFadeOut starts the fade and schedules EnableParticle for its end.
 */
#include "game/heartrepair/her_spray_dirt.h"

#include "engine/core/engine.h"
#include "engine/ui/particle_effect.h"

namespace medivane {

void HER_SprayDirt::RegisterMethods(mv::MethodTableBuilder<HER_SprayDirt>& m) {
  m.Add("HintRemoved", &HER_SprayDirt::HintRemoved);
  m.Add("ImageFadeOut", &HER_SprayDirt::ImageFadeOut);
  m.Add("EnableParticle", &HER_SprayDirt::EnableParticle);
}

void HER_SprayDirt::Start() {
  _boxCollider2D = gameObject().GetComponent<mv::BoxCollider2D>();
  imgOfThis = gameObject().GetComponent<mv::Image>();
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
}

void HER_SprayDirt::HintRemoved() {
  // The can switches this collider off on contact too; repeating it here does no harm and keeps
  // the message complete in itself.
  _boxCollider2D->SetEnabled(false);
  hint->SetActive(false);
}

void HER_SprayDirt::ImageFadeOut() {
  imgOfThis->CrossFadeAlpha(0, kFadeSeconds, true);
  // The delay is the fade's own length, so the burst is timed for the moment the dirt is gone.
  Invoke("EnableParticle", kFadeSeconds);
}

void HER_SprayDirt::EnableParticle() {
  mv::GameObject& burst = *particle;
  burst.SetActive(true);
  if (auto* fx = burst.GetComponent<mv::ParticleEffect>()) fx->Play();
  _sc->particlesEffect();
}

}  // namespace medivane
