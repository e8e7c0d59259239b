/*
 * Plays the blood-sugar check as a chain in which each stage starts the next by name: the drop on
 * the finger, the blood, the counting display, the blink, and the return that ends the scene. The
 * names registered here must therefore match the strings used in those calls and in kReading.
 */
#include "game/tools/sp_sugar.h"

#include <string>

#include "game/common/constans.h"
#include "engine/tween/tween_component.h"

namespace medivane {

void SP_Sugar::RegisterMethods(mv::MethodTableBuilder<SP_Sugar>& m) {
  AddDragOperations(m);
  m.Add("HandPopup_comein", &SP_Sugar::HandPopup_comein);
  m.Add("HandPopup_goback", &SP_Sugar::HandPopup_goback);
  m.Add("ShowBlood", &SP_Sugar::ShowBlood);
  m.Add("SugarReadingStart", &SP_Sugar::SugarReadingStart);
  m.Add("SugarReading", &SP_Sugar::SugarReading);
  m.Add("BlinkReading", &SP_Sugar::BlinkReading);
  m.Add("moveback_movingsugar", &SP_Sugar::moveback_movingsugar);
}

int SP_Sugar::HintIndex() const { return HintFor(Constans::GP_NO); }

mv::Routine SP_Sugar::HandPopup_comein() {
  co_await mv::Wait(0.2);
  mv::Tween::MoveLocal(sugarPopup.operator->(), {0, 0, 0}, 0.25).Ease(mv::Ease::OutExpo);
}

mv::Routine SP_Sugar::HandPopup_goback() {
  co_await mv::Wait(0.2);
  mv::Tween::MoveLocal(sugarPopup.operator->(), kPopupAway, 0.25).Ease(mv::Ease::OutExpo);
}

void SP_Sugar::OnDrop(mv::GameObject& target) {
  _sc->PlaySugerCheck();
  // Kept because the finish particles are played on this object at the end of the chain.
  sugar_collider = &target;
  TakeOnto(target);
  // The placed meter's own part is live now, and its display with it.
  moving_tool->tag = tags::kMoveTool;
  sugar_reading->SetEnabled(true);
  // The finger with the meter on it is drawn behind the rest of the hand.
  target.SetAsFirstSibling();
  mv::Tween::MoveLocal(&gameObject(), {-100, -87, 0}, 0.1).Ease(mv::Ease::OutExpo);
  // A tilt of 42 degrees, the short way round.
  TiltLocal(318.f, 0.3, mv::Ease::Linear);
  HideToolHint();
  StartCoroutine("ShowBlood");
}

mv::Routine SP_Sugar::ShowBlood() {
  co_await mv::Wait(0.5);
  blood->GetComponent<mv::ScaleTween>()->SetEnabled(true);
  co_await mv::Wait(2.0);
  blood->GetComponent<mv::Image>()->CrossFadeAlpha(0, 0.4, true);
  // Counting is set up 0.3 s into the 0.4 s fade, so the blood is almost gone when the numbers
  // begin to move.
  Invoke("SugarReadingStart", 0.3);
}

void SP_Sugar::SugarReadingStart() { StartReading(kReading, random_reading); }

// The display counts up from 90 by one every 0.1 s. A drawn value of 160 takes 70 steps, about 7
// s, and 199 takes 109 steps, about 10.9 s.
void SP_Sugar::SugarReading() { StepReading(kReading, initial_sugarlevel, random_reading, *sugar_reading); }

mv::Routine SP_Sugar::BlinkReading() {
  co_await mv::Wait(1.0);
  co_await Blink(sugar_reading, 2, 0.5);
  StartCoroutine("moveback_movingsugar");
}

mv::Routine SP_Sugar::moveback_movingsugar() {
  co_await mv::Wait(1.5);
  _manager->PlayFinishParticles(sugar_collider.get());
  co_await mv::Wait(0.5);
  MoveBackIntoSlot(true);
  co_await mv::Wait(0.3);
  mv::Tween::MoveLocal(sugarPopup.operator->(), kPopupAway, 0.4).Ease(mv::Ease::InBack);
  _sc->PlayPopupWooshSound();
  ChangeImages();
  // The close-up needs 0.4 s to leave, and ChangeScene waits 1 s before its fade, so the popup is
  // gone by then.
  _manager->ChangeScene();
}

}  // namespace medivane
