#include "game/tools/sp_therm.h"

#include <string>

#include "engine/core/random.h"
#include "game/common/constans.h"

namespace medivane {

void SP_Therm::RegisterMethods(mv::MethodTableBuilder<SP_Therm>& m) {
  AddDragOperations(m);
  m.Add("ThermTextAnimationStart", &SP_Therm::ThermTextAnimationStart);
  m.Add("ThermTextAnimation", &SP_Therm::ThermTextAnimation);
  m.Add("BlinkReading", &SP_Therm::BlinkReading);
  m.Add("ThermBack", &SP_Therm::ThermBack);
}

int SP_Therm::HintIndex() const { return Constans::GP_NO == 1 ? 2 : 3; }
int SP_Therm::NextSlot() { return Constans::GP_NO == 1 ? 3 : 4; }

void SP_Therm::Snap(mv::GameObject&) {
  mv::Tween::MoveLocal(&gameObject(), {-70, -50, 0}, 0.2).Ease(mv::Ease::Linear);
  mv::Tween::RotateLocal(&gameObject(), 350.f, 0.2).Ease(mv::Ease::Linear);
}

void SP_Therm::Treat(mv::GameObject& target) {
  therm_collider = &target;
  Invoke("ThermTextAnimationStart", 0.2);
  _sc->PlayTempSound();
}

void SP_Therm::ThermTextAnimationStart() {
  randomNo = mv::Random::Range(kLowest, kHighest + 1);
  InvokeRepeating("ThermTextAnimation", kCountStep, kCountStep);
  _sc->PlayTempIncrease(true);
}

void SP_Therm::ThermTextAnimation() {
  ++upper_reading;
  ThermText->text = std::to_string(upper_reading);
  if (upper_reading == randomNo) {
    _sc->PlayTempIncrease(false);
    CancelInvoke("ThermTextAnimation");
    StartCoroutine("BlinkReading");
  }
}

mv::Routine SP_Therm::BlinkReading() {
  co_await mv::Wait(0.1);
  _sc->PlayTempAlert();
  co_await mv::Wait(kBlinkStep);
  for (int i = 0; i < kBlinks; ++i) {
    ThermText->SetEnabled(false);
    co_await mv::Wait(kBlinkStep);
    ThermText->SetEnabled(true);
    if (i + 1 < kBlinks) co_await mv::Wait(kBlinkStep);
  }
  StartCoroutine("ThermBack");
}

mv::Routine SP_Therm::ThermBack() {
  co_await ReturnStep({.waitBefore = 0.2, .finishOn = therm_collider, .rotateBack = true, .nextSlot = NextSlot()});
}

}  // namespace medivane
