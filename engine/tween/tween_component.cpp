/*
 * Plays a from-to tween stored on a scene object by keeping a position in seconds and a direction,
 * and writing the eased value through Apply. Play puts the component on the TweenSystem's list,
 * the system calls Advance on a tick, and Advance runs StepBy to move the position and ApplyAt to
 * show it. It leaves the list through Stop, or when Advance reports the end to the system. The
 * last clock readings must be refreshed whenever time is consumed or playback starts, otherwise
 * the same time would count twice.
 */
#include "engine/tween/tween_component.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween_system.h"

namespace mv {
namespace {
constexpr double kEps = 1e-9;

Vec3 Mix(Vec3 a, Vec3 b, float k) { return {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, a.z + (b.z - a.z) * k}; }
}  // namespace

// pos_, slot_ and the clock readings keep their defaults: with a copied slot_ the copy would seem
// to be on the system's list already, and AddPlaying would skip it.
TweenComponent::TweenComponent(const TweenComponent& o)
    : Behaviour(o),
      from(o.from),
      to(o.to),
      duration(o.duration),
      delay(o.delay),
      ease(o.ease),
      style(o.style),
      unscaled(o.unscaled),
      resetOnDisable(o.resetOnDisable),
      onFinished(o.onFinished) {}

TweenComponent::~TweenComponent() { Stop(); }

void TweenComponent::OnEnable() {
  if (holdOnEnable_) return;
  Play(+1, true);
}

void TweenComponent::OnDisable() {
  Stop();
  if (resetOnDisable) {
    pos_ = 0;
    dir_ = 1;
    Apply(from);
  }
}

void TweenComponent::PlayForward() { Redirect(+1); }
void TweenComponent::PlayReverse() { Redirect(-1); }

void TweenComponent::Restart() {
  if (!enabled()) {
    SetEnabled(true);  // enabling plays from the start
    // If it is on the list now, OnEnable has already started it; otherwise Play below resets the
    // place and direction.
    if (playing()) return;
  }
  Play(+1, true);
}

void TweenComponent::Redirect(int dir) {
  // Time since the last tick still runs in the old direction.
  if (playing()) CatchUp();
  if (!enabled()) {
    // Without the flag OnEnable would play from the start and lose the place that a change of
    // direction must keep.
    holdOnEnable_ = true;
    SetEnabled(true);
    holdOnEnable_ = false;
  }
  Play(dir, false);
}

void TweenComponent::Play(int dir, bool fromStart) {
  dir_ = dir;
  if (fromStart) {
    configured_ = false;  // the fields are read on the next tick
    pos_ = 0;
  } else if (!configured_) {
    // Marking it configured keeps StepBy from loading the delay, so a change of direction starts
    // moving at once.
    configured_ = true;
    delayLeft_ = 0;
  } else {
    delayLeft_ = 0;
  }
  lastGame_ = Time::time();
  lastUnscaled_ = Time::unscaledTime();
  if (!isActiveAndEnabled()) return;  // plays once it is shown
  TweenSystem* s = TweenSystem::Instance();
  if (!s) {
    Log::Error(std::string(TypeName()) + " on '" + gameObject().name + "': no tween system is running");
    return;
  }
  s->AddPlaying(this);
}

void TweenComponent::Stop() {
  if (!playing()) return;
  if (TweenSystem* s = TweenSystem::Instance())
    s->RemovePlaying(this);
  else
    slot_ = kNoSlot;
}

double TweenComponent::Length() const {
  return (std::isfinite(duration) && duration > 0) ? duration : 0.0;
}

float TweenComponent::progress() const {
  const double d = Length();
  return d > 0 ? static_cast<float>(pos_ / d) : (pos_ > 0 ? 1.f : 0.f);
}

void TweenComponent::CatchUp() {
  const double g = Time::time(), u = Time::unscaledTime();
  StepBy(unscaled ? u - lastUnscaled_ : g - lastGame_);
  lastGame_ = g;
  lastUnscaled_ = u;
}

bool TweenComponent::StepBy(double dt) {
  // Written this way round so that NaN, as well as a negative difference, becomes 0.
  if (!(dt > 0)) dt = 0;
  if (!configured_) {
    configured_ = true;
    delayLeft_ = 0;
    if (std::isfinite(delay) && delay > 0) {
      delayLeft_ = delay;
    } else if (delay != 0) {
      Log::Warning(std::string(TypeName()) + " on '" + gameObject().name + "': delay " + std::to_string(delay) +
                   " is not usable; no delay");
    }
    if (Length() == 0 && duration != 0)
      Log::Warning(std::string(TypeName()) + " on '" + gameObject().name + "': duration " + std::to_string(duration) +
                   " is not usable; it jumps to its end");
  }
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > kEps) return false;
    // The overshoot is spent on the motion: 0.5 s left and a 0.6 s tick leave 0.1 s of movement.
    dt = -delayLeft_;
    if (dt < 0) dt = 0;
    delayLeft_ = 0;
  }
  const double d = Length();
  if (d == 0) {
    // No length: straight to the end it plays towards (a looping style has nothing to loop).
    pos_ = dir_ > 0 ? 1 : 0;
    return true;
  }
  switch (style) {
    case TweenStyle::Once:
      pos_ += dir_ * dt;
      if (dir_ > 0 && pos_ + kEps >= d) {
        pos_ = d;
        return true;
      }
      if (dir_ < 0 && pos_ <= kEps) {
        pos_ = 0;
        return true;
      }
      return false;
    case TweenStyle::Loop:
      pos_ += dir_ * dt;
      if (pos_ + kEps >= d) {
        pos_ = std::fmod(pos_, d);
        // A position within kEps below d passes through fmod unchanged and would show the end
        // instead of the start.
        if (d - pos_ <= kEps) pos_ = 0;
      } else if (pos_ < -kEps) {
        // Going backwards past the start wraps to the end: with d = 1, 0.1 - 0.3 = -0.2 becomes
        // 0.8.
        pos_ = d + std::fmod(pos_, d);
        if (pos_ + kEps >= d) pos_ = 0;
      }
      if (pos_ < 0) pos_ = 0;
      return false;
    case TweenStyle::PingPong: {
      // One cycle is there and back: phase 0..d goes out, d..2d comes back.
      double phase = dir_ > 0 ? pos_ : 2 * d - pos_;
      // With d = 1, position 0.8 heading back is phase 1.2; a 0.5 s step makes it 1.7, which is
      // position 0.3, still heading back.
      phase = std::fmod(phase + dt, 2 * d);
      if (std::fabs(phase - d) <= kEps) {
        pos_ = d;  // at the turn: exactly `to`, heading back next
        dir_ = -1;
      } else if (phase < d) {
        pos_ = phase;
        dir_ = 1;
      } else {
        pos_ = 2 * d - phase;
        dir_ = -1;
      }
      if (pos_ <= kEps) pos_ = 0;
      return false;
    }
  }
  return false;
}

void TweenComponent::ApplyAt() {
  const double d = Length();
  if (d == 0) {
    Apply(pos_ > 0 ? to : from);
    return;
  }
  // The ends are written as given, because the curve and Mix may round to a value just beside
  // them.
  if (pos_ + kEps >= d)
    Apply(to);
  else if (pos_ <= kEps)
    Apply(from);
  else
    Apply(Mix(from, to, Evaluate(ease, static_cast<float>(pos_ / d))));
}

bool TweenComponent::Advance(double gameNow, double unscaledNow) {
  // Both readings are stored below, so switching unscaled between ticks does not mix the two
  // clocks in one difference.
  const double dt = unscaled ? unscaledNow - lastUnscaled_ : gameNow - lastGame_;
  lastGame_ = gameNow;
  lastUnscaled_ = unscaledNow;
  const bool finished = StepBy(dt);
  if (delayLeft_ > 0) return false;  // nothing moves during the delay
  ApplyAt();
  return finished && (style == TweenStyle::Once || Length() == 0);
}

// ---- the three kinds ----------------------------------------------------------

// Scene buttons and messages reach the playback by name; Restart stays off the
// table so that a message meant for a script of the same object never starts a tween over.
template <class T>
static void RegisterPlayback(MethodTableBuilder<T>& m) {
  m.Add("PlayForward", &TweenComponent::PlayForward).Add("PlayReverse", &TweenComponent::PlayReverse);
}

void PositionTween::RegisterMethods(MethodTableBuilder<PositionTween>& m) { RegisterPlayback(m); }
void RotationTween::RegisterMethods(MethodTableBuilder<RotationTween>& m) { RegisterPlayback(m); }
void ScaleTween::RegisterMethods(MethodTableBuilder<ScaleTween>& m) { RegisterPlayback(m); }

void PositionTween::Apply(Vec3 v) {
  if (worldSpace)
    transform().SetPosition(v);
  else
    transform().SetLocalPosition(v);
}

void RotationTween::Apply(Vec3 v) {
  if (worldSpace)
    transform().SetRotation(v.z);
  else
    transform().SetLocalRotation(v.z);
}

void ScaleTween::Apply(Vec3 v) { transform().SetLocalScale(v); }

}  // namespace mv
