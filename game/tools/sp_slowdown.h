#pragma once
// The slow-down warning: the tools that must be worked calmly (the pressure
// bulb, the injection plunger, the knife) call ShowPopup when the player goes
// too fast. A full-screen background flashes four times, an alarm sounds and
// the warning text scales in and out again, 1.76 s in all. It only warns:
// it takes no input (the calling tool keeps its own lock-out and resets its
// own progress).
//
// Parts: its own Image is the background that flashes (alpha 0 at start,
// switched off between warnings); child 0 is the text panel, which the scene
// gives the scale 0. One lives in each scene with such tools; they find it
// by type at their start.
#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class SP_Slowdown : public mv::Behaviour {
  MV_SCRIPT(SP_Slowdown)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SP_Slowdown>& m) {
    m.Add("ShowPopup", &SP_Slowdown::ShowPopup);
    m.Add("BG_Blink", &SP_Slowdown::BG_Blink);
    m.Add("ClosePopup", &SP_Slowdown::ClosePopup);
  }

  // Found at start.
  mv::Ref<mv::Image> bg_img;
  mv::Ref<mv::GameObject> text;
  mv::Ref<SoundController> _sc;

  void Start() override;

  void ShowPopup();
  // Step sequence: four flashes, then ClosePopup. Each sequence counts its
  // own flashes, so a second warning started during the first does not hold
  // the first one's text up.
  mv::Routine BG_Blink();
  void ClosePopup();

  static constexpr int kFlashes = 4;
  static constexpr double kFadeSeconds = 0.15;
  static constexpr double kTextSeconds = 0.3;
};

}  // namespace medivane
