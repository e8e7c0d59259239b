/*
 * Mends one wound in two steps: the paste fades out together with the wound picture, and a delayed
 * call by name then sets off the burst.
 */
#include "game/heartrepair/her_tube_injury.h"

#include "engine/core/engine.h"
#include "engine/ui/particle_effect.h"

namespace medivane {

void HER_TubeInjury::RegisterMethods(mv::MethodTableBuilder<HER_TubeInjury>& m) {
  m.Add("EnablePaste", &HER_TubeInjury::EnablePaste);
  m.Add("EnableParticle", &HER_TubeInjury::EnableParticle);
}

void HER_TubeInjury::Start() {
  _boxCollider2D = gameObject().GetComponent<mv::BoxCollider2D>();
  imgOfThis = gameObject().GetComponent<mv::Image>();
  // The scene is searched only when no shared controller is set yet.
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
}

void HER_TubeInjury::EnablePaste() {
  _sc->PlayPyodineSound();
  hint->SetActive(false);
  // Switched on before the fade starts, since the paste's object is inactive until now.
  imgOfPaste->gameObject().SetActive(true);
  imgOfThis->CrossFadeAlpha(0, kFadeSeconds, true);
  imgOfPaste->CrossFadeAlpha(0, kFadeSeconds, true);
  Invoke("EnableParticle", kFadeSeconds);
}

void HER_TubeInjury::EnableParticle() {
  mv::GameObject& burst = *particle;
  burst.SetActive(true);
  if (auto* fx = burst.GetComponent<mv::ParticleEffect>()) fx->Play();
  _sc->particlesEffect();
}

}  // namespace medivane
