// One frame of the engine: empty, and a busy scene of 500 objects with 200
// updating scripts, 100 pending delayed calls and 100 running step sequences.
// Also the cost of resuming a step sequence against a std::function call.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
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

// Resuming a suspended step sequence, against calling a std::function.
mv::Routine Looping(int& n) {
  for (;;) {
    ++n;
    co_await mv::NextFrame();
  }
}

void BM_ResumeRoutine(benchmark::State& state) {
  auto engine = MakeEngine();
  int n = 0;
  mv::Routine r = Looping(n);
  r.Resume();
  for (auto _ : state) {
    r.Resume();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ResumeRoutine)->Name("resume/routine");

void BM_CallStdFunction(benchmark::State& state) {
  int n = 0;
  std::function<void()> f = [&n] { ++n; };
  benchmark::DoNotOptimize(f);
  for (auto _ : state) {
    f();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_CallStdFunction)->Name("resume/std_function");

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

}  // namespace

BENCHMARK_MAIN();
