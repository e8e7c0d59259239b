/*
 * Turns the script-facing tween calls into requests to the running TweenSystem and hands back a
 * slot-and-generation handle to them. Starting a tween with no system logs an error and yields a
 * null handle; setters and cancels on it then do nothing, and active answers false. The setters
 * return the handle itself, so they chain in the statement that made the request, before a tick
 * can start it.
 */
#include "engine/tween/tween.h"

#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_system.h"

namespace mv {
namespace {

TweenSystem* System(const char* op) {
  TweenSystem* s = TweenSystem::Instance();
  if (!s) Log::Error(std::string("Tween.") + op + ": no tween system is running; ignored");
  return s;
}

TweenHandle Make(const char* op, GameObject* obj, TweenKind kind, bool local, Vec3 to, double duration) {
  TweenSystem* s = System(op);
  return s ? s->Request(obj, kind, local, to, duration) : TweenHandle{};
}

}  // namespace

TweenHandle& TweenHandle::Delay(double seconds) {
  if (auto* s = TweenSystem::Instance()) s->SetDelay(*this, seconds);
  return *this;
}

// Within this class Ease names the method, so the type has to be written mv::Ease.
TweenHandle& TweenHandle::Ease(mv::Ease ease) {
  if (auto* s = TweenSystem::Instance()) s->SetEase(*this, ease);
  return *this;
}

TweenHandle& TweenHandle::Unscaled(bool on) {
  if (auto* s = TweenSystem::Instance()) s->SetUnscaled(*this, on);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(TweenCallback fn) {
  if (auto* s = TweenSystem::Instance()) s->SetOnComplete(*this, std::move(fn));
  return *this;
}

TweenHandle& TweenHandle::Link(const Object* owner) {
  if (auto* s = TweenSystem::Instance()) s->SetLink(*this, owner);
  return *this;
}

bool TweenHandle::active() const {
  auto* s = TweenSystem::Instance();
  return s && s->Active(*this);
}

void TweenHandle::Cancel() {
  if (auto* s = TweenSystem::Instance()) s->Cancel(*this);
}

TweenHandle Tween::Move(GameObject* obj, Vec3 to, double duration) {
  return Make("Move", obj, TweenKind::Move, false, to, duration);
}
TweenHandle Tween::MoveLocal(GameObject* obj, Vec3 to, double duration) {
  return Make("MoveLocal", obj, TweenKind::Move, true, to, duration);
}
TweenHandle Tween::Scale(GameObject* obj, Vec3 to, double duration) {
  // Read and Write treat scale as local whatever the flag says; passing the same flag each time
  // lets two scale requests agree when StartWaiting compares them.
  return Make("Scale", obj, TweenKind::Scale, true, to, duration);
}
TweenHandle Tween::Rotate(GameObject* obj, float zDegrees, double duration) {
  return Make("Rotate", obj, TweenKind::Rotate, false, {0, 0, zDegrees}, duration);
}
TweenHandle Tween::RotateLocal(GameObject* obj, float zDegrees, double duration) {
  return Make("RotateLocal", obj, TweenKind::Rotate, true, {0, 0, zDegrees}, duration);
}

// A null object, or one with no requests, is left alone by the system's lookup.
void Tween::Cancel(GameObject* obj) {
  if (auto* s = TweenSystem::Instance()) s->Cancel(obj);
}

bool Tween::IsTweening(const GameObject* obj) {
  auto* s = TweenSystem::Instance();
  return s && s->IsTweening(obj);
}

}  // namespace mv
