/*
 * Blinks on a repeating timer, each time starting a coroutine that steps through the eyelid frames
 * and hides the picture.
 */
#include "game/shell/eye_close_anim.h"

#include "game/common/constans.h"

namespace medivane {

void EyeCloseAnim::Start() {
  eyeCloseImg = eyeClose->GetComponent<mv::Image>();
  InvokeRepeating("eyeCloseAnimation", kFirst, kEvery);
}

void EyeCloseAnim::eyeCloseAnimation() { StartCoroutine("EyesAnim"); }

std::string EyeCloseAnim::FrameSprite(int frame) const {
  // CHAR_NO is read for each frame: "patients/eyelids_", patient 3, "_" and frame 2 give
  // "patients/eyelids_3_2".
  return eyesLocation1 + std::to_string(Constans::CHAR_NO) + eyesLocation2 + std::to_string(frame);
}

mv::Routine EyeCloseAnim::EyesAnim() {
  eyeCloseImg->SetEnabled(true);
  for (int frame : kFrames) {
    eyeCloseImg->sprite = FrameSprite(frame);
    // Four frames take about 0.2 s, well inside the 3 s repeat, so blinks do not overlap.
    co_await mv::Wait(kFrameTime);
  }
  eyeCloseImg->SetEnabled(false);
}

}  // namespace medivane
