/*
 * Starts a routine of 14 frames on each repeat; at 0.05 s apiece it takes 0.7 s, well within the
 * 1.5 s interval.
 */
#include "game/shell/logo_animation.h"

namespace medivane {

void LogoAnimation::Start() {
  logo_image = gameObject().GetComponent<mv::Image>();
  InvokeRepeating("heartbeat", kFirst, kEvery);
}

void LogoAnimation::heartbeat() { StartCoroutine("start"); }

mv::Routine LogoAnimation::start() {
  for (int frame : kFrames) {
    logo_image->SetSpriteFrame(logo_location, frame);
    co_await mv::Wait(kFrameTime);
  }
}

}  // namespace medivane
