// Step sequences: they run at once to their first wait, nest, and die with
// their object (their locals destroyed, never resumed afterwards).
#include <gtest/gtest.h>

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

// Counts live instances, to prove a frame's locals are destroyed.
struct Counted {
  static inline int live = 0;
  Counted() { ++live; }
  Counted(const Counted&) { ++live; }
  ~Counted() { --live; }
};

struct Stepper : mv::Behaviour {
  MV_SCRIPT(Stepper)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<Stepper>& m) {
    m.Add("Outer", &Stepper::Outer).Add("Named", &Stepper::Named).Add("Forever", &Stepper::Forever);
  }
  Routine Inner(int n) {
    Counted c;
    steps.push_back("inner-start-" + std::to_string(n));
    co_await mv::Wait(0.1);
    steps.push_back("inner-end-" + std::to_string(n));
  }
  Routine Outer() {
    Counted c;
    steps.push_back("outer-start");
    co_await Inner(1);
    co_await Inner(2);
    co_await mv::NextFrame();
    steps.push_back("outer-end");
  }
  Routine Named(std::string word, int times) {
    for (int i = 0; i < times; ++i) {
      steps.push_back(word);
      co_await mv::Wait(0.05);
    }
  }
  Routine Forever() {
    Counted c;
    for (;;) {
      ++ticks;
      co_await mv::NextFrame();
    }
  }
  Routine StopsItself() {
    steps.push_back("before");
    co_await mv::NextFrame();
    StopAllCoroutines();
    steps.push_back("after-stop-call");  // the rest of this step still runs
    co_await mv::NextFrame();
    steps.push_back("never");
  }
  enum class On { Game, Real, Frame };
  // Waits once, on the clock given, and notes its tag and the game time it went on at.
  Routine Tagged(std::string tag, On on, double seconds) {
    Counted c;
    if (on == On::Game) co_await mv::Wait(seconds);
    if (on == On::Real) co_await mv::WaitRealtime(seconds);
    if (on == On::Frame) co_await mv::NextFrame();
    steps.push_back(tag);
    at.push_back(mv::Time::time());
  }
  std::vector<std::string> steps;
  std::vector<double> at;
  int ticks = 0;
};

class RoutinesTest : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Counted::live = 0;
    s = engine().CreateObject("stepper")->AddComponent<Stepper>();
    engine().Step();
  }
  Stepper* s = nullptr;
};

TEST_F(RoutinesTest, RunsAtOnceToTheFirstWaitAndNestsInOrder) {
  s->StartCoroutine("Outer");
  EXPECT_EQ(s->steps, (std::vector<std::string>{"outer-start", "inner-start-1"}));
  engine().RunFor(0.5);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"outer-start", "inner-start-1", "inner-end-1", "inner-start-2",
                                                "inner-end-2", "outer-end"}));
  EXPECT_EQ(Counted::live, 0);
  EXPECT_EQ(engine().routines().size(), 0u);
}

TEST_F(RoutinesTest, StartedByNameWithArguments) {
  s->StartCoroutine("Named", {std::string("beat"), 3});
  engine().RunFor(0.5);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"beat", "beat", "beat"}));
  // Arguments that do not fit are refused with a message.
  EXPECT_EQ(s->StartCoroutine("Named", {3, std::string("beat")}), 0u);
  EXPECT_TRUE(mv::Log::Contains("Stepper.Named: the arguments do not fit"));
}

TEST_F(RoutinesTest, DestroyedWithTheirObjectInTheMiddleOfAWait) {
  s->StartCoroutine("Outer");
  s->StartCoroutine("Forever");
  engine().Step();
  EXPECT_GT(Counted::live, 0);
  mv::Destroy(&s->gameObject());
  engine().Step();
  EXPECT_EQ(Counted::live, 0);  // every frame's locals are gone
  EXPECT_EQ(engine().routines().size(), 0u);
  engine().RunFor(0.5);  // and nothing resumes (ASan would report a use after free)
}

TEST_F(RoutinesTest, HidingTheObjectEndsItsRoutinesForGood) {
  s->StartCoroutine("Forever");
  engine().RunFor(0.1);
  const int before = s->ticks;
  s->gameObject().SetActive(false);
  EXPECT_EQ(Counted::live, 0);
  s->gameObject().SetActive(true);
  engine().RunFor(0.1);
  EXPECT_EQ(s->ticks, before);
  // A routine cannot be started on a hidden object.
  s->gameObject().SetActive(false);
  EXPECT_EQ(s->StartCoroutine("Forever"), 0u);
}

TEST_F(RoutinesTest, StopAllFromInsideARoutineFinishesOnlyThatStep) {
  s->StartCoroutine(s->StopsItself(), "StopsItself");
  s->StartCoroutine("Forever");
  engine().RunFor(0.2);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"before", "after-stop-call"}));
  EXPECT_EQ(s->RunningCoroutines(), 0u);
  EXPECT_EQ(Counted::live, 0);
}

TEST_F(RoutinesTest, StopCoroutineEndsJustThatOne) {
  const auto a = s->StartCoroutine("Forever");
  s->StartCoroutine("Named", {std::string("x"), 100});
  ASSERT_NE(a, 0u);
  s->StopCoroutine(a);
  EXPECT_EQ(s->RunningCoroutines(), 1u);
}

TEST_F(RoutinesTest, RoutinesDueInTheSameFrameGoOnInTheOrderTheyStarted) {
  // All four come due in the next frame (1/60 s), whatever they wait on;
  // the last waits less than the first.
  using On = Stepper::On;
  s->StartCoroutine(s->Tagged("a", On::Game, 0.012), "a");
  s->StartCoroutine(s->Tagged("b", On::Real, 0.004), "b");
  s->StartCoroutine(s->Tagged("c", On::Frame, 0), "c");
  s->StartCoroutine(s->Tagged("d", On::Game, 0.002), "d");
  engine().Step();
  EXPECT_EQ(s->steps, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(engine().routines().size(), 0u);
}

TEST_F(RoutinesTest, AShorterWaitStartedLaterGoesOnFirst) {
  using On = Stepper::On;
  const double start = mv::Time::time();
  s->StartCoroutine(s->Tagged("half", On::Game, 0.5), "half");
  s->StartCoroutine(s->Tagged("tenth", On::Game, 0.1), "tenth");
  s->StartCoroutine(s->Tagged("third", On::Game, 0.3), "third");
  s->StartCoroutine(s->Tagged("real", On::Real, 0.2), "real");
  engine().RunFor(0.6);
  ASSERT_EQ(s->steps, (std::vector<std::string>{"tenth", "real", "third", "half"}));
  const double waits[] = {0.1, 0.2, 0.3, 0.5};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_GE(s->at[i] + 1e-9, start + waits[i]) << s->steps[i];
    EXPECT_LE(s->at[i], start + waits[i] + 1.0 / 60.0 + 1e-9) << s->steps[i];
  }
}

TEST_F(RoutinesTest, RoutinesStartedAfterManyWereStoppedRunOnceEach) {
  // Hundreds of long waits stopped in the middle leave nothing behind that
  // could wake the routines started after them, in their places.
  using On = Stepper::On;
  std::vector<std::uint64_t> ids;
  for (int i = 0; i < 300; ++i) ids.push_back(s->StartCoroutine(s->Tagged("long", On::Game, 0.05), "long"));
  for (std::size_t i = 0; i < ids.size(); i += 2) s->StopCoroutine(ids[i]);
  s->StopAllCoroutines();
  EXPECT_EQ(Counted::live, 0);
  EXPECT_EQ(engine().routines().size(), 0u);
  for (int i = 0; i < 300; ++i) s->StartCoroutine(s->Tagged("short", On::Game, 0.1), "short");
  engine().RunFor(0.3);
  EXPECT_EQ(s->steps, std::vector<std::string>(300, "short"));
  EXPECT_EQ(Counted::live, 0);
  EXPECT_EQ(engine().routines().size(), 0u);
}

}  // namespace
