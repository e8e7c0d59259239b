// The surgery scene ("5_HeartTransplant"), headless: how long it takes to
// build, and what one frame of the engine costs at the scene's busiest
// moment, with the chest open, the heart beating, the hand tray sliding in
// and out and the finish particles playing, with the heap allocations of a
// steady frame (the goal is none).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/particle_effect.h"
#include "game/common/constans.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/scene_registry.h"
#include "game/surgery/hs_handtray.h"
#include "game/surgery/hs_tools.h"

namespace {

struct Surgery {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "medivane-surgery-bench";
  std::unique_ptr<mv::Engine> engine;

  Surgery() {
    mv::Log::SetPrintLevel(mv::LogLevel::Off);
    medivane::prefab::AdsLayerSettings::Current().primaryFillRate = 0;
    medivane::prefab::AdsLayerSettings::Current().secondaryFillRate = 0;
    medivane::prefab::AdsLayerSettings::Current().appOpenFillRate = 0;
    std::filesystem::remove_all(dir);
    mv::EngineConfig cfg;
    cfg.dataDir = dir;
    engine = std::make_unique<mv::Engine>(cfg);
    medivane::Constans::Reset();
    medivane::Constans::GP_NO = 5;
    medivane::Constans::CHAR_NO = 2;
    medivane::RegisterGameScenes(*engine);
  }
  ~Surgery() {
    engine.reset();
    std::filesystem::remove_all(dir);
  }
};

void BM_SurgeryLoad(benchmark::State& state) {
  Surgery s;
  s.engine->LoadSceneNow("CharacterSelection");
  for (auto _ : state) {
    s.engine->LoadSceneNow("5_HeartTransplant");
    state.PauseTiming();
    s.engine->LoadSceneNow("CharacterSelection");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SurgeryLoad)->Unit(benchmark::kMillisecond);

void BM_SurgeryBusyFrame(benchmark::State& state) {
  Surgery s;
  s.engine->LoadSceneNow("5_HeartTransplant");
  for (int i = 0; i < 120; ++i) s.engine->Step();
  mv::GameObject* canvas = s.engine->activeScene().Find("Canvas");
  mv::GameObject* wound = canvas->Find("Chest/CutParent/OpenWound");
  wound->transform.SetSize({600, 560});  // the chest open: the heart shows
  auto* tray = mv::FindObjectOfType<medivane::HS_Handtray>();
  auto* manager = mv::FindObjectOfType<medivane::HS_Tools>();
  int frame = 0;
  // One frame of the busiest moment: the tray is sent in or away every
  // 40 frames, the finish particles burst every 30.
  const auto busyFrame = [&] {
    if (frame % 40 == 0) tray->StartCoroutine((frame / 40) % 2 ? "TrayBack" : "BringTray", {mv::Arg(0.f)});
    if (frame % 30 == 0) manager->PlayFinishParticles(wound, 0, 0, -10);
    s.engine->Step();
    ++frame;
  };
  for (int i = 0; i < 600; ++i) busyFrame();
  const std::uint64_t allocsBefore = mv::bench::Allocations();
  std::int64_t frames = 0;
  for (auto _ : state) {
    busyFrame();
    ++frames;
  }
  const double allocs = static_cast<double>(mv::bench::Allocations() - allocsBefore);
  state.counters["allocs_per_frame"] = allocs / static_cast<double>(frames);
}
BENCHMARK(BM_SurgeryBusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
