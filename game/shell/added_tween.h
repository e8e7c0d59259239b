#pragma once
// Tween components that a step sequence adds to an object, waits for and
// removes again (the play button's slide and throb, the hopping title).
//
// The tweens tick after the step sequences in each frame, so in the frame in
// which a wait of the tween's own length ends, the tween has not yet made its
// last move. Remove() therefore first puts the object where the tween's clock
// says it is now (the end of a one-way tween, the start again after whole
// ping-pong cycles), then switches the component off and removes it.
//
// An AddedTween that goes away with its tween still on the object (the step
// sequence holding it ended because the object was hidden) removes it the
// same way, so a hidden button never comes back with a stale tween on it.
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/tween/tween_component.h"

namespace medivane {

class AddedTween {
 public:
  AddedTween() = default;
  AddedTween(AddedTween&& o) noexcept;
  AddedTween& operator=(AddedTween&& o) noexcept;
  AddedTween(const AddedTween&) = delete;
  AddedTween& operator=(const AddedTween&) = delete;
  ~AddedTween();

  // Adds a T (PositionTween, ScaleTween, ...) to `obj` that plays from `from`
  // to `to` in `duration` seconds of game time, starting now.
  template <class T>
  static AddedTween Add(mv::GameObject& obj, mv::Vec3 from, mv::Vec3 to, double duration,
                        mv::TweenStyle style = mv::TweenStyle::Once) {
    T* t = obj.AddComponent<T>(from, to, duration, style);
    return AddedTween(t);
  }

  mv::TweenComponent* get() const { return component_.get(); }
  explicit operator bool() const { return component_.get() != nullptr; }

  // Where the tween has the object `elapsed` seconds after it started.
  static mv::Vec3 ValueAt(const mv::TweenComponent& t, double elapsed);

  // Settles the object where the tween's clock has it now and removes the
  // component. Does nothing when the component is already gone.
  void Remove();

 private:
  explicit AddedTween(mv::TweenComponent* t);
  mv::Ref<mv::TweenComponent> component_;
  double startedAt_ = 0;      // game time
  double startedUnscaled_ = 0;
};

}  // namespace medivane
