/*
 * Turns the command line into one run and its exit status. Main parses the options, applies a
 * replay's header to them, opens the log, builds the engine and hands it to the headless or the
 * windowed loop; help, version and the reminder schedule return before that engine exists. Prepare
 * must succeed before a loop starts, since both loops load the start scene without checking it.
 * Status 2 means options or files that could not be used.
 */
#include "app/runner.h"

#include <filesystem>
#include <iostream>

#include "app/monkey.h"
#include "app/record_replay.h"
#include "app/screenshots.h"
#include "engine/core/log.h"
#include "engine/platform/notifications.h"
#include "engine/prefs/preference_store.h"
#include "game/autopilot/autopilot.h"
#include "game/scenes/scene_registry.h"
#include "game/common/constans.h"

#ifndef MEDIVANE_VERSION
#define MEDIVANE_VERSION "0.0.0"
#endif

namespace medivane::app {

std::string StartSceneFor(const Options& o) { return o.scene.empty() ? kStartScene : o.scene; }

RecordingHeader HeaderFor(const Options& o, double step) {
  RecordingHeader h;
  h.seed = o.seed;
  h.step = step;
  h.scene = StartSceneFor(o);
  h.patient = o.patient;
  h.gameplay = o.gameplay;
  return h;
}

// Scenes must be registered before the name can be checked. An unknown name returns before
// Constans is touched.
bool Prepare(mv::Engine& engine, const Options& o, std::string& error) {
  RegisterGameScenes(engine);
  const std::string start = StartSceneFor(o);
  if (!engine.HasScene(start)) {
    error = "there is no scene named '" + start + "'";
    return false;
  }
  Constans::Reset();
  // 0 means not given, so what Reset left stands; the autopilot below takes 1 instead.
  if (o.patient) Constans::CHAR_NO = o.patient;
  if (o.gameplay) Constans::GP_NO = o.gameplay;
  if (o.autoplay)
    Autopilot::Install(engine, {.patient = o.patient ? o.patient : 1,
                                .gameplay = o.gameplay ? o.gameplay : 1,
                                .campaign = o.campaign});
  return true;
}

int RunHeadless(mv::Engine& engine, const Options& o) {
  // Speed stretches the step, not the frame rate: a frameStep of 1/60 at speed 2 moves the game
  // 1/30 s per frame. The header gets this same product, so a replay steps alike.
  const double step = engine.config().frameStep * o.speed;
  InputSession input;
  std::string error;
  if (!input.Open(o, HeaderFor(o, step), error)) {
    std::cerr << "medivane: " << error << "\n";
    return 2;
  }
  ScreenshotPlan shots(o.screenshots, o.sizeGiven ? o.width : 1920, o.sizeGiven ? o.height : 1080);
  engine.LoadSceneNow(StartSceneFor(o));
  while (!engine.quitRequested()) {
    // A negative quitAfter never ends the run. The 1e-9 forgives rounding in a clock summed from
    // many small steps, which could otherwise cost one extra frame.
    if (o.quitAfter >= 0 && mv::Time::realtimeSinceStartup() + 1e-9 >= o.quitAfter) break;
    if (input.Finished()) break;
    // The samples must be queued before Step, whose input pass reads them.
    input.BeforeFrame();
    engine.Step(input.FrameStep(step));
    shots.TakeHeadless(engine, mv::Time::realtimeSinceStartup());
    if (o.firstFrameExit) break;  // the start-up benchmark: one frame made is enough
  }
  // Matters when the loop ended without a frame: with quitAfter 0 and a shot at 0, this draws the
  // scene just loaded.
  shots.TakeHeadless(engine, mv::Time::realtimeSinceStartup());
  shots.ReportUntaken();
  const bool recorded = input.Finish();
  engine.Quit();
  const int shotStatus = shots.ExitStatus();
  // A recording not written whole gives 1 whatever the screenshots did; ExitStatus has already
  // run, so its error is logged either way.
  return recorded ? shotStatus : 1;
}

int Main(const std::vector<std::string>& args) {
  ParseResult parsed = Parse(args);
  if (!parsed.error.empty()) {
    std::cerr << "medivane: " << parsed.error << "\n\n" << Usage();
    return 2;
  }
  Options& o = parsed.options;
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

  // Must come before the seed is copied into the config and before Prepare reads the scene,
  // patient and gameplay.
  if (std::string error; !ApplyReplayHeader(o, error)) {
    std::cerr << "medivane: --replay: " << error << "\n";
    return 2;
  }

  mv::EngineConfig config;
  config.appName = kAppName;
  if (!o.dataDir.empty()) {
    std::error_code ec;
    config.dataDir = std::filesystem::absolute(o.dataDir, ec);
    if (ec) {
      std::cerr << "medivane: --data-dir: cannot use '" << o.dataDir << "': " << ec.message() << "\n";
      return 2;
    }
  }
  if (o.notifications) {
    // Reads the stored reminder schedule; no engine and no window.
    const auto dir = mv::PreferenceStore::DefaultDataDir(config.dataDir.string(), config.appName);
    return mv::PrintNotificationSchedule(dir, std::cout, std::cerr, config.appName);
  }
  // The log of this run also goes to a file beside the preferences, the one a
  // player sends with a bug report (bounded: see mv::Log::OpenFile).
  if (const auto dir = mv::PreferenceStore::DefaultDataDir(config.dataDir.string(), config.appName); !dir.empty()) {
    if (std::string error; !mv::Log::OpenFile(dir / kLogFileName, error))
      std::cerr << "medivane: the log goes to stderr only: " << error << "\n";
  }
  config.seed = o.seed;
  if (o.monkey) return RunMonkey(config, o);
  mv::Engine engine(config);
  std::string error;
  if (!Prepare(engine, o, error)) {
    std::cerr << "medivane: " << error << "\n";
    return 2;
  }
  mv::Log::Info("Data directory: " + engine.dataDir().string());
  // The autopilot check below only turns a 0 into 1; another status, such as 2 for an unusable
  // recording, is kept.
  const int status = o.headless ? RunHeadless(engine, o) : RunWindowed(engine, o);
  // An autopilot that gave up has said why in the log; the run failed.
  if (const Autopilot* pilot = engine.FindObjectOfType<Autopilot>(true); status == 0 && pilot && pilot->gaveUp()) return 1;
  return status;
}

}  // namespace medivane::app
