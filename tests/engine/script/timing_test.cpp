// Delayed calls, repeating calls and step sequences against the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/script/scheduler.h"
#include "support/engine_fixture.h"

namespace {

using mv::Routine;
using mv::Time;

// Schedules calls and routines by method name on a scripted object, runs the engine for a span of
// seconds and checks when they landed. RegisterMethods makes the methods reachable by name, and
// the methods write clock readings into the object's own fields, which the tests read afterwards.
// The engine and its clock are shared within a test, so the one that stops time also restarts it.
// kFrame is the tolerance, one frame at 60 per second.
constexpr double kFrame = 1.0 / 60.0;

struct Clocked : mv::Behaviour {
  MV_SCRIPT(Clocked)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<Clocked>& m) {
    m.Add("Ping", &Clocked::Ping).Add("WaitGame", &Clocked::WaitGame).Add("WaitReal", &Clocked::WaitReal);
  }
  void Ping() { pings.push_back(Time::time()); }
  Routine WaitGame(float s) {
    co_await mv::Wait(s);
    gameDone = Time::time();
  }
  Routine WaitReal(float s) {
    co_await mv::WaitRealtime(s);
    realDone = Time::unscaledTime();
  }
  std::vector<double> pings;
  // Negative means not reached yet, which is how the tests tell a waiting routine from a finished
  // one.
  double gameDone = -1, realDone = -1;
};

class TimingTest : public mvtest::EngineTest {
 protected:
  Clocked* Make() {
    auto* g = engine().CreateObject("clocked");
    return g->AddComponent<Clocked>();
  }
};

TEST_F(TimingTest, WaitsAndInvokesLandWithinOneFrameOfTheirTarget) {
  for (double delay : {0.0, 0.1, 0.25, 0.4, 1.0, 2.5}) {
    Clocked* c = Make();
    engine().Step();
    const double start = Time::time();
    c->Invoke("Ping", delay);
    c->StartCoroutine("WaitGame", {static_cast<float>(delay)});
    engine().RunFor(delay + 0.2);
    ASSERT_EQ(c->pings.size(), 1u) << "delay " << delay;
    for (double at : {c->pings[0], c->gameDone}) {
      EXPECT_GE(at + 1e-9, start + delay) << "delay " << delay;
      // A call lands on a frame, so it may be up to one frame late. A delay of 0.1 may land until
      // start + 0.117, and a delay of 0 is granted two frames, until start + 0.033.
      EXPECT_LE(at, start + std::max(delay, kFrame) + kFrame + 1e-9) << "delay " << delay;
    }
  }
}

TEST_F(TimingTest, TimeScaleZeroHoldsGameTimeButNotRealtime) {
  Clocked* c = Make();
  engine().Step();
  c->StartCoroutine("WaitGame", {0.5f});
  c->StartCoroutine("WaitReal", {0.5f});
  c->Invoke("Ping", 0.5);
  Time::SetTimeScale(0);
  const double frozen = Time::time();
  engine().RunFor(2.0);
  EXPECT_EQ(Time::time(), frozen);
  EXPECT_LT(c->gameDone, 0);
  EXPECT_TRUE(c->pings.empty());
  EXPECT_GT(c->realDone, 0);
  Time::SetTimeScale(1);
  // The clock stood still, so the whole 0.5 s is still to come; 0.6 s covers it with six frames to
  // spare.
  engine().RunFor(0.6);
  EXPECT_GT(c->gameDone, 0);
  EXPECT_EQ(c->pings.size(), 1u);
}

TEST_F(TimingTest, RepeatingCallsStartCancelAndRestartByName) {
  Clocked* c = Make();
  engine().Step();
  c->InvokeRepeating("Ping", 0.1, 0.2);
  EXPECT_TRUE(c->IsInvoking("Ping"));
  engine().RunFor(1.0);  // at 0.1, 0.3, 0.5, 0.7, 0.9
  EXPECT_EQ(c->pings.size(), 5u);
  for (std::size_t i = 1; i < c->pings.size(); ++i) EXPECT_NEAR(c->pings[i] - c->pings[i - 1], 0.2, kFrame + 1e-9);
  c->CancelInvoke("Ping");
  EXPECT_FALSE(c->IsInvoking("Ping"));
  engine().RunFor(1.0);
  EXPECT_EQ(c->pings.size(), 5u);
  c->InvokeRepeating("Ping", 0, 0.5);
  // The five earlier pings stay in the list, so three more make eight.
  engine().RunFor(1.05);
  EXPECT_EQ(c->pings.size(), 8u);  // at once, +0.5, +1.0
  c->CancelInvoke();
  EXPECT_FALSE(c->IsInvoking());
}

TEST_F(TimingTest, CallsSurviveHidingButNotDestruction) {
  Clocked* c = Make();
  engine().Step();
  c->Invoke("Ping", 0.2);
  c->gameObject().SetActive(false);
  engine().RunFor(0.5);
  EXPECT_EQ(c->pings.size(), 1u);
  c->gameObject().SetActive(true);
  c->Invoke("Ping", 0.2);
  mv::Destroy(&c->gameObject());
  engine().RunFor(0.5);  // nothing fires on the freed script (ASan would say)
  // An empty scheduler shows that the pending call was removed with its object.
  EXPECT_EQ(engine().scheduler().size(), 0u);
}

TEST_F(TimingTest, UnknownNamesAreLoggedNotFatal) {
  Clocked* c = Make();
  c->Invoke("Nope", 0.1);
  EXPECT_EQ(c->StartCoroutine("Ping"), 0u);  // an operation, not a step sequence
  // Runs past the 0.1 s delay, so the message may come at the call or when it falls due.
  engine().RunFor(0.3);
  EXPECT_TRUE(mv::Log::Contains("no operation named Nope", mv::LogLevel::Error));
  EXPECT_TRUE(mv::Log::Contains("no step sequence named Ping", mv::LogLevel::Error));
}

}  // namespace
