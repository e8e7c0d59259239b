// The medivane program's command line, run as the player would run it: bad
// options exit with 2 and say why on stderr; --help and --version answer on
// stdout; screenshots land where they were asked for, headless or windowed.
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

#ifndef MEDIVANE_VERSION
// Lets the file build when the build sets no version; the --version case then expects "medivane
// ?".
#define MEDIVANE_VERSION "?"
#endif

namespace {

namespace fs = std::filesystem;

using mvtest::Outcome;
using mvtest::ReadAll;

// Runs the program as a child process. Run returns its exit code and both output streams; Start
// and Finish split that for a test that has to act while the program is running.
class Cli : public mvtest::ProgramRun {
 protected:
  Cli() : ProgramRun("medivane-cli") {}
  // SDL's renderer on the offscreen video driver loses a few kilobytes in the
  // system's graphics libraries (a bare SDL program does the same); our own
  // code is leak-checked by the headless runs and the unit tests.
  static std::pair<std::string, std::string> NoLeakCheckInSystemLibraries() {
    // Options already set are kept, and ours goes last because the sanitizer lets a later setting
    // override an earlier one.
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"};
  }
};

// The text in says may stand anywhere in the named stream, so a case can give just the part that
// matters.
struct CliCase {
  std::vector<std::string> args;
  int code;
  const char* stream;  // "out" or "err"
  const char* says;
};

TEST_F(Cli, BadOptionsExitWithTwoAndSayWhyOnStderr) {
  const fs::path bad = dir_ / "bad.rec";
  std::ofstream(bad) << "medivane-recording 1 seed=1 step=0.02 scene=Splash\np 1 Q 0 0\n";
  // Recordings that would never end, and files that are no recording at all.
  const fs::path endless = dir_ / "endless.rec", creeping = dir_ / "creeping.rec", fifo = dir_ / "fifo.rec";
  // This is 2^64 - 1, the largest unsigned 64-bit value: it parses as a number and has to be
  // refused by the frame limit instead.
  std::ofstream(endless) << "medivane-recording 1 seed=1 step=0.02 scene=Splash\nend 18446744073709551615\n";
  // The step is above zero, so a mere sign check would accept it, yet game time would hardly
  // advance.
  std::ofstream(creeping) << "medivane-recording 1 seed=1 step=1e-300 scene=Splash\nend 5\n";
  // Opening a pipe for reading blocks until someone writes, and nobody does here. The program must
  // look at the file type first, or this case would hang.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // The early cases fail on the options alone; those with --headless and --data-dir have
  // well-formed options and fail on the scene or file they name. The speeds 0.009 and 100.5 lie
  // just outside the accepted 0.01 to 100.
  const CliCase cases[] = {
      {{"--help"}, 0, "out", "Usage: medivane"},
      {{"--version"}, 0, "out", "medivane " MEDIVANE_VERSION},
      {{"--bogus"}, 2, "err", "unknown option '--bogus'"},
      {{"--size", "12x"}, 2, "err", "--size"},
      {{"--size"}, 2, "err", "--size needs a value"},
      {{"--seed", "-3"}, 2, "err", "--seed"},
      {{"--seed", "x"}, 2, "err", "--seed: 'x' is not a non-negative whole number"},
      {{"--monkey", "-5"}, 2, "err", "--monkey: '-5' is not a number of events"},
      {{"--monkey", "abc"}, 2, "err", "--monkey: 'abc' is not a number of events"},
      {{"--monkey", "0"}, 2, "err", "--monkey: '0' is not a number of events"},
      {{"--monkey"}, 2, "err", "--monkey needs a number of events"},
      {{"--monkey", "10", "--autoplay"}, 2, "err", "--monkey and --autoplay cannot be used together"},
      {{"--monkey", "10", "--quit-after", "3"}, 2, "err", "--monkey ends by itself"},
      {{"--monkey", "10", "--record", "storm.rec"}, 2, "err", "--monkey needs no --record"},
      {{"--speed", "0"}, 2, "err", "--speed"},
      {{"--speed", "1e-300"}, 2, "err", "--speed needs a factor from 0.01 to 100"},
      {{"--speed", "0.009"}, 2, "err", "--speed needs a factor from 0.01 to 100"},
      {{"--speed", "100.5"}, 2, "err", "--speed needs a factor from 0.01 to 100"},
      {{"--patient", "9"}, 2, "err", "--patient"},
      {{"--screenshot", "soon"}, 2, "err", "--screenshot"},
      {{"--log-level", "loud"}, 2, "err", "--log-level"},
      {{"--record", "a", "--replay", "b"}, 2, "err", "cannot be used together"},
      {{"--headless", "--data-dir", Data(), "--scene", "NoSuchScene"}, 2, "err", "no scene named 'NoSuchScene'"},
      {{"--headless", "--data-dir", Data(), "--replay", (dir_ / "absent.rec").string()}, 2, "err", "cannot read"},
      {{"--headless", "--data-dir", Data(), "--replay", bad.string()}, 2, "err", "line 2: bad pointer action"},
      {{"--headless", "--data-dir", Data(), "--replay", endless.string()}, 2, "err",
       "line 2: frame 18446744073709551615 is beyond the last frame a replay may reach (10000000)"},
      {{"--headless", "--data-dir", Data(), "--replay", creeping.string()}, 2, "err", "line 1: bad step '1e-300'"},
      {{"--headless", "--data-dir", Data(), "--replay", fifo.string()}, 2, "err", "fifo.rec: not a regular file"},
      {{"--headless", "--data-dir", Data(), "--replay", "/dev/zero"}, 2, "err", "/dev/zero: not a regular file"},
      {{"--headless", "--data-dir", Data(), "--record", "/proc/no/such/place.rec"}, 2, "err", "cannot write"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    // Names the failing command line, since all cases share the same checks.
    SCOPED_TRACE(line);
    const Outcome r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    const std::string& text = std::string(c.stream) == "out" ? r.out : r.err;
    EXPECT_NE(text.find(c.says), std::string::npos) << "stdout: " << r.out << "\nstderr: " << r.err;
    // A refused run must leave stdout empty, so its message cannot be mistaken for real output.
    if (c.code == 2) {
      EXPECT_TRUE(r.out.empty()) << r.out;
    }
  }
}

// Counts near-white pixels on a grid of every fourth column and row: a 640x360 picture gives 160 x
// 90 = 14400 samples. The caller keeps ownership of s.
int BrightPixels(SDL_Surface* s) {
  // After conversion the bytes are red, green, blue, alpha in that order, whatever format the PNG
  // was loaded in.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  int n = 0;
  for (int y = 0; y < c->h; y += 4)
    for (int x = 0; x < c->w; x += 4) {
      // Rows are pitch bytes apart, which may be more than w * 4.
      const Uint8* p = static_cast<const Uint8*>(c->pixels) + y * c->pitch + x * 4;
      n += p[0] > 200 && p[1] > 200 && p[2] > 200;
    }
  SDL_FreeSurface(c);
  return n;
}

// Each run asks for three shots: one at 0.05 s to a place that cannot be written, one at 0.2 s
// that must succeed after that failure, and one at 9 s, long after the run quits at 0.4 s.
TEST_F(Cli, ScreenshotsAreSavedAndAFailedOneDoesNotStopTheGame) {
  // Plain art, so the picture does not depend on the game's: a white splash background.
  const fs::path assets = dir_ / "assets";
  fs::create_directories(assets / "sprites" / "splash");
  std::ofstream(assets / "sprites" / "splash" / "background.svg")
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1920\" height=\"1080\" viewBox=\"0 0 1920 1080\">"
         "<rect width=\"1920\" height=\"1080\" fill=\"#ffffff\"/></svg>";
  struct Mode {
    const char* name;
    std::vector<std::string> extra;
  };
  const Mode modes[] = {{"headless", {"--headless"}}, {"windowed", {"--windowed", "--mute"}}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.name);
    // None of these folders exist yet, so the program has to create them. The mode's name in the
    // path keeps the headless picture from passing for the windowed one.
    const fs::path shot = dir_ / m.name / "deep" / "er" / "splash.png";
    std::vector<std::string> args = {"--data-dir", Data(), "--size", "640x360", "--quit-after", "0.4",
                                     "--screenshot", "0.05:/proc/forbidden/shot.png",
                                     "--screenshot", "0.2:" + shot.string(), "--screenshot", "9:" + (dir_ / "never.png").string()};
    args.insert(args.begin(), m.extra.begin(), m.extra.end());
    std::vector<std::pair<std::string, std::string>> env = {{"MEDIVANE_ASSETS", assets.string()}};
    if (std::string(m.name) == "windowed") env.push_back(NoLeakCheckInSystemLibraries());
    const Outcome r = Run(args, env);
    // Code 1 marks a run that started and then failed at something; refused options give 2.
    EXPECT_EQ(r.code, 1) << "a shot that was not saved fails the run\n" << r.err;
    EXPECT_NE(r.err.find("/proc/forbidden/shot.png not saved"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("never.png not taken"), std::string::npos) << r.err;
    SDL_Surface* s = IMG_Load(shot.c_str());
    // Must stop the test here, as the next lines read through s.
    ASSERT_NE(s, nullptr) << shot << ": " << IMG_GetError() << "\n" << r.err;
    EXPECT_EQ(s->w, 640);
    EXPECT_EQ(s->h, 360);
    // 200 of the 14400 samples is under 2%, enough to tell a drawn background from a black frame.
    EXPECT_GT(BrightPixels(s), 200) << "the white background shows";
    SDL_FreeSurface(s);
  }
}

TEST_F(Cli, ClosingTheWindowEndsTheRunCleanly) {
  const fs::path rec = dir_ / "closed.rec";
  const fs::path shot = dir_ / "running.png";
  const pid_t pid = Start({"--windowed", "--mute", "--size", "640x360", "--data-dir", Data(), "--record", rec.string(),
                           "--screenshot", "0.05:" + shot.string(), "--log-level", "info"},
                          {NoLeakCheckInSystemLibraries()});
  // kill with 0 or -1 would signal the test's own process group or every process it may reach.
  ASSERT_GT(pid, 0);
  // Once frames are being shown (the screenshot is saved), the window is
  // closed: SDL turns SIGTERM into the same quit event as the close button.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Waiting for the log line avoids a signal sent before the window is up. If it does not come
  // within 30 s the loop just ends, and the child is still told to quit.
  while (ReadAll(dir_ / "stderr").find("Screenshot saved") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(pid, SIGTERM);
  const Outcome r = Finish(pid);
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string text = ReadAll(rec);
  // Searches from the back for the closing line; the pattern is five characters long, so the frame
  // number starts at end + 5.
  const auto end = text.rfind("\nend ");
  ASSERT_NE(end, std::string::npos) << "the recording was finished: " << text.substr(0, 200);
  EXPECT_GT(std::stoi(text.substr(end + 5)), 0);
}

// Half a second gives 30 frames, that is 60 a second. The replay is given neither seed nor length,
// so both must come from the recording.
TEST_F(Cli, AHeadlessRunRecordedThenReplayedEndsOnTheSameFrame) {
  const fs::path rec = dir_ / "run.rec";
  Outcome r = Run({"--headless", "--data-dir", Data(), "--seed", "42", "--quit-after", "0.5", "--record", rec.string(),
                   "--log-level", "info"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string text = ReadAll(rec);
  // rfind from position 0 can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(text.rfind("medivane-recording 1 seed=42 ", 0), 0u) << text;
  EXPECT_NE(text.find("\nend 30\n"), std::string::npos) << text;
  r = Run({"--headless", "--data-dir", Data(), "--replay", rec.string(), "--log-level", "info"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("over 30 frames"), std::string::npos) << r.err;
}

// /dev/full opens normally but refuses every write with "no space left". The failure thus shows
// only once the game is running and gives 1, unlike a path that cannot be opened, which gives 2.
TEST_F(Cli, AFailedRecordingFailsTheRunAndSaysSo) {
  const Outcome r = Run({"--headless", "--data-dir", Data(), "--record", "/dev/full", "--quit-after", "0.5"});
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("ERROR Writing the recording /dev/full failed"), std::string::npos) << r.err;
  // The success message must not appear beside the error.
  EXPECT_EQ(r.err.find("Recording saved"), std::string::npos) << r.err;
}

TEST_F(Cli, FirstFrameExitLeavesAfterOneFrameHeadlessToo) {
  const fs::path rec = dir_ / "one.rec";
  const Outcome r = Run({"--headless", "--data-dir", Data(), "--first-frame-exit", "--record", rec.string(),
                         "--log-level", "info"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("Recording saved to " + rec.string()), std::string::npos) << r.err;
  const std::string text = ReadAll(rec);
  // The recording's closing line counts the frames, so this proves that exactly one was run.
  EXPECT_NE(text.find("\nend 1\n"), std::string::npos) << text;
}

}  // namespace
