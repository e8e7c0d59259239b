/*
 * Folds SDL's window and app events into three independent flags, so paused() clears only when
 * every cause has cleared. Handle compares paused() before and after, so minimising a window that
 * has already lost focus reports no change.
 */
#include "engine/sdl/sdl_app_state.h"

namespace mv {

bool SdlAppState::Handle(const SDL_Event& e) {
  const bool was = paused();
  switch (e.type) {
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND: background_ = true; break;
    case SDL_APP_DIDENTERFOREGROUND: background_ = false; break;
    default: break;
  }
  return paused() != was;
}

}  // namespace mv
