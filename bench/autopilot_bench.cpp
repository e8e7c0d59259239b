// A headless playthrough of the angina treatment by the autopilot for all
// five patients, from the start-up scene until the gift brings the player back
// to the patients: CPU time, frames and game time, and how often the
// autopilot's lookups walked the whole scene tree.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/preference_store.h"
#include "game/autopilot/autopilot.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/scene_registry.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"

namespace {

// Counts the CPU time of all threads of the process, so time spent sleeping or waiting does not
// show in it.
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_AnginaFivePatients(benchmark::State& state) {
  mv::Log::SetPrintLevel(mv::LogLevel::Off);
  medivane::prefab::AdsLayerSettings::Current().primaryFillRate = 0;
  medivane::prefab::AdsLayerSettings::Current().secondaryFillRate = 0;
  medivane::prefab::AdsLayerSettings::Current().appOpenFillRate = 0;
  double frames = 0, gameSeconds = 0, cpu = 0, walks = 0;
  int finished = 0;
  for (auto _ : state) {
    const double cpuStart = CpuSeconds();
    for (int patient = 1; patient <= 5; ++patient) {
      const auto dir = std::filesystem::temp_directory_path() / ("medivane-autopilot-bench-" + std::to_string(patient));
      std::filesystem::remove_all(dir);
      mv::EngineConfig cfg;
      cfg.dataDir = dir;
      auto engine = std::make_unique<mv::Engine>(cfg);
      medivane::Constans::Reset();
      medivane::RegisterGameScenes(*engine);
      // Patient 1 is played without an unlock key; for 2 to 5 it is stored before the autopilot is
      // installed and the first scene loads.
      if (patient > 1) engine->prefs().SetInt(medivane::MyConstants::CharUnlockKey(patient), 1);
      const medivane::Autopilot* pilot = medivane::Autopilot::Install(*engine, {.patient = patient, .gameplay = 1});
      engine->LoadSceneNow(medivane::kStartScene);
      const std::string scene = "Angina_Char" + std::to_string(patient);
      // The patients' scene may also be passed on the way to the treatment, so arriving there ends
      // the game only once the patient's own scene has been active.
      bool played = false;
      // Gives up on a patient after 600 s of game time. This limit and the sums below rely on the
      // clock and the frame count starting anew with each engine.
      while (mv::Time::time() < 600) {
        engine->Step();
        const std::string& now = engine->activeScene().name();
        if (now == scene) played = true;
        if (played && now == "CharacterSelection") break;
      }
      // The loop also ends on the time limit, so the outcome is tested again: a finished game adds
      // 1, one that ran out of time adds 0.
      finished += played && engine->activeScene().name() == "CharacterSelection";
      frames += static_cast<double>(mv::Time::frameCount());
      gameSeconds += mv::Time::time();
      // Read before engine.reset(): pilot is a bare pointer to what was installed on this engine.
      walks += static_cast<double>(pilot->sceneWalks());
      engine.reset();
      std::filesystem::remove_all(dir);
    }
    // Covers all five games together with building and destroying their engines and clearing their
    // directories.
    cpu += CpuSeconds() - cpuStart;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["cpu_seconds"] = cpu / runs;
  state.counters["frames"] = frames / runs;
  state.counters["game_seconds"] = gameSeconds / runs;
  // Averaged over the iterations, so 5 means that every patient's game was finished: 15 games in 3
  // iterations give 15 / 3.
  state.counters["games_finished"] = finished / runs;
  state.counters["scene_walks"] = walks / runs;
}
BENCHMARK(BM_AnginaFivePatients)->Name("autopilot/angina_5_patients")->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole campaign from a fresh install: every gameplay for every patient
// (25 plays), as `medivane --campaign --headless` plays it.
void BM_FullCampaign(benchmark::State& state) {
  mv::Log::SetPrintLevel(mv::LogLevel::Off);
  medivane::prefab::AdsLayerSettings::Current().appOpenFillRate = 0;
  double frames = 0, gameSeconds = 0, cpu = 0, plays = 0;
  for (auto _ : state) {
    const auto dir = std::filesystem::temp_directory_path() / "medivane-campaign-bench";
    std::filesystem::remove_all(dir);
    const double cpuStart = CpuSeconds();
    mv::EngineConfig cfg;
    cfg.dataDir = dir;
    auto engine = std::make_unique<mv::Engine>(cfg);
    medivane::Constans::Reset();
    medivane::RegisterGameScenes(*engine);
    const medivane::Autopilot* pilot = medivane::Autopilot::Install(*engine, {.campaign = true});
    engine->LoadSceneNow(medivane::kStartScene);
    while (!pilot->campaignOver() && !pilot->gaveUp() && mv::Time::time() < 10000) engine->Step();
    // A campaign that gave up or reached 10000 s of game time still adds the plays it completed,
    // so a mean below 25 shows that a run was cut short.
    plays += pilot->completions();
    frames += static_cast<double>(mv::Time::frameCount());
    gameSeconds += mv::Time::time();
    engine.reset();
    // Taken after the engine is destroyed, so teardown is included, while removing the data
    // directory falls outside on both sides.
    cpu += CpuSeconds() - cpuStart;
    std::filesystem::remove_all(dir);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["cpu_seconds"] = cpu / runs;
  state.counters["frames"] = frames / runs;
  state.counters["game_seconds"] = gameSeconds / runs;
  state.counters["plays"] = plays / runs;
}
BENCHMARK(BM_FullCampaign)->Name("autopilot/full_campaign")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
