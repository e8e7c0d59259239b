#pragma once
// The desktop loop with its two seams: something to run at every turn of the
// loop, before the turn reads SDL's events (also while the window is hidden
// and no frame is made), and something to run after each frame is drawn,
// before it is shown. The program passes neither; the lifecycle tests push
// the phone's and the window's events there and look at what was drawn.
#include <functional>

#include "app/cli.h"

namespace mv {
class Engine;
class SdlRenderer;
}  // namespace mv

namespace medivane::app {

struct WindowedHooks {
  std::function<void(mv::SdlRenderer&)> beforeEvents;
  std::function<void(mv::SdlRenderer&)> afterDraw;
};

// RunWindowed (app/runner.h) with hooks.
int RunWindowed(mv::Engine& engine, const Options& options, const WindowedHooks& hooks);

}  // namespace medivane::app
