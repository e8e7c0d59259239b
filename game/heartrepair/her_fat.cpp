/*
 * Fades the deposit a little on each trigger-stay call from the laser, then reports it burned
 * once; isDone shuts out the calls that keep coming while the laser is still there.
 */
#include "game/heartrepair/her_fat.h"

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/particle_effect.h"
#include "game/heartrepair/her_laser.h"

namespace medivane {

void HER_Fat::Start() {
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
}

void HER_Fat::OnTriggerStay2D(mv::BoxCollider2D& other) {
  mv::GameObject& laser = other.gameObject();
  if (laser.name != HER_Laser::kObjectName || isDone) return;
  // The fade is asked for before the step down, so the first call still aims at full opacity.
  // After 50 calls a is about 0.5.
  imgOfFat->CrossFadeAlpha(a, 0.2, true);
  a -= 0.01f;
  if (a < 0.1f) {
    isDone = true;
    mv::SendMessage(laser, "FatRemoved");
    hint->SetActive(false);
    particle->SetActive(true);
    if (auto* fx = particle->GetComponent<mv::ParticleEffect>()) fx->Play();
    _sc->particlesEffect();
  }
}

}  // namespace medivane
