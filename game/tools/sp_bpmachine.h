#pragma once
// The blood-pressure machine: a dial with an arrow and a pump bulb. It slides
// in when the cuff is on the arm; the player squeezes the bulb five times at
// a calm pace (more than 0.3 s apart), each squeeze turning the arrow 36
// degrees on from 180; a sixth calm squeeze reads the maximum, the machine
// slides away and sends the cuff back. A squeeze 0.3 s or less after the
// previous one, while at most five are counted, raises the slow-down
// warning, puts the arrow back to 180, starts the count over and locks the
// bulb for 0.25 s.
//
// Scene parts: the script's object is the machine, at local x 300 (off the
// screen) until BringMachine moves it to local (0, 0); `bp_arrow` is the
// dial's arrow at z 180; `moving_bp` is the bulb at rest, whose object's tag
// gates the presses (the scene tags it "ClickToolTag") and whose pointer
// down and up go to "Press" and "Unpress" of this script; `comp_bp` is the
// squeezed bulb over it, hidden, taking no raycasts.
#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class SP_BP;
class SP_Slowdown;

class SP_BPMachine : public mv::Behaviour {
  MV_SCRIPT(SP_BPMachine)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SP_BPMachine>& m) {
    m.Add("BringMachine", &SP_BPMachine::BringMachine);
    m.Add("MachineBack", &SP_BPMachine::MachineBack);
    m.Add("Press", &SP_BPMachine::Press);
    m.Add("Unpress", &SP_BPMachine::Unpress);
    m.Add("MoveBpArrow", &SP_BPMachine::MoveBpArrow);
    m.Add("Reset", &SP_BPMachine::Reset);
  }

  // ---- scene data ----
  mv::Ref<mv::GameObject> bp_arrow;  // the dial's arrow, z 180 at rest
  mv::Ref<mv::Image> moving_bp;      // the bulb at rest; its object's tag gates the presses
  mv::Ref<mv::Image> comp_bp;        // the squeezed bulb

  // ---- set by code ----
  int clicks = 0;            // presses since the last reset
  bool done = false;         // the reading has been taken
  mv::Ref<SP_BP> _bp;        // at start
  mv::Ref<SP_Slowdown> _slowdown;
  mv::Ref<SoundController> _sc;
  // Game clock at the previous and the current press. Kept on the game's
  // double clock: in floats, after a minute of play a gap of exactly 0.3 s
  // came out a hair over or under it depending on the clock's reading.
  double previousTime = 0;
  double currentTime = 0;

  void Start() override;

  void BringMachine();
  // Slides the machine away and sends the cuff back ("BPBack").
  void MachineBack();
  // One squeeze (pointer down on the bulb).
  void Press();
  // The bulb let go (pointer up).
  void Unpress();
  // Step sequence: the arrow turns on by 36 degrees.
  mv::Routine MoveBpArrow();
  // Step sequence: the count and the arrow start over; the bulb is locked 0.25 s.
  mv::Routine Reset();

  // ---- fixed values ----
  static constexpr mv::Vec3 kShownAt{0, 0, 0};
  static constexpr mv::Vec3 kHiddenAt{300, 0, 0};
  static constexpr double kSlideSeconds = 0.5;
  static constexpr double kTooFast = 0.3;     // a gap this short or shorter is too fast
  // A gap is measured between frame clocks; this much is rounding, not time.
  static constexpr double kClockSlack = 1e-6;
  static bool TooFast(double gap) { return gap <= kTooFast + kClockSlack; }
  static constexpr int kSqueezes = 5;         // calm squeezes before the reading
  static constexpr float kArrowStep = 36;
  static constexpr float kArrowRest = 180;
  static constexpr double kLockSeconds = 0.25;
};

}  // namespace medivane
