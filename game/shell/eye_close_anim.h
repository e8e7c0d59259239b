#pragma once
// A patient's blink: every 3 s (first after 0.5 s) the eyelid picture shows
// frames 1, 2, 2, 1 for 0.05 s each and hides again. The frames are the
// selected patient's own: eyesLocation1 + CHAR_NO + eyesLocation2 + frame.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"

namespace medivane {

class EyeCloseAnim : public mv::Behaviour {
  MV_SCRIPT(EyeCloseAnim)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<EyeCloseAnim>& m) {
    m.Add("eyeCloseAnimation", &EyeCloseAnim::eyeCloseAnimation).Add("EyesAnim", &EyeCloseAnim::EyesAnim);
  }

  // Scene data.
  mv::Ref<mv::GameObject> eyeClose;  // the eyelid object
  std::string eyesLocation1;         // e.g. "patients/eyelids_"
  std::string eyesLocation2;         // e.g. "_"
  // Set at start.
  mv::Ref<mv::Image> eyeCloseImg;

  void Start() override;
  void eyeCloseAnimation();
  mv::Routine EyesAnim();

  // The sprite of one eyelid frame for the patient selected now.
  std::string FrameSprite(int frame) const;

  static constexpr int kFrames[] = {1, 2, 2, 1};
  static constexpr double kFrameTime = 0.05;
  static constexpr double kFirst = 0.5;
  static constexpr double kEvery = 3.0;
};

}  // namespace medivane
