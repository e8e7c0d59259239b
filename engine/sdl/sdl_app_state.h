#pragma once
// Whether the game is paused (it lost the focus, was minimised, or went to
// the background) and whether it is hidden (nothing of it is seen, so no
// frames are made and the sound is paused), from SDL's window and app events.
#include <SDL2/SDL.h>

namespace mv {

class SdlAppState {
 public:
  // Feeds one event; true when paused() changed.
  bool Handle(const SDL_Event& e);
  bool paused() const { return focusLost_ || minimised_ || background_; }
  bool hidden() const { return minimised_ || background_; }
  bool focused() const { return !focusLost_; }

 private:
  bool focusLost_ = false, minimised_ = false, background_ = false;
};

}  // namespace mv
