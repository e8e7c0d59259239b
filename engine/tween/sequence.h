#pragma once
// Sequence tweens: a timeline of intervals, tweens and callbacks.
//
//   mv::Sequence::Create()
//       .Append(mv::Interval(0.5))
//       .AppendScale(panel, 1.0f, 0.3, mv::Ease::OutBack)
//       .Join(mv::FillStep(bar, 1.0f, 0.3))
//       .AppendCallback([this] { Shown(); })
//       .SetUnscaled();
//
// Append places a step after everything before it; Join runs a step beside
// the one appended last (same start). A sequence starts by itself on the
// tween tick after it was built, with its clock counting from Create, and it
// is laid out on one time line: each step starts at its offset from the
// start, so the leftover time of one step passes to the next and a sequence
// never drifts. A tween step reads its start value when it starts (unless
// given one with From). When an object of a step (or the linked object) is
// gone by the time the step runs, the whole sequence ends silently. Steps can
// only be added before the sequence starts.
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/tween/callback.h"
#include "engine/tween/easing.h"

namespace mv {

class Image;

struct SequenceStep {
  enum class Type : std::uint8_t { Interval, Move, MoveLocal, Scale, Rotate, RotateLocal, Fill, Callback };

  Type type = Type::Interval;
  mv::Ease ease = mv::Ease::OutExpo;
  bool hasFrom = false;
  double duration = 0;
  GameObject* object = nullptr;  // Move, Scale, Rotate
  Image* image = nullptr;        // Fill
  Vec3 from{}, to{};             // Fill and Rotate use x and z respectively
  TweenCallback callback;

  // Starts the tween step from this value instead of the current one.
  SequenceStep&& From(Vec3 v) && {
    from = v;
    hasFrom = true;
    return std::move(*this);
  }
  SequenceStep&& From(float v) && { return std::move(*this).From(Vec3{v, v, v}); }
};

SequenceStep Interval(double seconds);
SequenceStep MoveStep(GameObject* obj, Vec3 to, double duration, Ease ease = Ease::OutExpo);
SequenceStep MoveLocalStep(GameObject* obj, Vec3 to, double duration, Ease ease = Ease::OutExpo);
SequenceStep ScaleStep(GameObject* obj, Vec3 to, double duration, Ease ease = Ease::OutExpo);
SequenceStep ScaleStep(GameObject* obj, float uniform, double duration, Ease ease = Ease::OutExpo);
SequenceStep RotateStep(GameObject* obj, float zDegrees, double duration, Ease ease = Ease::OutExpo);
SequenceStep RotateLocalStep(GameObject* obj, float zDegrees, double duration, Ease ease = Ease::OutExpo);
// The fill amount of an image (0..1).
SequenceStep FillStep(Image* image, float to, double duration, Ease ease = Ease::OutExpo);
SequenceStep CallbackStep(TweenCallback fn);

class Sequence {
 public:
  Sequence() = default;
  Sequence(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}

  static Sequence Create();

  Sequence& Append(SequenceStep step);
  Sequence& Join(SequenceStep step);
  Sequence& AppendInterval(double seconds) { return Append(Interval(seconds)); }
  Sequence& AppendMove(GameObject* obj, Vec3 to, double duration, mv::Ease ease = mv::Ease::OutExpo) {
    return Append(MoveStep(obj, to, duration, ease));
  }
  Sequence& AppendMoveLocal(GameObject* obj, Vec3 to, double duration, mv::Ease ease = mv::Ease::OutExpo) {
    return Append(MoveLocalStep(obj, to, duration, ease));
  }
  Sequence& AppendScale(GameObject* obj, Vec3 to, double duration, mv::Ease ease = mv::Ease::OutExpo) {
    return Append(ScaleStep(obj, to, duration, ease));
  }
  Sequence& AppendScale(GameObject* obj, float uniform, double duration, mv::Ease ease = mv::Ease::OutExpo) {
    return Append(ScaleStep(obj, uniform, duration, ease));
  }
  Sequence& AppendRotate(GameObject* obj, float zDegrees, double duration, mv::Ease ease = mv::Ease::OutExpo) {
    return Append(RotateStep(obj, zDegrees, duration, ease));
  }
  Sequence& AppendFill(Image* image, float to, double duration, mv::Ease ease = mv::Ease::OutExpo) {
    return Append(FillStep(image, to, duration, ease));
  }
  Sequence& AppendCallback(TweenCallback fn) { return Append(CallbackStep(std::move(fn))); }
  Sequence& JoinCallback(TweenCallback fn) { return Join(CallbackStep(std::move(fn))); }

  // Runs on the unscaled clock (also while the game is paused).
  Sequence& SetUnscaled(bool on = true);
  // Plays the timeline n times (-1: without end). Each pass replays the same
  // values: a step that read its start value keeps it for the later passes.
  Sequence& SetLoops(int n);
  // Ends the sequence silently once `owner` (an object or a component) is gone.
  Sequence& SetLink(const Object* owner);

  void Kill();
  bool active() const;
  // The length of one pass, in seconds.
  double duration() const;

  std::uint32_t slot() const { return slot_; }
  std::uint32_t generation() const { return generation_; }
  bool IsNull() const { return generation_ == 0; }

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace mv
