/*
 * Plays the spray's use on the valve: three presses and releases, a return to the slot, then the
 * call for the next one. Treat stores the target that SprayBack later needs for the finish
 * particles, and Press sets each phase's picture, mist and sound.
 */
#include "game/valve/valve_spray.h"

#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"

namespace medivane {

void VALVE_Spray::RegisterMethods(mv::MethodTableBuilder<VALVE_Spray>& m) {
  AddDragOperations(m);
  m.Add("SprayAnimation", &VALVE_Spray::SprayAnimation);
  m.Add("SprayBack", &VALVE_Spray::SprayBack);
}

void VALVE_Spray::Treat(mv::GameObject& target) {
  spray_Collider = &target;
  StartCoroutine("SprayAnimation");
}

void VALVE_Spray::Press(bool pressed, bool sound) {
  moving_tool->GetComponent<mv::Image>()->sprite = movingSprayLoc + (pressed ? "2" : "1");
  // Mist starts on a press only; a release changes the picture and leaves a running effect alone.
  if (pressed)
    if (mv::GameObject* mist = moving_tool->child(0))
      if (auto* fx = mist->GetComponent<mv::ParticleEffect>()) fx->Play();
  if (sound) _sc->PlaySpray();
}

mv::Routine VALVE_Spray::SprayAnimation() {
  co_await mv::Wait(0.5);
  // Three puffs; the hiss is heard at the first press and the last two releases.
  Press(true, true);
  co_await mv::Wait(kPhaseSeconds);
  Press(false, false);
  co_await mv::Wait(kPhaseSeconds);
  Press(true, false);
  co_await mv::Wait(kPhaseSeconds);
  Press(false, true);
  co_await mv::Wait(kPhaseSeconds);
  Press(true, false);
  co_await mv::Wait(kPhaseSeconds);
  Press(false, true);
  co_await mv::Wait(kPhaseSeconds);
  // The puffs end 1.7 s after the animation starts (0.5 + 6 x 0.2), and this 0.2 s turn fits
  // inside the 1 s wait in SprayBack.
  TiltLocal(0, kSnapSeconds, mv::Ease::Linear);
  StartCoroutine("SprayBack");
}

mv::Routine VALVE_Spray::SprayBack() {
  co_await mv::Wait(1.0);
  _sc->particlesEffect();
  _manager->PlayFinishParticles(spray_Collider.get());
  MoveBackIntoSlot(false, 0.3, mv::Ease::OutExpo);
  co_await mv::Wait(0.31);
  ChangeImages();
  EnableNext(1);
}

}  // namespace medivane
