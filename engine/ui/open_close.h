#pragma once
// The open / close animation of a UI panel: it grows in with a little
// overshoot and shrinks away, on unscaled time so it works while paused.
#include "engine/core/game_object.h"
#include "engine/ui/ticked.h"

namespace mv {

class OpenClose : public Component, public Ticked {
 public:
  const char* TypeName() const override { return "OpenClose"; }
  double openDuration = 0.35;
  double closeDuration = 0.25;
  bool deactivateOnClose = true;

  void Open();   // shows the object and grows it from 0 to its full size
  void Close();  // shrinks it to 0, then hides it
  bool isOpen() const { return state_ == State::Open || state_ == State::Opening; }
  bool animating() const { return state_ == State::Opening || state_ == State::Closing; }

  void Tick(double dt, double unscaledDt) override;

 private:
  enum class State { Closed, Opening, Open, Closing };
  State state_ = State::Open;
  double t_ = 0;
  Vec3 full_{1, 1, 1};
  bool haveFull_ = false;
};

}  // namespace mv
