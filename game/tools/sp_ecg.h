#pragma once
// The ECG monitor of the stethoscope check. When the stethoscope's check bar
// is full the monitor slides in, draws three heart-beat sweeps (its trace is
// a filled Image whose fill rises 0.05 every 0.05 s, 21 times, then drops
// to 0) and slides out again, and only then does the stethoscope go back
// into the tray: 0.6 s + 3 x 1.05 s = 3.75 s on screen.
//
// Scene parts: the script's object is the monitor, at local x 400 (off the
// screen) until BringECG moves it to local (0, 0); `heart_beat` is the trace,
// a Horizontal filled Image (fill from the left) that starts at 0.
#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class SP_Steth;

class SP_ECG : public mv::Behaviour {
  MV_SCRIPT(SP_ECG)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SP_ECG>& m) {
    m.Add("BringECG", &SP_ECG::BringECG);
    m.Add("StartHeatBeat", &SP_ECG::StartHeatBeat);
    m.Add("ECGBack", &SP_ECG::ECGBack);
  }

  // ---- scene data ----
  mv::Ref<mv::Image> heart_beat;  // the trace, drawn by raising its fill

  // ---- found at start ----
  mv::Ref<SP_Steth> _steth;
  mv::Ref<SoundController> _sc;

  void Start() override;

  // Slides the monitor in and starts the sweeps.
  void BringECG();
  // Step sequence: the heart-beat sound and three sweeps, then ECGBack.
  mv::Routine StartHeatBeat();
  // Slides the monitor out and sends the stethoscope back ("StethBack").
  void ECGBack();

  // ---- fixed values ----
  static constexpr mv::Vec3 kShownAt{0, 0, 0};
  static constexpr mv::Vec3 kHiddenAt{400, 0, 0};
  static constexpr double kSlideSeconds = 0.5;
  static constexpr double kLeadIn = 0.6;
  static constexpr int kSweeps = 3;
  static constexpr int kRaisesPerSweep = 21;  // full after 20; the 21st holds it full
  static constexpr float kRaise = 0.05f;
  static constexpr double kRaiseSeconds = 0.05;
};

}  // namespace medivane
