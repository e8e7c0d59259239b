// The routine runner against a plain model of the game's clocks: many step
// sequences with waits of different lengths and clocks, frame after frame, run
// exactly when their waits are over and, within a frame, in the order they
// were started; stopping, failing, destroyed scripts and routines started in
// the middle of a frame keep to the same rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/script/scheduler.h"
#include "support/engine_fixture.h"

namespace {

using mv::Routine;

// Every test frame is 1/64 s of game time and of real time, and every wait is
// a whole number of frames less a 2^-20 s margin: all the clocks' sums are
// exact, so waits of equal ends have equal targets.
constexpr double kDt = 1.0 / 64;
constexpr double kSlack = 1.0 / (1 << 20);

enum class Clock { Game, Real, Frame };

struct Step {
  int routine;
  std::uint64_t frame;
  bool operator==(const Step&) const = default;
};

void PrintTo(const Step& s, std::ostream* os) { *os << "#" << s.routine << "@" << s.frame; }

struct Waiter : mv::Behaviour {
  MV_SCRIPT(Waiter)
 public:
  // Notes each step, then waits `frames[k]` frames on its clock (a frame
  // wait is one frame whatever the number says).
  Routine Steps(int me, Clock clock, std::vector<int> frames) {
    for (int n : frames) {
      log->push_back({me, mv::Time::frameCount()});
      const double s = n * kDt - kSlack;
      if (clock == Clock::Game) co_await mv::Wait(s);
      if (clock == Clock::Real) co_await mv::WaitRealtime(s);
      if (clock == Clock::Frame) co_await mv::NextFrame();
    }
    log->push_back({me, mv::Time::frameCount()});
  }
  // One step a frame on a wait of no length: never twice in one frame.
  Routine NoWait(int me) {
    for (;;) {
      log->push_back({me, mv::Time::frameCount()});
      co_await mv::Wait(0);
    }
  }
  std::vector<Step>* log = nullptr;
};

// Waits `frames` frames, then stops the routines whose ids `stop` holds by then.
struct Stopper : mv::Behaviour {
  MV_SCRIPT(Stopper)
 public:
  Routine Once(Waiter* w, int frames, const std::vector<std::uint64_t>* stop) {
    co_await mv::Wait(frames * kDt - kSlack);
    for (std::uint64_t id : *stop) w->StopCoroutine(id);
  }
};

struct SelfStop : mv::Behaviour {
  MV_SCRIPT(SelfStop)
 public:
  Routine Beat(int me, int stopAt) {
    for (int k = 0;; ++k) {
      beats.push_back(me);
      if (k == stopAt) StopAllCoroutines();
      co_await mv::Wait(kDt - kSlack);
    }
  }
  // Stops its own script, then goes on into a nested routine that waits:
  // the step ends there, and nothing of it runs again.
  Routine StopThenNest(int me, int stopAt) {
    for (int k = 0;; ++k) {
      beats.push_back(me);
      if (k == stopAt) {
        StopAllCoroutines();
        co_await Inner(me + 100);
      }
      co_await mv::Wait(kDt - kSlack);
    }
  }
  Routine Inner(int me) {
    for (;;) {
      beats.push_back(me);
      co_await mv::Wait(kDt - kSlack);
    }
  }
  std::vector<int> beats;
};

struct Failing : mv::Behaviour {
  MV_SCRIPT(Failing)
 public:
  Routine Beat(int failAt) {
    for (int k = 0;; ++k) {
      if (k == failAt) throw std::runtime_error("pulse lost");
      ++beats;
      co_await mv::Wait(kDt - kSlack);
    }
  }
  int beats = 0;
};

// A nested routine that fails after a frame, under a parent that catches it
// and goes on, and under one that does not.
struct Nesting : mv::Behaviour {
  MV_SCRIPT(Nesting)
 public:
  Routine Child() {
    co_await mv::Wait(kDt - kSlack);
    throw std::runtime_error("valve stuck");
  }
  Routine Catches() {
    try {
      co_await Child();
    } catch (const std::runtime_error& e) {
      caught.push_back(e.what());
    }
    co_await mv::Wait(kDt - kSlack);
    ++after;
  }
  Routine Passes() {
    co_await Child();
    ++after;  // never reached
  }
  std::vector<std::string> caught;
  int after = 0;
};

struct Killer : mv::Behaviour {
  MV_SCRIPT(Killer)
 public:
  Routine Kill(mv::GameObject* victim) {
    co_await mv::Wait(3 * kDt - kSlack);
    mv::Destroy(victim);
  }
};

struct Spawner : mv::Behaviour {
  MV_SCRIPT(Spawner)
 public:
  Routine Spawn(Waiter* into) {
    co_await mv::Wait(kDt - kSlack);
    for (int i = 0; i < 100; ++i) into->StartCoroutine(into->Steps(100 + i, Clock::Game, {1, 1}), "Steps");
  }
};

class RunnerTest : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    a = Make("a");
    b = Make("b");
    engine().Step(kDt);
  }
  Waiter* Make(const char* name) {
    auto* w = engine().CreateObject(name)->AddComponent<Waiter>();
    w->log = &log;
    return w;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().Step(kDt);
  }
  // The steps the model expects of `waits[i]` routines started in order at
  // frame `from`, none stopped, up to frame `to`: each frame's due routines in
  // the order they were started.
  static std::vector<Step> Expected(const std::vector<std::vector<int>>& waits, const std::vector<Clock>& clocks,
                                    std::uint64_t from, std::uint64_t to) {
    std::vector<Step> out;
    std::vector<std::uint64_t> next(waits.size(), from);
    std::vector<std::size_t> done(waits.size(), 0);
    for (std::size_t i = 0; i < waits.size(); ++i) {  // the first steps run at once, as each starts
      out.push_back({static_cast<int>(i), from});
      next[i] = from + static_cast<std::uint64_t>(clocks[i] == Clock::Frame ? 1 : waits[i][0]);
      done[i] = 1;
    }
    for (std::uint64_t f = from + 1; f <= to; ++f)
      for (std::size_t i = 0; i < waits.size(); ++i) {
        if (done[i] > waits[i].size() || next[i] != f) continue;
        out.push_back({static_cast<int>(i), f});
        if (done[i] < waits[i].size())
          next[i] = f + static_cast<std::uint64_t>(clocks[i] == Clock::Frame ? 1 : waits[i][done[i]]);
        ++done[i];
      }
    return out;
  }
  std::vector<Step> log;
  Waiter* a = nullptr;
  Waiter* b = nullptr;
};

TEST_F(RunnerTest, EveryRoutineRunsWhenItsWaitIsOverInTheOrderTheyStarted) {
  // Cases: one length for all (the common frame), lengths that let later
  // starters come due among earlier ones, and both clocks and frame waits mixed.
  struct Case {
    const char* name;
    int routines;
    int lengths;  // waits of 1..lengths frames
    bool fixed;   // routine i always waits 1 + i % lengths frames; else at random
    bool mixClocks;
  };
  const Case cases[] = {
      {"same length", 100, 1, true, false},          {"the second waits twice as long", 2, 2, true, false},
      {"lengths 1-3 in turn", 30, 3, true, false},    {"lengths 1-4", 60, 4, false, false},
      {"lengths 1-7, all clocks", 50, 7, false, true},
  };
  for (const Case& c : cases) {
    log.clear();
    std::uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return seed >> 8;
    };
    std::vector<std::vector<int>> waits(static_cast<std::size_t>(c.routines));
    std::vector<Clock> clocks(waits.size(), Clock::Game);
    for (std::size_t i = 0; i < waits.size(); ++i) {
      for (int k = 0; k < 40; ++k)
        waits[i].push_back(1 + static_cast<int>((c.fixed ? static_cast<std::uint32_t>(i) : next()) % static_cast<std::uint32_t>(c.lengths)));
      if (c.mixClocks) clocks[i] = static_cast<Clock>(next() % 3);
    }
    const std::uint64_t from = mv::Time::frameCount();
    for (std::size_t i = 0; i < waits.size(); ++i) a->StartCoroutine(a->Steps(static_cast<int>(i), clocks[i], waits[i]), "Steps");
    Frames(300);
    EXPECT_EQ(log, Expected(waits, clocks, from, from + 300)) << c.name;
    EXPECT_EQ(engine().routines().size(), 0u) << c.name;
  }
}

TEST_F(RunnerTest, StoppedRoutinesNeverRunAgainWhereverTheyWait) {
  // Stopped from outside between frames, and by other routines in the
  // middle of a frame: one that runs before their turn and one after it.
  std::vector<std::uint64_t> before, after;
  auto* early = engine().CreateObject("early")->AddComponent<Stopper>();
  early->StartCoroutine(early->Once(a, 6, &before), "Once");
  std::vector<std::uint64_t> ids;
  for (int i = 0; i < 20; ++i) ids.push_back(a->StartCoroutine(a->Steps(i, Clock::Game, std::vector<int>(50, 1)), "Steps"));
  auto* late = engine().CreateObject("late")->AddComponent<Stopper>();
  late->StartCoroutine(late->Once(a, 6, &after), "Once");
  before = {ids[10], ids[11]};
  after = {ids[0], ids[19]};
  const std::uint64_t from = mv::Time::frameCount();
  Frames(3);
  a->StopCoroutine(ids[3]);
  Frames(10);
  std::vector<std::uint64_t> last(20, 0);
  for (const Step& st : log) last[static_cast<std::size_t>(st.routine)] = st.frame;
  EXPECT_EQ(last[3], from + 3);    // its last frame before it was stopped
  EXPECT_EQ(last[10], from + 5);   // stopped in frame 6 before its turn
  EXPECT_EQ(last[11], from + 5);
  EXPECT_EQ(last[0], from + 6);    // stopped in frame 6 after its turn
  EXPECT_EQ(last[19], from + 6);
  for (int i : {1, 2, 4, 9, 12, 18}) EXPECT_EQ(last[static_cast<std::size_t>(i)], from + 13) << i;
  EXPECT_EQ(a->RunningCoroutines(), 15u);
}

TEST_F(RunnerTest, ARoutineThatStopsItsOwnScriptFinishesOnlyThatStep) {
  auto* s = engine().CreateObject("self")->AddComponent<SelfStop>();
  for (int i = 0; i < 5; ++i) s->StartCoroutine(s->Beat(i, i == 2 ? 3 : -1), "Beat");
  Frames(10);
  // Frames 0..3 ran 0, 1, 2 (which stopped all in frame 3), and nothing after it.
  const std::vector<int> expected = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2};
  EXPECT_EQ(s->beats, expected);
  EXPECT_EQ(s->RunningCoroutines(), 0u);
  EXPECT_EQ(engine().routines().size(), 0u);
}

TEST_F(RunnerTest, ARoutineThatStopsItselfAndThenWaitsInANestedRoutineNeverRunsAgain) {
  // Three routines of one rhythm; the middle one stops its script in its
  // second step and goes on into a nested wait in the same step.
  auto* s = engine().CreateObject("self")->AddComponent<SelfStop>();
  for (int i = 0; i < 3; ++i) s->StartCoroutine(s->StopThenNest(i, i == 1 ? 1 : -1), "StopThenNest");
  Frames(6);
  const std::vector<int> expected = {0, 1, 2, 0, 1, 101};
  EXPECT_EQ(s->beats, expected);
  EXPECT_EQ(s->RunningCoroutines(), 0u);
  EXPECT_EQ(engine().routines().size(), 0u);
  // The places they held serve new routines, each once a frame.
  s->beats.clear();
  for (int i = 0; i < 3; ++i) s->StartCoroutine(s->Inner(10 + i), "Inner");
  Frames(2);
  const std::vector<int> again = {10, 11, 12, 10, 11, 12, 10, 11, 12};
  EXPECT_EQ(s->beats, again);
}

TEST_F(RunnerTest, AFailingRoutineIsReportedOnceAndTheOthersGoOn) {
  auto* f = engine().CreateObject("heart")->AddComponent<Failing>();
  for (int i = 0; i < 10; ++i) f->StartCoroutine(f->Beat(i == 4 ? 3 : -1), "Beat");
  Frames(20);
  EXPECT_EQ(mv::Log::Count("Exception in Failing.Beat on 'heart': pulse lost", mv::LogLevel::Error), 1u);
  EXPECT_EQ(f->RunningCoroutines(), 9u);
  EXPECT_EQ(f->beats, 9 * 21 + 3);
  // Its place is taken by the next one started, which runs as any other.
  const int before = f->beats;
  f->StartCoroutine(f->Beat(-1), "Beat");
  Frames(1);
  EXPECT_EQ(f->beats, before + 1 + 10);
}

TEST_F(RunnerTest, RoutinesOfADestroyedScriptStopWithItEvenInTheMiddleOfAFrame) {
  auto* k = engine().CreateObject("killer")->AddComponent<Killer>();
  for (int i = 0; i < 4; ++i) a->StartCoroutine(a->Steps(i, Clock::Game, std::vector<int>(50, 1)), "Steps");
  k->StartCoroutine(k->Kill(&b->gameObject()), "Kill");
  for (int i = 4; i < 8; ++i) b->StartCoroutine(b->Steps(i, Clock::Game, std::vector<int>(50, 1)), "Steps");
  const std::uint64_t from = mv::Time::frameCount();
  Frames(8);
  for (const Step& st : log)
    if (st.routine >= 4) {
      EXPECT_LE(st.frame, from + 3) << st.routine;  // at most the frame it was destroyed in
    }
  std::size_t ofA = 0;
  for (const Step& st : log)
    if (st.routine < 4) ++ofA;
  EXPECT_EQ(ofA, 4u * 9u);  // a's four kept their every frame
  EXPECT_EQ(engine().routines().size(), 4u);
}

TEST_F(RunnerTest, AWaitOfNoTimeRunsOnceAFrame) {
  a->StartCoroutine(a->NoWait(0), "NoWait");
  for (int i = 1; i < 30; ++i) a->StartCoroutine(a->Steps(i, Clock::Game, std::vector<int>(50, 1)), "Steps");
  log.clear();
  Frames(5);
  std::size_t mine = 0;
  for (const Step& st : log) mine += st.routine == 0;
  EXPECT_EQ(mine, 5u);
  EXPECT_EQ(log.size(), 5u * 30u);
}

TEST_F(RunnerTest, RoutinesStartedInTheMiddleOfAFrameWaitForTheNext) {
  // One routine starts a hundred more from inside its step (the runner's
  // tables grow under it): each of them runs its first step at once, the next
  // ones from the next frame on, behind the ones already running.
  for (int i = 0; i < 3; ++i) a->StartCoroutine(a->Steps(i, Clock::Game, std::vector<int>(10, 1)), "Steps");
  auto* sp = engine().CreateObject("spawner")->AddComponent<Spawner>();
  sp->StartCoroutine(sp->Spawn(b), "Spawn");
  const std::uint64_t from = mv::Time::frameCount();
  log.clear();
  Frames(3);
  std::vector<Step> expected;
  for (int i = 0; i < 3; ++i) expected.push_back({i, from + 1});
  for (int i = 0; i < 100; ++i) expected.push_back({100 + i, from + 1});
  for (std::uint64_t f = from + 2; f <= from + 3; ++f) {
    for (int i = 0; i < 3; ++i) expected.push_back({i, f});
    for (int i = 0; i < 100; ++i) expected.push_back({100 + i, f});
  }
  EXPECT_EQ(log, expected);
  EXPECT_EQ(engine().routines().size(), 3u);
}

TEST_F(RunnerTest, ManyStoppedInTheMiddleOfLongWaitsLeaveTheOthersInOrder) {
  // Enough stopped at once that their stale places are swept from the
  // queues, after the queues have wrapped around many times.
  std::vector<std::uint64_t> ids;
  for (int i = 0; i < 200; ++i) ids.push_back(a->StartCoroutine(a->Steps(i, Clock::Game, std::vector<int>(100, i % 2 ? 1 : 3)), "Steps"));
  Frames(40);
  for (std::size_t i = 0; i < ids.size(); i += 4) a->StopCoroutine(ids[i]);
  for (std::size_t i = 1; i < ids.size(); i += 4) a->StopCoroutine(ids[i]);
  log.clear();
  const std::uint64_t from = mv::Time::frameCount();
  Frames(12);
  // Every frame: the ones left (i % 4 is 2 or 3), each in start order, the
  // slow ones (i % 4 == 2) every third frame on the rhythm they started with.
  std::vector<Step> expected;
  for (std::uint64_t f = from + 1; f <= from + 12; ++f)
    for (int i = 2; i < 200; ++i) {
      if (i % 4 == 3) expected.push_back({i, f});
      if (i % 4 == 2 && (f - from + 40) % 3 == 0) expected.push_back({i, f});
    }
  EXPECT_EQ(log, expected);
  EXPECT_EQ(a->RunningCoroutines(), 100u);
}

TEST_F(RunnerTest, SweepingTheStalePlacesOfManyStoppedKeepsTheStartOrder) {
  // The first waits one frame, the second two: every other frame both are
  // due together, the second's place in front of the first's. A hundred
  // long real-time waits stopped at once between two such frames get their
  // places swept from the queues.
  const std::vector<std::vector<int>> waits = {std::vector<int>(30, 1), std::vector<int>(30, 2)};
  const std::vector<Clock> clocks = {Clock::Game, Clock::Game};
  const std::uint64_t from = mv::Time::frameCount();
  for (int i = 0; i < 2; ++i) a->StartCoroutine(a->Steps(i, Clock::Game, waits[static_cast<std::size_t>(i)]), "Steps");
  for (int i = 2; i < 102; ++i) b->StartCoroutine(b->Steps(i, Clock::Real, {100}), "Steps");
  Frames(3);
  b->StopAllCoroutines();
  Frames(12);
  std::vector<Step> ofA;
  for (const Step& st : log)
    if (st.routine < 2) ofA.push_back(st);
  EXPECT_EQ(ofA, Expected(waits, clocks, from, from + 15));
  EXPECT_EQ(engine().routines().size(), 2u);
}

TEST_F(RunnerTest, ANestedFailureReachesItsParentOrIsReportedOnce) {
  auto* n = engine().CreateObject("valve")->AddComponent<Nesting>();
  n->StartCoroutine(n->Catches(), "Catches");
  n->StartCoroutine(n->Passes(), "Passes");
  for (int i = 0; i < 3; ++i) n->StartCoroutine(n->Catches(), "Catches");
  Frames(5);
  EXPECT_EQ(n->caught, std::vector<std::string>(4, "valve stuck"));
  EXPECT_EQ(n->after, 4);
  EXPECT_EQ(mv::Log::Count("valve stuck", mv::LogLevel::Error), 1u);
  EXPECT_EQ(mv::Log::Count("Exception in Nesting.Passes on 'valve': valve stuck", mv::LogLevel::Error), 1u);
  EXPECT_EQ(engine().routines().size(), 0u);
}

}  // namespace
