#pragma once
// The check bar at the top of the screen. The oxygen mask and the
// stethoscope must be held on the patient until it has filled: each physics
// step of contact starts a LoadBar of 0.01 on it, so it fills in about two
// seconds of contact. Lifting the tool early sends it away empty. One per
// scene, shared by both tools, which find it by type.
//
// Scene parts: the script's object is the bar (it slides between x 261, off
// the screen, and x 76, on it, at local y 510: the scene gives the bar's
// parent the place and scale that make those two local places right);
// `bar_load` is the fill picture, a Horizontal (or Vertical) filled Image
// that starts at 0.
#include "engine/core/behaviour.h"
#include "engine/ui/image.h"

namespace medivane {

class SP_Bar : public mv::Behaviour {
  MV_SCRIPT(SP_Bar)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SP_Bar>& m) {
    m.Add("BringBar", &SP_Bar::BringBar);
    m.Add("BarBack", &SP_Bar::BarBack);
    m.Add("ClearBar", &SP_Bar::ClearBar);
    m.Add("GetFillAmount", &SP_Bar::GetFillAmount);
    m.Add("LoadBar", &SP_Bar::LoadBar);
  }

  // ---- scene data ----
  mv::Ref<mv::Image> bar_load;  // the fill; the image clamps it to 0..1

  // Empties the bar and slides it in.
  void BringBar();
  // Slides it out (it keeps its fill).
  void BarBack();
  void ClearBar();
  float GetFillAmount();
  // Step sequence: raises the fill by `amt` in steps of 0.01, one every
  // 0.01 s. The tools start it by name with 0.01: one step.
  mv::Routine LoadBar(float amt);

  // ---- fixed values ----
  static constexpr mv::Vec3 kShownAt{76, 510, 0};
  static constexpr mv::Vec3 kHiddenAt{261, 510, 0};
  static constexpr double kSlideSeconds = 0.4;
  static constexpr float kStep = 0.01f;
  static constexpr double kStepSeconds = 0.01;
};

}  // namespace medivane
