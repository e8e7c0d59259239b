/*
 * Builds the plain step records of a timeline and forwards a sequence handle's calls to the
 * running TweenSystem, which owns the timeline itself. The step functions only fill in a
 * SequenceStep; an object's current value is not read until its step starts. A Sequence holds just
 * a slot and a generation, so copies of it name the same timeline. Create needs a running system;
 * the other calls look it up again and quietly do nothing when there is none.
 */
#include "engine/tween/sequence.h"

#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"

namespace mv {
namespace {

// hasFrom stays false here, so the step takes its start value from the object when it begins,
// unless the caller adds From.
SequenceStep Tweened(SequenceStep::Type type, GameObject* obj, Vec3 to, double duration, Ease ease) {
  SequenceStep s;
  s.type = type;
  s.object = obj;
  s.to = to;
  s.duration = duration;
  s.ease = ease;
  return s;
}

}  // namespace

SequenceStep Interval(double seconds) {
  SequenceStep s;
  s.duration = seconds;
  return s;
}
SequenceStep MoveStep(GameObject* obj, Vec3 to, double duration, Ease ease) {
  return Tweened(SequenceStep::Type::Move, obj, to, duration, ease);
}
SequenceStep MoveLocalStep(GameObject* obj, Vec3 to, double duration, Ease ease) {
  return Tweened(SequenceStep::Type::MoveLocal, obj, to, duration, ease);
}
SequenceStep ScaleStep(GameObject* obj, Vec3 to, double duration, Ease ease) {
  return Tweened(SequenceStep::Type::Scale, obj, to, duration, ease);
}
SequenceStep ScaleStep(GameObject* obj, float uniform, double duration, Ease ease) {
  return Tweened(SequenceStep::Type::Scale, obj, {uniform, uniform, uniform}, duration, ease);
}
SequenceStep RotateStep(GameObject* obj, float zDegrees, double duration, Ease ease) {
  return Tweened(SequenceStep::Type::Rotate, obj, {0, 0, zDegrees}, duration, ease);
}
SequenceStep RotateLocalStep(GameObject* obj, float zDegrees, double duration, Ease ease) {
  return Tweened(SequenceStep::Type::RotateLocal, obj, {0, 0, zDegrees}, duration, ease);
}
SequenceStep FillStep(Image* image, float to, double duration, Ease ease) {
  SequenceStep s;
  s.type = SequenceStep::Type::Fill;
  s.image = image;
  // WriteStep uses only x for a fill; setting all three matches the shape of ReadStep's result.
  s.to = {to, to, to};
  s.duration = duration;
  s.ease = ease;
  return s;
}
SequenceStep CallbackStep(TweenCallback fn) {
  SequenceStep s;
  s.type = SequenceStep::Type::Callback;
  s.callback = std::move(fn);
  return s;
}

Sequence Sequence::Create() {
  TweenSystem* s = TweenSystem::Instance();
  if (!s) {
    Log::Error("Sequence.Create: no tween system is running; ignored");
    // The null handle has generation 0, which the system's lookups reject, so a chain of calls on
    // it has no effect.
    return {};
  }
  return s->CreateSequence();
}

Sequence& Sequence::Append(SequenceStep step) {
  if (auto* s = TweenSystem::Instance()) s->Append(*this, std::move(step), false);
  return *this;
}

Sequence& Sequence::Join(SequenceStep step) {
  if (auto* s = TweenSystem::Instance()) s->Append(*this, std::move(step), true);
  return *this;
}

Sequence& Sequence::SetUnscaled(bool on) {
  if (auto* s = TweenSystem::Instance()) s->SetUnscaled(*this, on);
  return *this;
}

Sequence& Sequence::SetLoops(int n) {
  if (auto* s = TweenSystem::Instance()) s->SetLoops(*this, n);
  return *this;
}

Sequence& Sequence::SetLink(const Object* owner) {
  if (auto* s = TweenSystem::Instance()) s->SetLink(*this, owner);
  return *this;
}

void Sequence::Kill() {
  if (auto* s = TweenSystem::Instance()) s->Kill(*this);
}

bool Sequence::active() const {
  auto* s = TweenSystem::Instance();
  return s && s->Active(*this);
}

// Gives 0 for an ended or killed sequence too, since the system no longer finds it.
double Sequence::duration() const {
  auto* s = TweenSystem::Instance();
  return s ? s->Duration(*this) : 0.0;
}

}  // namespace mv
