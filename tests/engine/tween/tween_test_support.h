#pragma once
// A headless engine with the tween system, and helpers to count frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween_system.h"
#include "support/engine_fixture.h"

namespace mvtest {

inline constexpr double kFrame = 1.0 / 60.0;

class TweenTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(engine().GetSystem<mv::TweenSystem>(), nullptr) << "the standard systems include the tweens";
  }
  void TearDown() override {
    mv::Time::SetTimeScale(1);
    EngineTest::TearDown();
  }

  mv::TweenSystem& tweens() { return *engine().GetSystem<mv::TweenSystem>(); }

  mv::GameObject* Make(const std::string& name, mv::Vec3 at = {}, mv::GameObject* parent = nullptr) {
    mv::GameObject* g = engine().CreateObject(name, parent);
    g->transform.SetLocalPosition(at);
    return g;
  }

  // Steps frames until `done` holds; returns how many it took (-1 if it never did within `max`).
  int FramesUntil(const std::function<bool()>& done, int max = 2000) {
    for (int n = 1; n <= max; ++n) {
      engine().Step();
      if (done()) return n;
    }
    return -1;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().Step();
  }

  static std::size_t Errors() { return mv::Log::Count("", mv::LogLevel::Error); }
};

// The frame (counted from the moment of the request) on which a clock that
// advances by `step` a frame first reaches `seconds`.
inline int FrameReaching(double seconds, double step = kFrame) {
  return static_cast<int>(std::ceil(seconds / step - 1e-6));
}

}  // namespace mvtest
