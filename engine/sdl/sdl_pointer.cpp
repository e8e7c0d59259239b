/*
 * Maps each accepted SDL event into canvas units through the letterbox that SetWindow computes,
 * then queues it and remembers the position. The state is source_: while it is None either device
 * may press, and after that only the device that pressed can move or release. Cancel ends a press
 * without an event, at the remembered position.
 */
#include "engine/sdl/sdl_pointer.h"

#include "engine/input/pointer_queue.h"

namespace mv {

void SdlPointerInput::SetWindow(int windowW, int windowH, int outputW, int outputH) {
  // Sizes of zero or less become 1, so FromWindow never divides by zero; an output size that is
  // not positive falls back to the window's, a scale of 1.
  windowW_ = windowW > 0 ? windowW : 1;
  windowH_ = windowH > 0 ? windowH : 1;
  outputW_ = outputW > 0 ? outputW : windowW_;
  outputH_ = outputH > 0 ? outputH : windowH_;
  box_ = Letterbox::For(outputW_, outputH_);
}

Vec2 SdlPointerInput::FromWindow(float x, float y) const {
  // A window 1000 wide with an output of 2000 pixels gives kx = 2, so x = 300 becomes pixel 600.
  const float kx = static_cast<float>(outputW_) / static_cast<float>(windowW_);
  const float ky = static_cast<float>(outputH_) / static_cast<float>(windowH_);
  return box_.ToCanvas({x * kx, y * ky});
}

Vec2 SdlPointerInput::FromFinger(float nx, float ny) const {
  // SDL gives finger positions as fractions of the window, so the window size plays no part.
  return box_.ToCanvas({nx * static_cast<float>(outputW_), ny * static_cast<float>(outputH_)});
}

void SdlPointerInput::Push(PointerAction action, Vec2 canvas) {
  last_ = canvas;
  PointerQueue::Push(action, canvas);
}

bool SdlPointerInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || source_ != Source::None)
        return false;
      source_ = Source::Mouse;
      Push(PointerAction::Down, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || source_ != Source::Mouse) return false;
      Push(PointerAction::Move, FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || source_ != Source::Mouse)
        return false;
      source_ = Source::None;
      Push(PointerAction::Up, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return true;
    case SDL_FINGERDOWN:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || source_ != Source::None) return false;
      source_ = Source::Finger;
      finger_ = e.tfinger.fingerId;
      Push(PointerAction::Down, FromFinger(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || source_ != Source::Finger || e.tfinger.fingerId != finger_)
        return false;
      Push(PointerAction::Move, FromFinger(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      // Another finger lifting must not end the press, hence the match on finger_.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || source_ != Source::Finger || e.tfinger.fingerId != finger_)
        return false;
      source_ = Source::None;
      Push(PointerAction::Up, FromFinger(e.tfinger.x, e.tfinger.y));
      return true;
    default:
      return false;
  }
}

void SdlPointerInput::Cancel() {
  if (source_ == Source::None) return;
  source_ = Source::None;
  Push(PointerAction::Up, last_);
}

}  // namespace mv
