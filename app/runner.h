#pragma once
// The program: command line, engine set-up and the frame loop.
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/record_replay.h"
#include "engine/core/engine.h"

namespace medivane::app {

// The program's name: its folder in the user's data directory.
inline constexpr const char* kAppName = "medivane";
// The log file in the data directory (the one before it: the same name + ".1").
inline constexpr const char* kLogFileName = "medivane.log";

// Runs the game; returns the process exit code.
int Main(const std::vector<std::string>& args);

// Sets up an engine for the options (scenes registered, start scene chosen).
// Returns false with a message when the options name an unknown scene.
bool Prepare(mv::Engine& engine, const Options& options, std::string& error);
std::string StartSceneFor(const Options& options);
// The header of a recording of this run (step 0: the real clock).
RecordingHeader HeaderFor(const Options& options, double step);

// The headless loop: fixed frame step, as fast as the CPU allows.
int RunHeadless(mv::Engine& engine, const Options& options);
// The desktop loop in a real window.
int RunWindowed(mv::Engine& engine, const Options& options);

}  // namespace medivane::app
