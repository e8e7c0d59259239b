#pragma once
// The clocks scripts read. The engine advances them once per frame.
#include <cstdint>

namespace mv {

class Time {
 public:
  static double time() { return d_.time; }                     // game seconds since the start
  static double deltaTime() { return d_.deltaTime; }           // game seconds of this frame (0.02 in a fixed step)
  static double unscaledTime() { return d_.unscaledTime; }
  static double unscaledDeltaTime() { return d_.unscaledDeltaTime; }
  // The real clock: runs on while the game is held (Engine::HoldGame), when
  // unscaled time stands still. Headless it is the simulated clock.
  static double realtimeSinceStartup() { return d_.realTime; }
  static double fixedTime() { return d_.fixedTime; }
  static double timeScale() { return d_.timeScale; }
  static void SetTimeScale(double s) { d_.timeScale = s < 0 ? 0 : s; }
  static std::uint64_t frameCount() { return d_.frame; }
  static bool inFixedStep() { return d_.inFixedStep; }
  static constexpr double fixedDeltaTime = 0.02;

 private:
  friend class Engine;
  struct Data {
    double time, deltaTime, unscaledTime, unscaledDeltaTime, fixedTime;
    double timeScale;
    std::uint64_t frame;
    bool inFixedStep;
    double realTime;
  };
  static constexpr Data kFresh{0, 0, 0, 0, 0, 1, 0, false, 0};
  static inline Data d_{kFresh};
};

}  // namespace mv
