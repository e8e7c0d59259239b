#pragma once
// Tween components: a preconfigured position, rotation or scale tween that
// lives on a scene object.
//
// - Enabling it (the component, or its object becoming active, or adding it
//   to an active object) plays it forward from its start: from `from` to
//   `to` in `duration`, after `delay`. The fields are read on the next tween
//   tick, so a script may add the component and then fill them in.
// - Disabling it (or hiding its object) holds it where it is; with
//   `resetOnDisable` the object goes back to `from`.
// - PlayReverse() plays it back from where it is to `from`; PlayForward()
//   plays on from where it is to `to`; Restart() starts over from `from`.
// - Styles: Once stops at the end (and calls onFinished), Loop starts over
//   from `from`, PingPong goes back and forth; each leg lasts `duration`.
// - Position and rotation are local values unless `worldSpace`; the rotation
//   is the z angle (the z of from and to); scale is the local scale.
// The clock counts from the moment it was enabled, on game time unless
// `unscaled`; the leftover time of a leg passes into the next one.
#include <cstdint>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/tween/easing.h"

namespace mv {

enum class TweenStyle : std::uint8_t { Once, Loop, PingPong };

class TweenComponent : public Behaviour {
 public:
  TweenComponent() = default;
  TweenComponent(Vec3 from_, Vec3 to_, double duration_, TweenStyle style_ = TweenStyle::Once)
      : from(from_), to(to_), duration(duration_), style(style_) {}
  // A copy (Instantiate) keeps the settings and starts its own playback.
  TweenComponent(const TweenComponent& o);
  ~TweenComponent() override;

  Vec3 from{};
  Vec3 to{};
  double duration = 1.0;
  double delay = 0.0;
  mv::Ease ease = mv::Ease::Linear;
  TweenStyle style = TweenStyle::Once;
  bool unscaled = false;
  bool resetOnDisable = false;
  // Called when a Once tween reaches the end it plays towards (either way).
  std::function<void()> onFinished;

  void PlayForward();
  void PlayReverse();
  void Restart();

  bool playing() const { return slot_ != kNoSlot; }
  // Where the tween is between from (0) and to (1), before easing.
  float progress() const;
  int direction() const { return dir_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual void Apply(Vec3 value) = 0;

 private:
  friend class TweenSystem;
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;

  void Play(int dir, bool fromStart);
  void Redirect(int dir);
  void Stop();
  void CatchUp();
  // Moves along by dt seconds of its clock; true when it reached the end it
  // plays towards (a Once tween, or one of no length).
  bool StepBy(double dt);
  // Ticks to these clock readings; true once a Once tween has finished.
  bool Advance(double gameNow, double unscaledNow);
  void ApplyAt();
  double Length() const;

  double pos_ = 0;  // seconds along the current leg, 0..duration
  double delayLeft_ = 0;
  double lastGame_ = 0, lastUnscaled_ = 0;
  int dir_ = 1;
  bool configured_ = false;   // delay read since the last start
  bool holdOnEnable_ = false;  // enabling from PlayForward / PlayReverse keeps the place
  std::uint32_t slot_ = kNoSlot;
};

class PositionTween : public TweenComponent {
  MV_SCRIPT(PositionTween)
 public:
  using TweenComponent::TweenComponent;
  static void RegisterMethods(MethodTableBuilder<PositionTween>& m);
  bool worldSpace = false;

 protected:
  void Apply(Vec3 value) override;
};

class RotationTween : public TweenComponent {
  MV_SCRIPT(RotationTween)
 public:
  using TweenComponent::TweenComponent;
  static void RegisterMethods(MethodTableBuilder<RotationTween>& m);
  bool worldSpace = false;

 protected:
  void Apply(Vec3 value) override;
};

class ScaleTween : public TweenComponent {
  MV_SCRIPT(ScaleTween)
 public:
  using TweenComponent::TweenComponent;
  static void RegisterMethods(MethodTableBuilder<ScaleTween>& m);

 protected:
  void Apply(Vec3 value) override;
};

}  // namespace mv
