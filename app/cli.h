#pragma once
// The command line of the medivane program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace medivane::app {

struct Screenshot {
  double at = 0;
  std::string file;
};

struct Options {
  bool help = false, version = false;
  bool headless = false, fullscreen = false, mute = false;
  int width = 1280, height = 720;
  bool sizeGiven = false;           // --size was on the command line
  std::string scene;                // empty: the start-up scene
  int patient = 0, gameplay = 0;    // 0: not given
  std::string dataDir;
  std::uint64_t seed = 1;
  double speed = 1.0;
  double quitAfter = -1;            // < 0: run until closed
  std::vector<Screenshot> screenshots;
  std::string record, replay;
  std::string logLevel = "debug";
  bool notifications = false;
  bool autoplay = false;
  bool campaign = false;            // with autoplay: every gameplay for every patient
  std::uint64_t monkey = 0;         // events of the monkey's storm; 0: no monkey
  bool firstFrameExit = false;      // hidden: leave at once after the first frame is shown (start-up benchmark)
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult Parse(const std::vector<std::string>& args);
std::string Usage();

}  // namespace medivane::app
