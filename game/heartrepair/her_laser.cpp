/*
 * Contact with a fat deposit starts the blink and the sound; leaving it, or a FatRemoved message,
 * ends the blink. The message also counts deposits, and the last one locks the tool and starts the
 * return that reports to the manager.
 */
#include "game/heartrepair/her_laser.h"

#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace medivane {

void HER_Laser::RegisterMethods(mv::MethodTableBuilder<HER_Laser>& m) {
  AddGrabOperations(m);
  m.Add("FatRemoved", &HER_Laser::FatRemoved);
  m.Add("LaserAnimE", &HER_Laser::LaserAnimE);
  m.Add("MoveBackE", &HER_Laser::MoveBackE);
}

void HER_Laser::StopBlink() {
  if (blink_ != 0) StopCoroutine(blink_);
  blink_ = 0;
}

void HER_Laser::OnTriggerEnter2D(mv::BoxCollider2D& other) {
  if (!other.gameObject().CompareTag(kFatTag)) return;
  isEnter = true;
  // Any earlier blink is stopped first, so two never switch the same picture in turn.
  StopBlink();
  blink_ = StartCoroutine("LaserAnimE");
  _soundController->PlayLaserSound();
}

void HER_Laser::OnTriggerExit2D(mv::BoxCollider2D& other) {
  if (!other.gameObject().CompareTag(kFatTag)) return;
  isEnter = false;
  StopBlink();
  // The blink may have been stopped in its dark half, which would leave the picture off.
  imgLaserOn->SetEnabled(true);
  _soundController->StopLaserSound();
}

mv::Routine HER_Laser::LaserAnimE() {
  while (isEnter) {
    imgLaserOn->SetEnabled(true);
    co_await mv::Wait(0.1);
    imgLaserOn->SetEnabled(false);
    co_await mv::Wait(0.1);
  }
}

void HER_Laser::FatRemoved() {
  mv::Log::Info("FatRemoved");
  isEnter = false;
  ++removeFatCount;
  StopBlink();
  if (removeFatCount > 2) {
    canMove = false;
    StartCoroutine("MoveBackE");
  }
}

mv::Routine HER_Laser::MoveBackE() {
  mv::Tween::MoveLocal(&gameObject(), stationartyPos, kGrabSeconds).Ease(mv::Ease::Linear);
  stationaryGO->SetActive(true);
  moveableGO->SetActive(false);
  // Leaves time for the 0.3 s slide to finish before the manager hears.
  co_await mv::Wait(0.5);
  mv::SendMessage(*manager, "FatRemoved");
}

}  // namespace medivane
