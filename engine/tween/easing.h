#pragma once
// Robert Penner's easing curves over normalised time: Evaluate(ease, t) maps
// t in [0, 1] to the eased progress, exactly 0 at t = 0 and exactly 1 at t = 1
// (Back and Elastic overshoot in between). Scenes name them the standard way:
// "linear", "easeInQuad", "easeOutExpo", "easeInOutBack", ...
//
// Evaluate is inline so that the tween loop can fold the curve into its body.
#include <cmath>
#include <cstdint>
#include <string_view>

namespace mv {

enum class Ease : std::uint8_t {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The standard name ("easeOutExpo", "linear").
const char* EaseName(Ease e);
// Accepts the standard names in any letter case, and also the short forms
// without the "ease" prefix ("OutExpo", "InOutBack"). False for anything else.
bool ParseEase(std::string_view name, Ease& out);
// ParseEase for scene data: an unknown name logs a warning and gives `fallback`.
Ease EaseFromName(std::string_view name, Ease fallback = Ease::OutExpo);

namespace ease_detail {
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kBack = 1.70158f;
inline constexpr float kBackInOut = kBack * 1.525f;
inline constexpr float kElastic = 2.f * kPi / 3.f;
inline constexpr float kElasticInOut = 2.f * kPi / 4.5f;

inline float Pow2(float t) { return t * t; }
inline float Pow3(float t) { return t * t * t; }
inline float Pow4(float t) { return Pow2(t) * Pow2(t); }
inline float Pow5(float t) { return Pow4(t) * t; }

inline float BounceOut(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace ease_detail

inline float Evaluate(Ease e, float t) {
  using namespace ease_detail;
  // Exact endpoints for every curve; also clamps time outside [0, 1]. A NaN
  // time counts as the start.
  if (!(t > 0.f)) return 0.f;
  if (t >= 1.f) return 1.f;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return Pow2(t);
    case Ease::OutQuad: return 1.f - Pow2(1.f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.f * Pow2(t) : 1.f - Pow2(2.f - 2.f * t) * 0.5f;
    case Ease::InCubic: return Pow3(t);
    case Ease::OutCubic: return 1.f - Pow3(1.f - t);
    case Ease::InOutCubic: return t < 0.5f ? 4.f * Pow3(t) : 1.f - Pow3(2.f - 2.f * t) * 0.5f;
    case Ease::InQuart: return Pow4(t);
    case Ease::OutQuart: return 1.f - Pow4(1.f - t);
    case Ease::InOutQuart: return t < 0.5f ? 8.f * Pow4(t) : 1.f - Pow4(2.f - 2.f * t) * 0.5f;
    case Ease::InQuint: return Pow5(t);
    case Ease::OutQuint: return 1.f - Pow5(1.f - t);
    case Ease::InOutQuint: return t < 0.5f ? 16.f * Pow5(t) : 1.f - Pow5(2.f - 2.f * t) * 0.5f;
    case Ease::InSine: return 1.f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) * 0.5f;
    case Ease::InExpo: return std::exp2(10.f * t - 10.f);
    case Ease::OutExpo: return 1.f - std::exp2(-10.f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.f * t - 10.f) * 0.5f : (2.f - std::exp2(10.f - 20.f * t)) * 0.5f;
    case Ease::InCirc: return 1.f - std::sqrt(1.f - Pow2(t));
    case Ease::OutCirc: return std::sqrt(1.f - Pow2(t - 1.f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(1.f - Pow2(2.f * t))) * 0.5f
                      : (std::sqrt(1.f - Pow2(2.f - 2.f * t)) + 1.f) * 0.5f;
    case Ease::InBack: return (kBack + 1.f) * Pow3(t) - kBack * Pow2(t);
    case Ease::OutBack: return 1.f + (kBack + 1.f) * Pow3(t - 1.f) + kBack * Pow2(t - 1.f);
    case Ease::InOutBack:
      return t < 0.5f ? Pow2(2.f * t) * ((kBackInOut + 1.f) * 2.f * t - kBackInOut) * 0.5f
                      : (Pow2(2.f * t - 2.f) * ((kBackInOut + 1.f) * (2.f * t - 2.f) + kBackInOut) + 2.f) * 0.5f;
    case Ease::InElastic: return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * kElastic);
    case Ease::OutElastic: return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * kElastic) + 1.f;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::exp2(20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * kElasticInOut)) * 0.5f
                      : std::exp2(10.f - 20.f * t) * std::sin((20.f * t - 11.125f) * kElasticInOut) * 0.5f + 1.f;
    case Ease::InBounce: return 1.f - BounceOut(1.f - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce: return t < 0.5f ? (1.f - BounceOut(1.f - 2.f * t)) * 0.5f : (1.f + BounceOut(2.f * t - 1.f)) * 0.5f;
  }
  return t;  // an out-of-range enum value eases linearly
}

}  // namespace mv
