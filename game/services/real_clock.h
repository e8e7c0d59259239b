#pragma once
// Waits on the real clock for the ads code. A full-screen ad holds the game
// behind it (game and unscaled time stand still), but what the ad plug-in
// times in real seconds (a banner's delayed show, a load tried again) counts
// on, as a phone's real clock does while another screen covers the game.
#include "engine/core/time.h"
#include "engine/script/routine.h"

namespace medivane {

// Step sequence: resumes on the first frame at which `seconds` of real time
// have passed (to within one frame, as every wait).
inline mv::Routine WaitRealClock(double seconds) {
  const double end = mv::Time::realtimeSinceStartup() + seconds;
  while (mv::Time::realtimeSinceStartup() + 1e-9 < end) co_await mv::NextFrame();
}

}  // namespace medivane
