// A screenshot that could not be saved fails the run: on a full disk
// (/dev/full takes nothing) the log says the shot was not saved, never that it
// was, the game still goes on to its other shots, and the program exits 1; a
// run whose shots were all saved exits 0. Headless and in a window alike.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using mvtest::Outcome;

class ScreenshotExit : public mvtest::ProgramRun {
 protected:
  ScreenshotExit() : ProgramRun("medivane-shotexit") {}
};

TEST_F(ScreenshotExit, AShotOnAFullDiskIsAnErrorAndTheRunExitsOne) {
  struct Mode {
    const char* name;
    std::vector<std::string> extra;
  };
  const Mode modes[] = {{"headless", {"--headless"}}, {"windowed", {"--windowed", "--mute"}}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    const fs::path good = dir_ / m.name / "after.png";
    for (const bool full : {true, false}) {
      SCOPED_TRACE(full ? "with a shot on a full disk" : "with every shot saved");
      std::vector<std::string> args = {"--data-dir", Data(), "--size", "384x216", "--quit-after", "0.6",
                                       "--screenshot", "0.4:" + good.string(), "--log-level", "info"};
      if (full) args.insert(args.end(), {"--screenshot", "0.2:/dev/full"});
      args.insert(args.begin(), m.extra.begin(), m.extra.end());
      Env env;
      // The window's system libraries keep memory of their own at exit.
      if (std::string(m.name) == "windowed") {
        const char* asan = std::getenv("ASAN_OPTIONS");
        env.emplace_back("ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0");
      }
      fs::remove(good);
      const Outcome r = Run(args, env);
      EXPECT_EQ(r.code, full ? 1 : 0) << r.err;
      EXPECT_EQ(r.err.find("Screenshot saved: /dev/full"), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find("Screenshot /dev/full not saved: cannot write /dev/full: No space left on device") !=
                    std::string::npos,
                full)
          << r.err;
      EXPECT_EQ(r.err.find("ERROR 1 screenshot was not saved") != std::string::npos, full) << r.err;
      // The game went on to the next shot, which is whole.
      EXPECT_NE(r.err.find("Screenshot saved: " + good.string()), std::string::npos) << r.err;
      SDL_Surface* s = IMG_Load(good.c_str());
      ASSERT_NE(s, nullptr) << IMG_GetError();
      EXPECT_EQ(s->w, 384);
      EXPECT_EQ(s->h, 216);
      SDL_FreeSurface(s);
      EXPECT_EQ(std::distance(fs::directory_iterator(good.parent_path()), fs::directory_iterator()), 1)
          << "nothing but the shot in its folder";
    }
  }
}

}  // namespace
