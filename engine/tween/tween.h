#pragma once
// Tween requests: move, scale or rotate one object to a target over a
// duration.
//
//   mv::Tween::Move(tool, slotPosition, 0.3).Ease(mv::Ease::OutBack).OnComplete([this] { Snapped(); });
//   mv::Tween::Scale(icon, 1.1f, 0.15).Unscaled();   // a scale tween sets the local scale
//
// Rules every script relies on:
// - Defaults: 1 s, easeOutExpo, world space (MoveLocal / RotateLocal for local
//   values), game time (.Unscaled() for the unscaled clock).
// - The request is made now and starts on a tween tick (the tweens run once a
//   frame after the step sequences); its clock counts from the moment it was
//   made, so a 1 s tween made in an update reaches its target on the first
//   frame whose clock is 1 s later, exactly, and its completion runs in that
//   frame, once.
// - The start value is read when the tween starts, that is after its delay.
// - One running request of each kind (move, scale, rotate) per object. When
//   a request starts while one of its kind runs on the object: if every
//   argument is the same (target, duration, delay, ease, space, clock) the new
//   one is dropped and the running one goes on untouched; otherwise the
//   running one stops where it is (no completion) and the new one takes over
//   from the current value. (Completions are not compared.)
// - Rotations go from the current z angle to the target as written: 350 to
//   -10 turns 360 degrees.
// - A request whose object (or linked object, see Link) is destroyed ends
//   silently: no completion, no error.
// - Setters (.Delay, .Ease, .Unscaled) act only before the tween starts, that
//   is in the chain that made it; OnComplete and Link also act later, until it
//   ends. A handle of a tween that has ended does nothing.
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/tween/callback.h"
#include "engine/tween/easing.h"

namespace mv {

enum class TweenKind : std::uint8_t { Move = 0, Scale = 1, Rotate = 2 };
inline constexpr int kTweenKindCount = 3;

class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}

  TweenHandle& Delay(double seconds);
  TweenHandle& Ease(mv::Ease ease);
  TweenHandle& Unscaled(bool on = true);
  TweenHandle& OnComplete(TweenCallback fn);
  // Ends the tween silently once `owner` (an object or a component) is gone:
  // link the script whose members the completion uses.
  TweenHandle& Link(const Object* owner);

  // True while the request waits for its start or runs.
  bool active() const;
  void Cancel();

  std::uint32_t slot() const { return slot_; }
  std::uint32_t generation() const { return generation_; }
  bool IsNull() const { return generation_ == 0; }

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;  // 0: no tween (a refused request)
};

struct Tween {
  static TweenHandle Move(GameObject* obj, Vec3 to, double duration = 1.0);
  static TweenHandle MoveLocal(GameObject* obj, Vec3 to, double duration = 1.0);
  static TweenHandle Scale(GameObject* obj, Vec3 to, double duration = 1.0);
  static TweenHandle Scale(GameObject* obj, float uniform, double duration = 1.0) {
    return Scale(obj, Vec3{uniform, uniform, uniform}, duration);
  }
  // The z angle in degrees; the Vec3 forms use the target's z.
  static TweenHandle Rotate(GameObject* obj, float zDegrees, double duration = 1.0);
  static TweenHandle RotateLocal(GameObject* obj, float zDegrees, double duration = 1.0);
  static TweenHandle Rotate(GameObject* obj, Vec3 euler, double duration = 1.0) { return Rotate(obj, euler.z, duration); }
  static TweenHandle RotateLocal(GameObject* obj, Vec3 euler, double duration = 1.0) {
    return RotateLocal(obj, euler.z, duration);
  }

  // Stops every request on the object (waiting or running), without completions.
  static void Cancel(GameObject* obj);
  // True while some request on the object waits or runs.
  static bool IsTweening(const GameObject* obj);
};

}  // namespace mv
