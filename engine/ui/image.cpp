#include "engine/ui/image.h"

namespace mv {

void AlphaFader::Start(float target, double duration, bool ignoreTimeScale) {
  if (target < 0) target = 0;
  if (target > 1) target = 1;
  if (duration <= 0) {
    alpha_ = target_ = target;
    remaining_ = 0;
    return;
  }
  from_ = alpha_;
  target_ = target;
  duration_ = remaining_ = duration;
  unscaled_ = ignoreTimeScale;
}

void AlphaFader::Tick(double dt, double unscaledDt) {
  if (remaining_ <= 0) return;
  remaining_ -= unscaled_ ? unscaledDt : dt;
  if (remaining_ <= 0) {
    remaining_ = 0;
    alpha_ = target_;
    return;
  }
  const double t = 1.0 - remaining_ / duration_;
  alpha_ = static_cast<float>(from_ + (target_ - from_) * t);
}

void Image::CrossFadeAlpha(float target, double duration, bool ignoreTimeScale) {
  fader_.Start(target, duration, ignoreTimeScale);
}

}  // namespace mv
