// Every scene a player sees, headless: how long it takes to build, and what
// one frame of the engine costs at the scene's busiest moment.
//
// Times are the CPU time of the benchmark's thread.
//
// BM_SceneLoad/<scene>: LoadSceneNow of the scene from another one, with the
// gameplay and patient a player would have chosen; the median in ms.
//
// BM_SceneBusyFrame/<case>: the autopilot plays the scene's gameplay lap
// after lap in one engine (a lap: the start-up scene, the menus, the
// gameplay, back on the patients). The autopilot is a test driver, so its
// look at the scene runs between the frames and only Engine::Step is
// timed. The first lap warms the game up; the next five record the
// engine's cost of every frame of the case, each under its situation (the
// autopilot's step under way, how many times that step came before in the
// lap, frames since it began or since the case began, whichever is later).
// The busiest moment is the situation whose
// cheapest of the five frames is dearest (the cheapest, so that a frame
// the machine happened to interrupt does not pick it). Each iteration then
// plays a lap and times the frame of that situation again, with its heap
// allocations. Counters: the playthrough's max and p99 (all frames of the
// case in the recorded laps, frames that load a scene left out: their cost
// is the load), the busiest frame's median, what was running in it, and the
// heap allocations of the timed frames and of every recorded frame.
//
// To see where a frame allocates: MEDIVANE_BENCH_ALLOCS=1 prints every
// recorded frame that allocated, with its situation, and
// MEDIVANE_BENCH_TRACE="<case> <situation>" calls TraceThisFrame before
// that frame and TraceDone after it, for a debugger's breakpoints (one on
// operator new switched on between them gives the callers), and steps it
// through TracedStep, for a profiler that collects only there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/preference_store.h"
#include "engine/script/scheduler.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/particle_effect.h"
#include "game/autopilot/autopilot.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"
#include "game/common/scene_names.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/scene_registry.h"
#include "game/surgery/hs_popup_manager.h"

namespace {

// The CPU time of this thread: the machine these run on is shared, and a
// frame that another process took the core from is not a dearer frame.
struct Clock {
  using time_point = double;
  static double now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }
};

double Seconds(double a, double b) { return b - a; }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

void QuietGame() {
  mv::Log::SetPrintLevel(mv::LogLevel::Off);
  medivane::prefab::AdsLayerSettings::Current().primaryFillRate = 0;
  medivane::prefab::AdsLayerSettings::Current().secondaryFillRate = 0;
  medivane::prefab::AdsLayerSettings::Current().appOpenFillRate = 0;
}

// A headless game on a temporary data directory, with the patient and the
// gameplay of a play open as a player who has earned them has them.
struct Game {
  std::filesystem::path dir;
  std::unique_ptr<mv::Engine> engine;

  Game(int patient, int gameplay) {
    QuietGame();
    dir = std::filesystem::temp_directory_path() /
          ("medivane-scene-bench-" + std::to_string(patient) + "-" + std::to_string(gameplay));
    std::filesystem::remove_all(dir);
    mv::EngineConfig cfg;
    cfg.dataDir = dir;
    engine = std::make_unique<mv::Engine>(cfg);
    medivane::Constans::Reset();
    medivane::Constans::GP_NO = gameplay;
    medivane::Constans::CHAR_NO = patient;
    medivane::RegisterGameScenes(*engine);
    engine->prefs().SetInt(medivane::MyConstants::CharUnlockKey(patient), 1);
    constexpr const char* kGameplayKeys[] = {"", "", medivane::MyConstants::LEVEL_2_UNLOCK,
                                             medivane::MyConstants::LEVEL_3_UNLOCK,
                                             medivane::MyConstants::LEVEL_4_UNLOCK,
                                             medivane::MyConstants::LEVEL_5_UNLOCK};
    for (int g = 2; g <= gameplay; ++g) engine->prefs().SetInt(kGameplayKeys[g], 1);
  }
  ~Game() {
    engine.reset();
    std::filesystem::remove_all(dir);
  }
};

// ---------------------------------------------------------------- loads

struct LoadCase {
  std::string scene;
  int patient, gameplay;
  std::string from;
};

void BM_SceneLoad(benchmark::State& state, const LoadCase& c) {
  Game g(c.patient, c.gameplay);
  g.engine->LoadSceneNow(c.from);
  std::vector<double> times;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    g.engine->LoadSceneNow(c.scene);
    const auto t1 = Clock::now();
    state.SetIterationTime(Seconds(t0, t1));
    times.push_back(Seconds(t0, t1));
    g.engine->LoadSceneNow(c.from);
  }
  if (g.engine->activeScene().name() != c.from) state.SkipWithError("the scene did not load");
  state.counters["median_ms"] = Median(times) * 1e3;
}

// ---------------------------------------------------------------- busiest frames

// Which case a frame belongs to: its scene, and in the surgery the popup
// that is open, if one is.
class CaseOf {
 public:
  explicit CaseOf(mv::Engine& e) : engine_(e) {}
  std::string operator()() {
    const std::string& scene = engine_.activeScene().name();
    if (scene != medivane::scene_names::kHeartTransplant) return scene;
    if (loads_ != engine_.sceneLoads()) {
      loads_ = engine_.sceneLoads();
      popups_ = engine_.FindObjectOfType<medivane::HS_PopupManager>();
    }
    const medivane::HS_PopupManager* p = popups_.get();
    if (!p) return scene;
    const auto open = [](const mv::Ref<mv::GameObject>& g) { return g && g->activeInHierarchy(); };
    if (open(p->heartblock_popup)) return scene + "/HeartBlockPopup";
    if (open(p->heartAorta_popup)) return scene + "/ValvePopup";
    if (open(p->heartrepair_1) || open(p->heartrepair_2) || open(p->heartrepair_3))
      return scene + "/HeartRepairPopup";
    return scene;
  }

 private:
  mv::Engine& engine_;
  std::uint64_t loads_ = ~std::uint64_t{0};
  mv::Ref<medivane::HS_PopupManager> popups_;
};

// What was running when a frame began.
struct Load {
  std::size_t tweens = 0, routines = 0, calls = 0, particles = 0;
};

Load Running(mv::Engine& e) {
  Load l;
  if (auto* t = e.GetSystem<mv::TweenSystem>()) l.tweens = t->runningCount();
  l.routines = e.routines().size();
  l.calls = e.scheduler().size();
  for (mv::ParticleEffect* p : e.FindObjectsOfType<mv::ParticleEffect>()) l.particles += p->particles().size();
  return l;
}

struct Frame {
  std::string kase;       // the case the frame belongs to
  std::string situation;  // the autopilot's step, its count in the lap, frames since it (or the case) began
  std::string step;       // the step and its count alone
  int framesIn = 0;       // and the frames
  double seconds = 0;     // Engine::Step
  std::uint64_t allocations = 0;
  bool loadedScene = false;
};

[[gnu::noinline]] void TraceThisFrame() { asm volatile("nop"); }
[[gnu::noinline]] void TraceDone() { asm volatile("nop\n\tnop"); }
// The traced frame's step, for a profiler's toggle
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TracedStep*').
[[gnu::noinline]] void TracedStep(mv::Engine& e) { e.Step(); }

// The autopilot playing one gameplay for one patient, lap after lap.
class Laps {
 public:
  Laps(int patient, int gameplay) : game_(patient, gameplay), caseOf_(*game_.engine) {
    pilot_ = medivane::Autopilot::Install(*game_.engine, {.patient = patient, .gameplay = gameplay});
    // Its look at the scene is called between the frames, untimed.
    pilot_->SetEnabled(false);
    gameplayScene_ = medivane::scene_names::FirstOfGameplay(gameplay, patient);
  }

  mv::Engine& engine() { return *game_.engine; }
  bool gaveUp() const { return pilot_->gaveUp(); }
  const std::string& whyItGaveUp() const { return pilot_->whyItGaveUp(); }

  // One lap, from the start-up scene back to the patients after the
  // gameplay; `onFrame` hears every frame. False when the lap did not end.
  bool Lap(const std::function<void(const Frame&)>& onFrame) {
    mv::Engine& e = engine();
    e.LoadSceneNow(medivane::kStartScene);
    std::map<std::string, int> stepCounts;
    std::string step = "(none)";
    int framesInStep = 0, stepCount = 0;
    int lastSteps = pilot_->steps();
    std::string lastCase;
    bool played = false;
    const double end = mv::Time::realtimeSinceStartup() + 900;
    Frame f;
    while (mv::Time::realtimeSinceStartup() < end) {
      pilot_->Update();
      if (pilot_->gaveUp() || e.quitRequested()) return false;
      if (pilot_->steps() != lastSteps) {
        lastSteps = pilot_->steps();
        step = pilot_->lastStep();
        stepCount = stepCounts[step]++;
        framesInStep = 0;
      }
      f.kase = caseOf_();
      // Frames count from the step's start or from the frame the case began
      // (a popup opening), whichever came later: a moment found by its
      // distance from a popup's opening is found again when the popup opens
      // a frame later.
      if (f.kase != lastCase) {
        lastCase = f.kase;
        framesInStep = 0;
      }
      if (onFrame || traceSituation_) {
        f.step = step + " #" + std::to_string(stepCount);
        f.framesIn = framesInStep;
        f.situation = f.step + " +" + std::to_string(framesInStep);
      }
      const bool traced = traceSituation_ && f.kase + " " + f.situation == traceSituation_;
      if (traced) TraceThisFrame();
      const std::uint64_t loads = e.sceneLoads();
      const std::uint64_t a0 = mv::bench::Allocations();
      const auto t0 = Clock::now();
      if (traced)
        TracedStep(e);
      else
        e.Step();
      const auto t1 = Clock::now();
      if (traced) TraceDone();
      f.allocations = mv::bench::Allocations() - a0;
      f.seconds = Seconds(t0, t1);
      f.loadedScene = e.sceneLoads() != loads;
      ++framesInStep;
      if (onFrame) onFrame(f);
      const std::string& now = e.activeScene().name();
      if (now == gameplayScene_) played = true;
      if (played && now == medivane::scene_names::kCharacterSelection) return true;
    }
    return false;
  }

 private:
  // MEDIVANE_BENCH_TRACE="<case> <situation>": a debugger's breakpoint
  // on TraceThisFrame marks the frame whose allocations are to be looked at.
  const char* traceSituation_ = std::getenv("MEDIVANE_BENCH_TRACE");
  Game game_;
  CaseOf caseOf_;
  medivane::Autopilot* pilot_ = nullptr;
  std::string gameplayScene_;
};

struct BusyCase {
  std::string kase;
  int patient, gameplay;
};

constexpr int kRecordedLaps = 5;
constexpr int kTriesPerIteration = 6;
constexpr int kDrift = 2;

void BM_SceneBusyFrame(benchmark::State& state, const BusyCase& c) {
  Laps laps(c.patient, c.gameplay);
  if (!laps.Lap(nullptr)) {
    state.SkipWithError(("the first lap did not end: " + laps.whyItGaveUp()).c_str());
    return;
  }
  // The recorded laps: every frame of the case, by situation.
  std::map<std::string, std::vector<double>> bySituation;
  std::map<std::string, std::pair<std::string, int>> stepOf;  // situation: its step and frames
  std::vector<double> all;
  double dearest = 0;
  std::string dearestAt;
  std::uint64_t allocations = 0, allocatingFrames = 0, frames = 0;
  for (int lap = 0; lap < kRecordedLaps; ++lap) {
    const bool ended = laps.Lap([&](const Frame& f) {
      if (f.kase != c.kase || f.loadedScene) return;
      if (all.empty() || f.seconds > dearest) {
        dearest = f.seconds;
        dearestAt = f.situation + " (lap " + std::to_string(lap + 2) + ")";
      }
      all.push_back(f.seconds);
      bySituation[f.situation].push_back(f.seconds);
      stepOf.emplace(f.situation, std::pair{f.step, f.framesIn});
      allocations += f.allocations;
      allocatingFrames += f.allocations > 0;
      if (f.allocations > 0 && std::getenv("MEDIVANE_BENCH_ALLOCS"))
        std::fprintf(stderr, "%s lap %d: %llu allocations in %s\n", c.kase.c_str(), lap,
                     static_cast<unsigned long long>(f.allocations), f.situation.c_str());
      ++frames;
    });
    if (!ended) {
      state.SkipWithError(("a recorded lap did not end: " + laps.whyItGaveUp()).c_str());
      return;
    }
  }
  std::string busiest;
  double busiestCheapest = -1;
  for (const auto& [situation, times] : bySituation) {
    if (times.size() != kRecordedLaps) continue;  // not in every lap: not a moment that comes again
    const double cheapest = *std::min_element(times.begin(), times.end());
    if (cheapest > busiestCheapest) {
      busiestCheapest = cheapest;
      busiest = situation;
    }
  }
  if (busiest.empty()) {
    state.SkipWithError("no frame of the case came in every lap");
    return;
  }

  // The busiest moment, re-entered once a lap. A wait may end a frame
  // sooner or later in a later lap (the game clock has run on): when the
  // very frame does not come, the nearest one of the same step within
  // kDrift frames stands for it (counted in `laps_off_by_a_frame`).
  const auto& [busiestStep, busiestFrames] = stepOf.at(busiest);
  std::vector<double> times, allocs;
  int offByAFrame = 0;
  Load running;
  for (auto _ : state) {
    bool hit = false;
    for (int tries = 0; tries < kTriesPerIteration && !hit; ++tries) {
      Frame seen;
      int off = kDrift + 1;
      const bool ended = laps.Lap([&](const Frame& f) {
        if (off == 0 || f.kase != c.kase || f.step != busiestStep || f.loadedScene) return;
        const int d = std::abs(f.framesIn - busiestFrames);
        if (d >= off) return;
        off = d;
        seen = f;
      });
      hit = off <= kDrift;
      offByAFrame += hit && off > 0;
      if (!ended) {
        state.SkipWithError(("a lap did not end: " + laps.whyItGaveUp()).c_str());
        return;
      }
      if (hit) {
        state.SetIterationTime(seen.seconds);
        times.push_back(seen.seconds);
        allocs.push_back(static_cast<double>(seen.allocations));
      }
    }
    if (!hit) {
      state.SkipWithError("the busiest moment did not come again");
      return;
    }
  }
  // What was running at the busiest moment (looked at once more, untimed).
  laps.Lap([&, done = false](const Frame& f) mutable {
    if (done || f.kase != c.kase || f.situation != busiest) return;
    done = true;
    running = Running(laps.engine());
  });

  state.counters["busiest_median_us"] = Median(times) * 1e6;
  state.counters["busiest_first_pass_us"] = busiestCheapest * 1e6;
  state.counters["laps_off_by_a_frame"] = offByAFrame;
  state.counters["allocs_per_frame"] = Median(allocs);
  state.counters["allocs_max"] = allocs.empty() ? 0 : *std::max_element(allocs.begin(), allocs.end());
  state.counters["playthrough_max_us"] = Percentile(all, 1.0) * 1e6;
  state.counters["playthrough_p99_us"] = Percentile(all, 0.99) * 1e6;
  state.counters["playthrough_median_us"] = Median(all) * 1e6;
  state.counters["frames_per_lap"] = static_cast<double>(frames) / kRecordedLaps;
  state.counters["allocating_frames_per_lap"] = static_cast<double>(allocatingFrames) / kRecordedLaps;
  state.counters["allocs_per_lap"] = static_cast<double>(allocations) / kRecordedLaps;
  state.counters["tweens"] = static_cast<double>(running.tweens);
  state.counters["routines"] = static_cast<double>(running.routines);
  state.counters["particles"] = static_cast<double>(running.particles);
  state.SetLabel("busiest: " + busiest + "; dearest single frame: " + dearestAt);
}

// ---------------------------------------------------------------- the cases

const std::vector<LoadCase>& LoadCases() {
  namespace names = medivane::scene_names;
  static const std::vector<LoadCase> cases = [] {
    std::vector<LoadCase> v{
        {names::kSplash, 1, 1, names::kMainMenu},
        {names::kMainMenu, 1, 1, names::kCharacterSelection},
        {names::kCharacterSelection, 1, 1, names::kMainMenu},
        {names::kGPSelectionScreen, 1, 1, names::kCharacterSelection},
    };
    for (int p = 1; p <= 5; ++p) v.push_back({names::SurgeryPreparation(p), p, 5, names::kCharacterSelection});
    for (int p = 1; p <= 5; ++p) v.push_back({names::Angina(p), p, 1, names::kCharacterSelection});
    v.push_back({names::kHeartTransplant, 2, 5, names::kCharacterSelection});
    return v;
  }();
  return cases;
}

const std::vector<BusyCase>& BusyCases() {
  namespace names = medivane::scene_names;
  static const std::vector<BusyCase> cases = [] {
    std::vector<BusyCase> v{
        {names::kSplash, 1, 1},
        {names::kMainMenu, 1, 1},
        {names::kCharacterSelection, 1, 1},
        {names::kGPSelectionScreen, 1, 1},
    };
    for (int p = 1; p <= 5; ++p) v.push_back({names::SurgeryPreparation(p), p, 5});
    for (int p = 1; p <= 5; ++p) v.push_back({names::Angina(p), p, 1});
    v.push_back({names::kHeartTransplant, 2, 5});
    v.push_back({std::string(names::kHeartTransplant) + "/HeartBlockPopup", 2, 2});
    v.push_back({std::string(names::kHeartTransplant) + "/ValvePopup", 2, 3});
    v.push_back({std::string(names::kHeartTransplant) + "/HeartRepairPopup", 2, 4});
    return v;
  }();
  return cases;
}

const bool kRegistered = [] {
  for (const LoadCase& c : LoadCases())
    benchmark::RegisterBenchmark(("BM_SceneLoad/" + c.scene).c_str(), BM_SceneLoad, c)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  for (const BusyCase& c : BusyCases())
    benchmark::RegisterBenchmark(("BM_SceneBusyFrame/" + c.kase).c_str(), BM_SceneBusyFrame, c)
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
