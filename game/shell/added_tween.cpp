/*
 * Owns one tween component on an object and recomputes its value from the clock, so that Remove
 * can settle the object without waiting for the tween's next tick. The start times are taken on
 * construction, and moving the handle carries them along. Both move assignment and the destructor
 * go through Remove.
 */
#include "game/shell/added_tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/tween/easing.h"

namespace medivane {

AddedTween::AddedTween(mv::TweenComponent* t)
    : component_(t), startedAt_(mv::Time::time()), startedUnscaled_(mv::Time::unscaledTime()) {}

AddedTween::AddedTween(AddedTween&& o) noexcept
    : component_(o.component_), startedAt_(o.startedAt_), startedUnscaled_(o.startedUnscaled_) {
  // The emptied source finds no component in its destructor, so the tween plays on under the new
  // owner.
  o.component_ = nullptr;
}

AddedTween& AddedTween::operator=(AddedTween&& o) noexcept {
  if (this != &o) {
    // The tween held so far is settled and removed before its handle is overwritten. The
    // self-check keeps an assignment to itself from removing its own tween.
    Remove();
    component_ = o.component_;
    startedAt_ = o.startedAt_;
    startedUnscaled_ = o.startedUnscaled_;
    o.component_ = nullptr;
  }
  return *this;
}

AddedTween::~AddedTween() {
  // Nothing to tidy when the object itself is on its way out (or the engine is).
  mv::TweenComponent* t = component_.get();
  if (!t || !mv::Engine::Exists() || t->gameObject().destroyPending() || t->destroyPending()) return;
  Remove();
}

mv::Vec3 AddedTween::ValueAt(const mv::TweenComponent& t, double elapsed) {
  // A zero, negative or non-finite duration counts as 0, which jumps to the end value once the
  // delay is over and avoids dividing by zero below.
  const double d = (std::isfinite(t.duration) && t.duration > 0) ? t.duration : 0.0;
  elapsed -= (std::isfinite(t.delay) && t.delay > 0) ? t.delay : 0.0;
  if (elapsed <= 0) return t.from;
  if (d == 0) return t.to;
  double k = 0;  // 0 = from, 1 = to, before easing
  switch (t.style) {
    case mv::TweenStyle::Once: k = std::min(elapsed / d, 1.0); break;
    case mv::TweenStyle::Loop: k = std::fmod(elapsed, d) / d; break;
    case mv::TweenStyle::PingPong: {
      // With duration 2 and delay 0.5, an elapsed time of 3.5 leaves 3; the phase is 3 of 4, so k
      // = (4 - 3) / 2 = 0.5, halfway back.
      const double phase = std::fmod(elapsed, 2 * d);
      k = phase <= d ? phase / d : (2 * d - phase) / d;
      break;
    }
  }
  // Clock readings a hair from a turning point count as the turning point.
  constexpr double kEps = 1e-6;
  if (k < kEps) return t.from;
  if (k > 1 - kEps) return t.to;
  return mv::Vec3::Lerp(t.from, t.to, mv::Evaluate(t.ease, static_cast<float>(k)));
}

void AddedTween::Remove() {
  mv::TweenComponent* t = component_.get();
  if (!t || t->destroyPending()) {
    component_ = nullptr;
    return;
  }
  // Both clocks were read at the start, so the choice can wait until now and still holds if
  // `unscaled` was set after Add.
  const double elapsed = t->unscaled ? mv::Time::unscaledTime() - startedUnscaled_ : mv::Time::time() - startedAt_;
  const mv::Vec3 v = ValueAt(*t, elapsed);
  // Switched off before the final value is written, so the tween does not move the object again.
  t->SetEnabled(false);
  // The three kinds write local values (a world-space position tween its world position).
  if (auto* p = dynamic_cast<mv::PositionTween*>(t)) {
    if (p->worldSpace)
      p->transform().SetPosition(v);
    else
      p->transform().SetLocalPosition(v);
  } else if (auto* r = dynamic_cast<mv::RotationTween*>(t)) {
    if (r->worldSpace)
      r->transform().SetRotation(v.z);
    else
      r->transform().SetLocalRotation(v.z);
  } else if (dynamic_cast<mv::ScaleTween*>(t)) {
    t->transform().SetLocalScale(v);
  }
  mv::Destroy(t);
  component_ = nullptr;
}

}  // namespace medivane
