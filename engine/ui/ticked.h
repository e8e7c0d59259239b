#pragma once
// Components that advance with the clock (faders, animation players, open/close
// animations, particle effects) sign up here; the UI system ticks them once a
// frame after the step sequences.
#include <vector>

#include "engine/core/engine.h"

namespace mv {

class Ticked {
 public:
  Ticked();
  Ticked(const Ticked&);
  Ticked& operator=(const Ticked&) { return *this; }
  virtual ~Ticked();
  virtual void Tick(double dt, double unscaledDt) = 0;

 private:
  friend class UiSystem;
  std::size_t slot_;
};

class UiSystem : public EngineSystem {
 public:
  void LateFrame() override;
  static void Add(Ticked* t);
  static void Remove(Ticked* t);
  static std::size_t Count();
};

}  // namespace mv
