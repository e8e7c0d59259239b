/*
 * Open and Close only pick a state and restart the clock; Tick does the scaling each frame from
 * the full size and then settles in Open or Closed.
 */
#include "engine/ui/open_close.h"

#include <cmath>

namespace mv {
namespace {
double BackOut(double t) {
  const double s = 1.70158;
  t -= 1;
  // Overshoots before settling: t = 0.5 gives 0.25 * 0.35079 + 1, about 1.088, while t = 0 and t =
  // 1 give 0 and 1.
  return t * t * ((s + 1) * t + s) + 1;
}
double QuadIn(double t) { return t * t; }
}  // namespace

void OpenClose::Open() {
  // Measured once only, because a later call may come mid-animation, when the local scale is no
  // longer the full size.
  if (!haveFull_) {
    full_ = transform().localScale();
    haveFull_ = true;
  }
  gameObject().SetActive(true);
  state_ = State::Opening;
  t_ = 0;
  transform().SetLocalScale({0, 0, full_.z});
}

void OpenClose::Close() {
  if (!haveFull_) {
    full_ = transform().localScale();
    haveFull_ = true;
  }
  state_ = State::Closing;
  t_ = 0;
}

void OpenClose::Tick(double, double unscaledDt) {
  if (state_ != State::Opening && state_ != State::Closing) return;
  t_ += unscaledDt;
  if (state_ == State::Opening) {
    const double k = openDuration > 0 ? std::min(1.0, t_ / openDuration) : 1.0;
    const auto s = static_cast<float>(BackOut(k));
    transform().SetLocalScale({full_.x * s, full_.y * s, full_.z});
    if (k >= 1) state_ = State::Open;
  } else {
    const double k = closeDuration > 0 ? std::min(1.0, t_ / closeDuration) : 1.0;
    const auto s = static_cast<float>(1.0 - QuadIn(k));
    transform().SetLocalScale({full_.x * s, full_.y * s, full_.z});
    if (k >= 1) {
      state_ = State::Closed;
      transform().SetLocalScale(full_);
      if (deactivateOnClose) gameObject().SetActive(false);
    }
  }
}

}  // namespace mv
