#pragma once
// Mouse and touch from SDL events to the engine's one pointer
// (engine/input/pointer_queue.h), in canvas units.
//
// The left mouse button and the first finger down are the pointer; a second
// finger, or the mouse while a finger is down, is ignored until the pointer
// is released. SDL makes mouse events out of touches and touches out of mouse
// clicks; those copies are dropped, so one finger makes exactly one press and
// one drag. Moves are passed on only while the pointer is down.
#include <SDL2/SDL.h>

#include "engine/core/canvas.h"
#include "engine/core/math.h"
#include "engine/input/pointer_queue.h"

namespace mv {

class SdlPointerInput {
 public:
  // The window's size in window coordinates (what mouse events use) and the
  // renderer's output size in pixels (what the canvas is letterboxed into).
  void SetWindow(int windowW, int windowH, int outputW, int outputH);
  // Feeds one event; true when it moved the pointer.
  bool Handle(const SDL_Event& e);
  // Releases a held pointer where it last was (focus lost in mid-drag).
  void Cancel();

  bool held() const { return source_ != Source::None; }
  Vec2 position() const { return last_; }
  const Letterbox& letterbox() const { return box_; }

 private:
  enum class Source { None, Mouse, Finger };
  Vec2 FromWindow(float x, float y) const;
  Vec2 FromFinger(float nx, float ny) const;
  void Push(PointerAction action, Vec2 canvas);

  int windowW_ = 1920, windowH_ = 1080, outputW_ = 1920, outputH_ = 1080;
  Letterbox box_ = Letterbox::For(1920, 1080);
  Source source_ = Source::None;
  SDL_FingerID finger_ = 0;
  Vec2 last_{};
};

}  // namespace mv
