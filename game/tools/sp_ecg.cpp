/*
 * Plays the monitor's timed show and then releases the stethoscope. BringECG starts the sequence,
 * which calls ECGBack itself after the last sweep.
 */
#include "game/tools/sp_ecg.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "game/tools/sp_steth.h"

namespace medivane {

void SP_ECG::Start() {
  _steth = mv::FindObjectOfType<SP_Steth>();
  if (!_steth) mv::Log::Error("SP_ECG on '" + gameObject().name + "': the scene has no SP_Steth to send back");
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
}

void SP_ECG::BringECG() {
  mv::Tween::MoveLocal(&gameObject(), kShownAt, kSlideSeconds).Ease(mv::Ease::InOutBack);
  StartCoroutine("StartHeatBeat");
}

mv::Routine SP_ECG::StartHeatBeat() {
  // Outlasts the 0.5 s slide, so the trace starts once the monitor is in place.
  co_await mv::Wait(kLeadIn);
  _sc->PlayHeartBeat();
  for (int sweep = 0; sweep < kSweeps; ++sweep) {
    for (int i = 0; i < kRaisesPerSweep; ++i) {
      heart_beat->SetFillAmount(heart_beat->fillAmount() + kRaise);
      co_await mv::Wait(kRaiseSeconds);
    }
    // No wait follows, so the next sweep's first raise comes at once and the trace restarts at
    // 0.05.
    heart_beat->SetFillAmount(0);
  }
  ECGBack();
}

void SP_ECG::ECGBack() {
  mv::Tween::MoveLocal(&gameObject(), kHiddenAt, kSlideSeconds).Ease(mv::Ease::InOutBack);
  _steth->StartCoroutine("StethBack");
}

}  // namespace medivane
