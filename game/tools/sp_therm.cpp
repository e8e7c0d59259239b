/*
 * Takes the patient's temperature once the tool is dropped on its target: the tool slides into
 * place, a number climbs to a drawn value, the display blinks and the tool returns. The stages
 * call each other by the names registered here, some of them through kReading, so the strings must
 * match.
 */
#include "game/tools/sp_therm.h"

#include <string>

#include "game/common/constans.h"

namespace medivane {

void SP_Therm::RegisterMethods(mv::MethodTableBuilder<SP_Therm>& m) {
  AddDragOperations(m);
  m.Add("ThermTextAnimationStart", &SP_Therm::ThermTextAnimationStart);
  m.Add("ThermTextAnimation", &SP_Therm::ThermTextAnimation);
  m.Add("BlinkReading", &SP_Therm::BlinkReading);
  m.Add("ThermBack", &SP_Therm::ThermBack);
}

int SP_Therm::HintIndex() const { return HintFor(Constans::GP_NO); }

void SP_Therm::Snap(mv::GameObject&) {
  mv::Tween::MoveLocal(&gameObject(), {-70, -50, 0}, 0.2).Ease(mv::Ease::Linear);
  // A tilt of 10 degrees, the short way round.
  TiltLocal(350.f, 0.2, mv::Ease::Linear);
}

void SP_Therm::Treat(mv::GameObject& target) {
  therm_collider = &target;
  // The 0.2 s delay equals the slide in Snap, so the count starts once the tool rests.
  Invoke("ThermTextAnimationStart", 0.2);
  _sc->PlayTempSound();
}

void SP_Therm::ThermTextAnimationStart() { StartReading(kReading, randomNo); }

void SP_Therm::ThermTextAnimation() { StepReading(kReading, upper_reading, randomNo, *ThermText); }

mv::Routine SP_Therm::BlinkReading() {
  co_await mv::Wait(0.1);
  _sc->PlayTempAlert();
  co_await mv::Wait(0.2);
  co_await Blink(ThermText, 4, 0.2);
  StartCoroutine("ThermBack");
}

mv::Routine SP_Therm::ThermBack() {
  co_await ReturnStep({.waitBefore = 0.2, .finishOn = therm_collider, .rotateBack = true,
                       .nextSlot = NextSlot(Constans::GP_NO)});
}

}  // namespace medivane
