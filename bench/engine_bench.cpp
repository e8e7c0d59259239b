// One frame of the engine: empty, and a busy scene of 500 objects with 200
// updating scripts, 100 pending delayed calls and 100 running step sequences.
// Also the cost of resuming step sequences through the runner's tick,
// against std::function calls and bare coroutine resumes.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/script/frame_pool.h"
#include "engine/script/scheduler.h"

namespace {

struct Spinner : mv::Behaviour {
  MV_SCRIPT(Spinner)
 public:
  void Update() override { transform().SetLocalRotation(transform().localRotation() + 1.0f); }
};

struct Ticker : mv::Behaviour {
  MV_SCRIPT(Ticker)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<Ticker>& m) { m.Add("Tick", &Ticker::Tick); }
  void Tick() { ++ticks; }
  mv::Routine Beat(bool everyFrame) {
    for (;;) {
      ++beats;
      if (everyFrame)
        co_await mv::NextFrame();
      else
        co_await mv::Wait(0.1);
    }
  }
  mv::Routine Once() {
    ++beats;
    co_await mv::NextFrame();
  }
  int ticks = 0, beats = 0;
};

std::filesystem::path BenchDir() {
  auto d = std::filesystem::temp_directory_path() / "medivane-bench";
  std::filesystem::create_directories(d);
  return d;
}

std::unique_ptr<mv::Engine> MakeEngine() {
  mv::Log::SetPrintLevel(mv::LogLevel::Off);
  mv::EngineConfig cfg;
  cfg.dataDir = BenchDir();
  return std::make_unique<mv::Engine>(cfg);
}

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(mv::bench::Allocations() - before) / static_cast<double>(state.iterations()));
}

void BM_FrameEmpty(benchmark::State& state) {
  auto engine = MakeEngine();
  for (int i = 0; i < 120; ++i) engine->Step();
  const auto before = mv::bench::Allocations();
  for (auto _ : state) engine->Step();
  ReportAllocations(state, before);
}
BENCHMARK(BM_FrameEmpty)->Name("frame/empty");

void BM_FrameBusy(benchmark::State& state) {
  auto engine = MakeEngine();
  engine->scheduler().Reserve(256);
  engine->routines().Reserve(256);
  mv::GameObject* root = engine->CreateObject("root");
  std::vector<Ticker*> tickers;
  for (int i = 0; i < 500; ++i) {
    mv::GameObject* parent = (i % 10 == 0) ? root : root->child(root->childCount() - 1);
    mv::GameObject* g = parent->CreateChild("obj" + std::to_string(i));
    g->transform.SetLocalPosition({static_cast<float>(i % 40) * 40.f - 800.f, static_cast<float>(i / 40) * 40.f - 500.f, 0});
    if (i < 200) g->AddComponent<Spinner>();
    if (i >= 200 && i < 300) tickers.push_back(g->AddComponent<Ticker>());
  }
  engine->Step();
  for (std::size_t i = 0; i < tickers.size(); ++i) {
    // 100 delayed calls pending at any moment: each fires every 0.5 s and is set again.
    tickers[i]->InvokeRepeating("Tick", 0.5 + static_cast<double>(i) * 0.005, 0.5);
    tickers[i]->StartCoroutine(tickers[i]->Beat(i % 2 == 0), "Beat");
  }
  for (int i = 0; i < 120; ++i) engine->Step();
  const auto before = mv::bench::Allocations();
  for (auto _ : state) engine->Step();
  ReportAllocations(state, before);
  state.counters["routines"] = static_cast<double>(engine->routines().size());
  state.counters["pending_calls"] = static_cast<double>(engine->scheduler().size());
}
BENCHMARK(BM_FrameBusy)->Name("frame/busy_500");

// Resuming step sequences the way the game does: kResumers routines, each
// waiting on a Wait that comes due in every tick, resumed by the runner's
// tick. Against the same number of std::function calls and of bare
// std::coroutine_handle resumes of a coroutine doing the same work (count,
// then suspend on a wait that reads the clock and sets its target).
constexpr int kResumers = 1000;
constexpr double kTick = 1.0 / 60.0;

mv::Routine Waiting(int& n) {
  for (;;) {
    ++n;
    co_await mv::Wait(kTick);
  }
}

void ReportResumes(benchmark::State& state, std::uint64_t before, int n, std::int64_t expected) {
  state.SetItemsProcessed(state.iterations() * kResumers);
  state.counters["allocs_per_iter"] =
      benchmark::Counter(static_cast<double>(mv::bench::Allocations() - before) / static_cast<double>(state.iterations()));
  if (n != expected) state.SkipWithError("not every routine was resumed in every tick");
}

void BM_RoutineResumeOurs(benchmark::State& state) {
  auto engine = MakeEngine();
  auto* owner = engine->CreateObject("owner")->AddComponent<Ticker>();
  mv::RoutineRunner& runner = engine->routines();
  runner.Reserve(kResumers);
  engine->Step();
  int n = 0;
  for (int i = 0; i < kResumers; ++i) runner.Start(*owner, Waiting(n), "Waiting");
  // The engine's clocks stand still here: the runner's tick gets its own readings.
  double now = mv::Time::time();
  std::uint64_t frame = mv::Time::frameCount();
  std::int64_t ticks = 0;
  auto tick = [&] {
    now += kTick;
    runner.RunDue(now, now, ++frame);
    ++ticks;
  };
  for (int i = 0; i < 10; ++i) tick();
  const auto before = mv::bench::Allocations();
  for (auto _ : state) tick();
  ReportResumes(state, before, n, kResumers * (ticks + 1));
}
BENCHMARK(BM_RoutineResumeOurs)->Name("routine_resume/ours");

void BM_RoutineResumeStdFunction(benchmark::State& state) {
  int n = 0;
  std::vector<std::function<void()>> calls;
  for (int i = 0; i < kResumers; ++i) calls.emplace_back([&n] { ++n; });
  std::int64_t ticks = 0;
  const auto before = mv::bench::Allocations();
  for (auto _ : state) {
    for (auto& f : calls) f();
    benchmark::DoNotOptimize(n);
    ++ticks;
  }
  ReportResumes(state, before, n, kResumers * ticks);
}
BENCHMARK(BM_RoutineResumeStdFunction)->Name("routine_resume/std_function");

// A bare coroutine with the same body as Waiting: its wait sets a target on
// the same clock; whoever holds the handle resumes it.
struct RawTask {
  struct promise_type {
    double target = 0;
    RawTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept { std::terminate(); }
  };
  std::coroutine_handle<promise_type> handle;
};

struct RawWait {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RawTask::promise_type> h) const noexcept {
    h.promise().target = mv::Time::time() + seconds;
  }
  void await_resume() const noexcept {}
};

RawTask RawWaiting(int& n) {
  for (;;) {
    ++n;
    co_await RawWait{kTick};
  }
}

void BM_RoutineResumeRaw(benchmark::State& state) {
  int n = 0;
  std::vector<std::coroutine_handle<RawTask::promise_type>> handles;
  for (int i = 0; i < kResumers; ++i) {
    handles.push_back(RawWaiting(n).handle);
    handles.back().resume();  // up to its first wait, as a started routine
  }
  std::int64_t ticks = 0;
  const auto before = mv::bench::Allocations();
  for (auto _ : state) {
    for (auto h : handles) h.resume();
    benchmark::DoNotOptimize(n);
    ++ticks;
  }
  ReportResumes(state, before, n, kResumers * (ticks + 1));
  for (auto h : handles) h.destroy();
}
BENCHMARK(BM_RoutineResumeRaw)->Name("routine_resume/raw_coroutine");

// The floor of resuming these routines at all: the same routines, each
// resumed straight from a list and asked what it waits for next, its target
// written beside it. No order, no queue, nothing stopped, nothing nested:
// what any scheduler of this routine type pays before it keeps a single
// promise of its own.
void BM_RoutineResumeFloor(benchmark::State& state) {
  int n = 0;
  std::vector<mv::Routine> routines;
  std::vector<double> targets(kResumers);
  routines.reserve(kResumers);
  for (int i = 0; i < kResumers; ++i) {
    routines.push_back(Waiting(n));
    routines.back().Resume();  // up to its first wait, as a started routine
  }
  std::int64_t ticks = 0;
  const auto before = mv::bench::Allocations();
  for (auto _ : state) {
    for (std::size_t i = 0; i < routines.size(); ++i) {
      const mv::RoutineState& st = routines[i].outer();
      st.leaf.resume();
      if (st.kind == mv::WaitKind::GameTime) targets[i] = st.target;
    }
    benchmark::DoNotOptimize(targets.data());
    ++ticks;
  }
  ReportResumes(state, before, n, kResumers * (ticks + 1));
}
BENCHMARK(BM_RoutineResumeFloor)->Name("routine_resume/floor");

// Starting a step sequence: at most one frame from the pool, no other allocation.
void BM_StartRoutine(benchmark::State& state) {
  auto engine = MakeEngine();
  auto* t = engine->CreateObject("t")->AddComponent<Ticker>();
  engine->routines().Reserve(1024);
  engine->Step();
  for (int i = 0; i < 64; ++i) {
    t->StartCoroutine(t->Once(), "Once");
    engine->Step();
  }
  const auto before = mv::bench::Allocations();
  const auto poolBefore = mv::FramePool::Outstanding();
  std::size_t peakFrames = 0;
  for (auto _ : state) {
    t->StartCoroutine(t->Once(), "Once");
    peakFrames = std::max(peakFrames, mv::FramePool::Outstanding() - poolBefore);
    engine->Step();  // resumes it to its end
  }
  state.counters["allocs_per_start"] =
      benchmark::Counter(static_cast<double>(mv::bench::Allocations() - before) / static_cast<double>(state.iterations()));
  state.counters["frames_per_start"] = static_cast<double>(peakFrames);
}
BENCHMARK(BM_StartRoutine)->Name("routine_start/ours");

// Stopping a step sequence from a script's Update while 1,000 others wait:
// the stopped one's frame is destroyed at once, after its places in the
// queues are dropped (one pass over them).
void BM_StopRoutine(benchmark::State& state) {
  auto engine = MakeEngine();
  auto* t = engine->CreateObject("t")->AddComponent<Ticker>();
  engine->routines().Reserve(1100);
  engine->Step();
  for (int i = 0; i < 1000; ++i) t->StartCoroutine(t->Beat(false), "Beat");
  for (int i = 0; i < 3; ++i) engine->Step();
  const auto before = mv::bench::Allocations();
  for (auto _ : state) {
    const std::uint64_t id = t->StartCoroutine(t->Beat(false), "Beat");
    engine->Step();  // it waits among the others
    t->StopCoroutine(id);
  }
  state.counters["allocs_per_iter"] =
      benchmark::Counter(static_cast<double>(mv::bench::Allocations() - before) / static_cast<double>(state.iterations()));
  state.counters["routines"] = static_cast<double>(engine->routines().size());
}
BENCHMARK(BM_StopRoutine)->Name("routine_stop/1000_waiting");

}  // namespace

BENCHMARK_MAIN();
