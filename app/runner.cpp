#include "app/runner.h"

#include <filesystem>
#include <iostream>

#include "engine/core/log.h"
#include "game/scenes/scene_registry.h"
#include "game/shell/constans.h"

#ifndef MEDIVANE_VERSION
#define MEDIVANE_VERSION "0.0.0"
#endif

namespace medivane::app {

std::string StartSceneFor(const Options& o) { return o.scene.empty() ? kStartScene : o.scene; }

bool Prepare(mv::Engine& engine, const Options& o, std::string& error) {
  RegisterGameScenes(engine);
  const std::string start = StartSceneFor(o);
  if (!engine.HasScene(start)) {
    error = "there is no scene named '" + start + "'";
    return false;
  }
  Constans::Reset();
  if (o.patient) Constans::CHAR_NO = o.patient;
  if (o.gameplay) Constans::GP_NO = o.gameplay;
  return true;
}

int RunHeadless(mv::Engine& engine, const Options& o) {
  const double step = engine.config().frameStep;
  engine.LoadSceneNow(StartSceneFor(o));
  while (!engine.quitRequested()) {
    if (o.quitAfter >= 0 && mv::Time::unscaledTime() + 1e-9 >= o.quitAfter) break;
    engine.Step(step * o.speed);
  }
  engine.Quit();
  return 0;
}

int Main(const std::vector<std::string>& args) {
  ParseResult parsed = Parse(args);
  if (!parsed.error.empty()) {
    std::cerr << "medivane: " << parsed.error << "\n\n" << Usage();
    return 2;
  }
  const Options& o = parsed.options;
  if (o.help) {
    std::cout << Usage();
    return 0;
  }
  if (o.version) {
    std::cout << "medivane " << MEDIVANE_VERSION << "\n";
    return 0;
  }
  mv::LogLevel level = mv::LogLevel::Debug;
  mv::Log::ParseLevel(o.logLevel, level);
  mv::Log::SetPrintLevel(level);

  mv::EngineConfig config;
  if (!o.dataDir.empty()) {
    std::error_code ec;
    config.dataDir = std::filesystem::absolute(o.dataDir, ec);
    if (ec) {
      std::cerr << "medivane: --data-dir: cannot use '" << o.dataDir << "': " << ec.message() << "\n";
      return 2;
    }
  }
  config.seed = o.seed;
  mv::Engine engine(config);
  std::string error;
  if (!Prepare(engine, o, error)) {
    std::cerr << "medivane: " << error << "\n";
    return 2;
  }
  mv::Log::Info("Data directory: " + engine.dataDir().string());
  return o.headless ? RunHeadless(engine, o) : RunWindowed(engine, o);
}

}  // namespace medivane::app
