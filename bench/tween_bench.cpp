// N concurrent position tweens with easeOutExpo, ours against tweeny, in the
// same binary and on the same objects:
//   tween_start_<N>/{ours,tweeny}   start N tweens (each replacing the one
//                                   before) and take their first step
//   tween_update_<N>/{ours,tweeny}  advance N running tweens by one frame
//   tween_update_<N>/floor          the same frame as a bare loop over arrays
//                                   (N = 1k, 10k, 64k)
//   tween_chain_1k/ours             1,000 one-frame tweens, each completion
//                                   starting the next (no peer)
// Both sides compute the eased position of every tween and write it into the
// object's transform. Ours is driven through TweenSystem::Tick with our own
// clock readings (the tween update alone, no engine frame around it).
// The counters show heap allocations per iteration (operator new calls).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

#ifdef MEDIVANE_HAVE_TWEENY
#include <tweeny/tweeny.h>
#endif

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kLongTween = 60.0;      // seconds: update rounds never see one end
constexpr int kFramesPerRound = 3000;    // 50 s, then all tweens start over (untimed)

// N objects in a headless engine with its own data directory.
class World {
 public:
  explicit World(std::size_t n) {
    mv::Log::SetPrintLevel(mv::LogLevel::Off);
    dir_ = std::filesystem::temp_directory_path() / "medivane-tween-bench";
    std::filesystem::create_directories(dir_);
    mv::EngineConfig cfg;
    cfg.dataDir = dir_;
    engine_ = std::make_unique<mv::Engine>(cfg);
    objects_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      mv::GameObject* g = engine_->CreateObject("t" + std::to_string(i));
      g->transform.SetLocalPosition(Start(i));
      objects_.push_back(g);
    }
    tweens().Reserve(2 * n, n);
  }
  ~World() {
    objects_.clear();
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  mv::TweenSystem& tweens() { return *engine_->GetSystem<mv::TweenSystem>(); }
  const std::vector<mv::GameObject*>& objects() const { return objects_; }

  static mv::Vec3 Start(std::size_t i) { return {static_cast<float>(i % 256), static_cast<float>(i / 256), 0}; }
  // Targets differ from one round to the next, so a new request always takes over.
  static mv::Vec3 Target(std::size_t i, int round) {
    const float r = static_cast<float>(round % 2);
    return {static_cast<float>(i % 256) + 500.f + r, static_cast<float>(i / 256) - 300.f, 0};
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<mv::Engine> engine_;
  std::vector<mv::GameObject*> objects_;
};

void Report(benchmark::State& st, std::size_t n, std::uint64_t allocations) {
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations()) * static_cast<std::int64_t>(n));
  st.counters["allocs_per_iter"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  st.counters["allocs_per_tween"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(n), benchmark::Counter::kAvgIterations);
}

// ---- ours ---------------------------------------------------------------------

// Requests N tweens at clock 0 (the engine's clocks stand still here) and
// takes the tick that starts them.
void StartOurs(World& w, int round, double duration) {
  const auto& objs = w.objects();
  for (std::size_t i = 0; i < objs.size(); ++i)
    mv::Tween::Move(objs[i], World::Target(i, round), duration).Ease(mv::Ease::OutExpo);
  w.tweens().Tick(0, 0);
}

void TweenStartOurs(benchmark::State& st, std::size_t n) {
  World w(n);
  int round = 0;
  for (int i = 0; i < 4; ++i) StartOurs(w, round++, 1.0);  // warm-up: pools at full size
  const std::uint64_t before = mv::bench::Allocations();
  for (auto _ : st) StartOurs(w, round++, 1.0);
  Report(st, n, mv::bench::Allocations() - before);
  if (w.tweens().runningCount() != n) st.SkipWithError("not every tween runs");
}

void TweenUpdateOurs(benchmark::State& st, std::size_t n) {
  World w(n);
  int round = 0;
  StartOurs(w, round++, kLongTween);
  double now = 0;
  for (int i = 0; i < 10; ++i) {
    now += kFrame;
    w.tweens().Tick(now, now);
  }
  std::uint64_t allocations = 0;
  std::uint64_t before = mv::bench::Allocations();
  int frame = 10;
  for (auto _ : st) {
    if (++frame == kFramesPerRound) {
      st.PauseTiming();
      allocations += mv::bench::Allocations() - before;
      StartOurs(w, round++, kLongTween);
      now = 0;
      frame = 0;
      before = mv::bench::Allocations();
      st.ResumeTiming();
    }
    now += kFrame;
    w.tweens().Tick(now, now);
  }
  allocations += mv::bench::Allocations() - before;
  Report(st, n, allocations);
  if (w.tweens().runningCount() != n) st.SkipWithError("not every tween runs");
}

// Tweens of one frame whose completions start the next one: the whole road of
// a request (start, step, end, completion) per frame. No peer: it shows the
// allocations (none after warm-up, the completion's captures sit in place).
struct Chain {
  World* world;
  std::size_t index;
  int round;
  void operator()() const { Next(*world, index, round + 1); }
  static void Next(World& w, std::size_t i, int round) {
    mv::Tween::Move(w.objects()[i], World::Target(i, round), kFrame).OnComplete(Chain{&w, i, round});
  }
};

void TweenChainOurs(benchmark::State& st, std::size_t n) {
  World w(n);
  for (std::size_t i = 0; i < n; ++i) Chain::Next(w, i, 0);
  double now = 0;
  auto tick = [&] {
    now += kFrame;
    w.tweens().Tick(now, now);
  };
  for (int i = 0; i < 10; ++i) tick();
  const std::uint64_t before = mv::bench::Allocations();
  for (auto _ : st) tick();
  Report(st, n, mv::bench::Allocations() - before);
  if (w.tweens().requestCount() != n) st.SkipWithError("the chains broke");
}

// ---- the floor ----------------------------------------------------------------

// The least the update can do: a hand-written loop over arrays of the running
// tweens' numbers (start, 1/duration, from, to, object) that computes the same
// eased positions (easeOutExpo with its exact ends) and writes the same
// transforms, with no bookkeeping at all.
struct FloorTweens {
  std::vector<double> start, invDuration;
  std::vector<float> fromX, fromY, fromZ, toX, toY, toZ;
  std::vector<mv::GameObject*> objects;

  void Begin(const World& w, int round, double now, double duration) {
    const auto& objs = w.objects();
    const std::size_t n = objs.size();
    start.assign(n, now);
    invDuration.assign(n, 1.0 / duration);
    fromX.resize(n), fromY.resize(n), fromZ.resize(n), toX.resize(n), toY.resize(n), toZ.resize(n);
    objects = objs;
    for (std::size_t i = 0; i < n; ++i) {
      const mv::Vec3 from = objs[i]->transform.position(), to = World::Target(i, round);
      fromX[i] = from.x, fromY[i] = from.y, fromZ[i] = from.z;
      toX[i] = to.x, toY[i] = to.y, toZ[i] = to.z;
    }
  }
  [[gnu::noinline]] void Step(double now) {
    const std::size_t n = objects.size();
    for (std::size_t i = 0; i < n; ++i) {
      const float t = static_cast<float>((now - start[i]) * invDuration[i]);
      const float k = t >= 1.f ? 1.f : t > 0.f ? 1.f - std::exp2(-10.f * t) : 0.f;
      objects[i]->transform.SetPosition(
          {fromX[i] + (toX[i] - fromX[i]) * k, fromY[i] + (toY[i] - fromY[i]) * k, fromZ[i] + (toZ[i] - fromZ[i]) * k});
    }
  }
};

void TweenUpdateFloor(benchmark::State& st, std::size_t n) {
  World w(n);
  FloorTweens f;
  int round = 0;
  double now = 0;
  f.Begin(w, round++, now, kLongTween);
  for (int i = 0; i < 10; ++i) f.Step(now += kFrame);
  std::uint64_t allocations = 0;
  std::uint64_t before = mv::bench::Allocations();
  int frame = 10;
  for (auto _ : st) {
    if (++frame == kFramesPerRound) {
      st.PauseTiming();
      allocations += mv::bench::Allocations() - before;
      now = 0;
      f.Begin(w, round++, now, kLongTween);
      frame = 0;
      before = mv::bench::Allocations();
      st.ResumeTiming();
    }
    f.Step(now += kFrame);
  }
  allocations += mv::bench::Allocations() - before;
  Report(st, n, allocations);
}

// ---- tweeny ---------------------------------------------------------------------

#ifdef MEDIVANE_HAVE_TWEENY
using Tweeny = tweeny::tween<float, float, float>;

Tweeny MakeTweeny(mv::GameObject* g, mv::Vec3 to, double seconds) {
  const mv::Vec3 from = g->transform.position();
  return tweeny::from(from.x, from.y, from.z)
      .to(to.x, to.y, to.z)
      .during(static_cast<std::uint16_t>(seconds * 1000))
      .via(tweeny::easing::exponentialOut);
}

void Apply(mv::GameObject* g, const std::array<float, 3>& v) { g->transform.SetPosition({v[0], v[1], v[2]}); }

void StartTweeny(World& w, std::vector<Tweeny>& tweens, int round, double duration) {
  const auto& objs = w.objects();
  for (std::size_t i = 0; i < objs.size(); ++i) {
    tweens[i] = MakeTweeny(objs[i], World::Target(i, round), duration);
    Apply(objs[i], tweens[i].step(0.f));
  }
}

void TweenStartTweeny(benchmark::State& st, std::size_t n) {
  World w(n);
  std::vector<Tweeny> tweens(n, MakeTweeny(w.objects()[0], {}, 1.0));
  int round = 0;
  for (int i = 0; i < 4; ++i) StartTweeny(w, tweens, round++, 1.0);
  const std::uint64_t before = mv::bench::Allocations();
  for (auto _ : st) StartTweeny(w, tweens, round++, 1.0);
  Report(st, n, mv::bench::Allocations() - before);
}

void TweenUpdateTweeny(benchmark::State& st, std::size_t n) {
  World w(n);
  std::vector<Tweeny> tweens(n, MakeTweeny(w.objects()[0], {}, 1.0));
  int round = 0;
  StartTweeny(w, tweens, round++, kLongTween);
  // One frame as a share of the tween (tweeny's own millisecond step does the same division).
  const float dp = static_cast<float>(kFrame / kLongTween);
  const auto& objs = w.objects();
  auto frameOf = [&] {
    for (std::size_t i = 0; i < n; ++i) Apply(objs[i], tweens[i].step(dp));
  };
  for (int i = 0; i < 10; ++i) frameOf();
  std::uint64_t allocations = 0;
  std::uint64_t before = mv::bench::Allocations();
  int frame = 10;
  for (auto _ : st) {
    if (++frame == kFramesPerRound) {
      st.PauseTiming();
      allocations += mv::bench::Allocations() - before;
      StartTweeny(w, tweens, round++, kLongTween);
      frame = 0;
      before = mv::bench::Allocations();
      st.ResumeTiming();
    }
    frameOf();
  }
  allocations += mv::bench::Allocations() - before;
  Report(st, n, allocations);
}
#endif

struct Size {
  const char* label;
  std::size_t n;
};
constexpr Size kSizes[] = {{"64", 64}, {"1k", 1000}, {"10k", 10000}, {"64k", 64000}};

void Register() {
  for (const Size& s : kSizes) {
    const std::string start = std::string("tween_start_") + s.label;
    const std::string update = std::string("tween_update_") + s.label;
    benchmark::RegisterBenchmark((start + "/ours").c_str(), TweenStartOurs, s.n)->Unit(benchmark::kMicrosecond);
#ifdef MEDIVANE_HAVE_TWEENY
    benchmark::RegisterBenchmark((start + "/tweeny").c_str(), TweenStartTweeny, s.n)->Unit(benchmark::kMicrosecond);
#endif
    benchmark::RegisterBenchmark((update + "/ours").c_str(), TweenUpdateOurs, s.n)->Unit(benchmark::kMicrosecond);
    if (s.n >= 1000)
      benchmark::RegisterBenchmark((update + "/floor").c_str(), TweenUpdateFloor, s.n)->Unit(benchmark::kMicrosecond);
#ifdef MEDIVANE_HAVE_TWEENY
    benchmark::RegisterBenchmark((update + "/tweeny").c_str(), TweenUpdateTweeny, s.n)->Unit(benchmark::kMicrosecond);
#endif
  }
  benchmark::RegisterBenchmark("tween_chain_1k/ours", TweenChainOurs, 1000)->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
