#include "engine/ui/image.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace mv {

void AlphaFader::Start(float target, double duration, bool ignoreTimeScale) {
  if (std::isnan(target)) {
    Log::Warning("CrossFadeAlpha: the target alpha is not a number; ignored");
    return;
  }
  if (target < 0) target = 0;
  if (target > 1) target = 1;
  if (!(duration > 0) || !std::isfinite(duration)) {
    // No usable duration: at once (and any running fade ends).
    alpha_ = target_ = target;
    fading_ = false;
    return;
  }
  from_ = alpha_;
  target_ = target;
  duration_ = duration;
  unscaled_ = ignoreTimeScale;
  start_ = unscaled_ ? Time::unscaledTime() : Time::time();
  fading_ = true;
}

void AlphaFader::Tick(double, double) {
  if (!fading_) return;
  // Clock readings this close to the end count as the end (as for waits and tweens).
  constexpr double kEps = 1e-9;
  const double elapsed = (unscaled_ ? Time::unscaledTime() : Time::time()) - start_;
  if (elapsed + kEps >= duration_) {
    alpha_ = target_;
    fading_ = false;
    return;
  }
  const double t = elapsed > 0 ? elapsed / duration_ : 0.0;
  alpha_ = static_cast<float>(from_ + (target_ - from_) * t);
}

void Image::CrossFadeAlpha(float target, double duration, bool ignoreTimeScale) {
  fader_.Start(target, duration, ignoreTimeScale);
}

}  // namespace mv
