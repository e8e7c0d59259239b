// A screenshot reaches its file whole or not at all: a full disk, a file-size
// limit or a folder in the way is an error, leaves no cut file behind, and
// keeps the shot that was there before; a device is written in place, never
// replaced.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sdl/png_file.h"
#include "engine/sdl/renderer.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// The whole file as bytes; a file that can't be opened gives "".
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Sorted, because directory order is unspecified and the lists are compared whole. A folder that
// can't be read gives an empty list instead of throwing.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// While it lives, no file this process writes may grow beyond `bytes` (a disk
// that is nearly full, for root too).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // By default SIGXFSZ ends the process, so it must be ignored before the limit is lowered.
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    rlimit r = old_;
    // The soft limit alone is lowered. The hard limit stays as it was, so the destructor can raise
    // the soft one again without privileges.
    r.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &r) == 0;
  }
  // The reverse order of the constructor: the limit goes back first, so the signal's old action
  // never meets the low limit.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*oldSignal_)(int) = nullptr;
  bool ok_ = false;
};

class PngFile : public ::testing::Test {
 protected:
  // Each test starts with its own empty folder and a red 64x36 frame, the "255,0,0" that the first
  // shot of a test is compared with.
  void SetUp() override {
    dir_ = mvtest::MakeTempDir("medivane-png");
    target_ = std::make_unique<mv::OffscreenTarget>(64, 36);
    ASSERT_TRUE(target_->ok()) << target_->error();
    Paint(255, 0, 0);
  }
  void TearDown() override {
    target_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Paint(Uint8 r, Uint8 g, Uint8 b) {
    SDL_SetRenderDrawColor(target_->renderer(), r, g, b, 255);
    SDL_RenderClear(target_->renderer());
    // SDL may queue drawing commands; the flush makes it carry out the clear now.
    SDL_RenderFlush(target_->renderer());
  }
  // The shot's size and its middle pixel's colour, or "unreadable".
  static std::string Describe(const fs::path& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return "unreadable";
    // RGBA32 puts the bytes in memory as r, g, b, a on any machine, so p[0] to p[2] below are the
    // colour whatever format the PNG was loaded in.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return "unreadable";
    // Rows are `pitch` bytes apart, which may be more than w * 4. For a 64x36 shot this is pixel
    // (32, 18), at 18 * pitch + 128.
    const Uint8* p = static_cast<const Uint8*>(c->pixels) + (c->h / 2) * c->pitch + (c->w / 2) * 4;
    std::string d = std::to_string(c->w) + "x" + std::to_string(c->h) + " " + std::to_string(p[0]) + "," +
                    std::to_string(p[1]) + "," + std::to_string(p[2]);
    SDL_FreeSurface(c);
    return d;
  }

  fs::path dir_;
  std::unique_ptr<mv::OffscreenTarget> target_;
};

// The second save uses another colour, so a stale first shot would show up as red.
TEST_F(PngFile, AShotIsSavedWholeInAFolderMadeForItAndReplacesTheOldOne) {
  const fs::path shot = dir_ / "made" / "for" / "it" / "shot.png";
  std::string error;
  ASSERT_TRUE(mv::SaveScreenshot(target_->renderer(), shot, error)) << error;
  EXPECT_EQ(Describe(shot), "64x36 255,0,0");
  Paint(0, 0, 255);
  ASSERT_TRUE(mv::SaveScreenshot(target_->renderer(), shot, error)) << error;
  EXPECT_EQ(Describe(shot), "64x36 0,0,255");
  EXPECT_EQ(Names(shot.parent_path()), std::vector<std::string>{"shot.png"}) << "nothing else is left in the folder";
}

TEST_F(PngFile, AShotThatCannotBeWrittenIsAnErrorAndLeavesTheOldFileAsItWas) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path& dir)> target;  // makes what is in the way
    rlim_t limit;                                         // 0: none
    const char* says;
  };
  // A PNG's signature and header chunk alone take 33 bytes, so no shot fits in 16. The old file's
  // text is written by `target`, before the limit is set.
  const Case cases[] = {
      {"a disk that fills up halfway",
       [](const fs::path& d) {
         std::ofstream(d / "shot.png") << "the old shot";
         return d / "shot.png";
       },
       16, "File too large"},
      {"a new file on a disk that fills up", [](const fs::path& d) { return d / "new.png"; }, 16, "File too large"},
      {"a folder of the same name",
       [](const fs::path& d) {
         fs::create_directories(d / "shot.png");
         return d / "shot.png";
       },
       0, "it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = dir_ / c.name;
    fs::create_directories(dir);
    const fs::path file = c.target(dir);
    // Taken after `target` has put its obstacle in place, so the list holds just what the save
    // must leave alone.
    const std::vector<std::string> before = Names(dir);
    // Stays empty for the new file and for the folder, which have no old content to compare; the
    // check at the end is then skipped.
    const std::string old = fs::is_regular_file(file) ? Read(file) : "";
    std::string error;
    bool saved = false;
    {
      // A pointer, because a case with limit 0 must run without one. The block ends the limit
      // right after the save, before the checks read files or print failures. If the ASSERT
      // returns early, the destructor still restores the old state.
      std::unique_ptr<FileSizeLimit> limit;
      if (c.limit) {
        limit = std::make_unique<FileSizeLimit>(c.limit);
        ASSERT_TRUE(limit->ok());
      }
      saved = mv::SaveScreenshot(target_->renderer(), file, error);
    }
    EXPECT_FALSE(saved);
    // The message must name the file as well as the reason, so that the user can tell which path
    // failed.
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(Names(dir), before) << "no cut file is left behind";
    if (!old.empty()) {
      EXPECT_EQ(Read(file), old);
    }
  }
}

// Writing to /dev/full always fails with "No space left on device", which gives a full disk
// without filling one. A save that renamed a finished file over its target could replace the
// device node, given the rights, hence the checks that it is still a character device.
TEST_F(PngFile, AFullDeviceIsWrittenInPlaceAndItsFailureIsAnError) {
  std::string error;
  EXPECT_FALSE(mv::SaveScreenshot(target_->renderer(), "/dev/full", error));
  EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
  EXPECT_TRUE(fs::is_character_file("/dev/full")) << "the device is still there";
  // The process id is part of the name looked for, so this checks for a part file of this very
  // process beside the device.
  EXPECT_FALSE(fs::exists("/dev/full.part-" + std::to_string(::getpid())));
  // A device that takes everything is a shot saved.
  EXPECT_TRUE(mv::SaveScreenshot(target_->renderer(), "/dev/null", error)) << error;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// The link must survive as a link and the red shot must be in the file behind it; renaming a new
// file over the link's own path would break both.
TEST_F(PngFile, AShotThroughALinkReplacesTheFileItPointsTo) {
  const fs::path real = dir_ / "real.png", link = dir_ / "link.png";
  std::ofstream(real) << "the old shot";
  fs::create_symlink(real, link);
  std::string error;
  ASSERT_TRUE(mv::SaveScreenshot(target_->renderer(), link, error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Describe(real), "64x36 255,0,0");
}

}  // namespace
