#pragma once
// --screenshot S:FILE: the frame at S seconds (of the game's unscaled clock)
// saved as a PNG. In a window it is the frame as shown; headless, the frame is
// drawn into an offscreen software renderer made for the first shot (at
// --size, else 1920 x 1080). The file's folder is made when missing. A shot
// that cannot be saved (a full disk, a folder that cannot be made) is logged
// as an error and leaves no cut file behind; the game goes on, and the run
// ends with status 1 (ExitStatus).
#include <SDL2/SDL.h>

#include <memory>
#include <vector>

#include "app/cli.h"

namespace mv {
class Engine;
class OffscreenTarget;
class SdlRenderer;
}  // namespace mv

namespace medivane::app {

class ScreenshotPlan {
 public:
  ScreenshotPlan(std::vector<Screenshot> shots, int headlessWidth, int headlessHeight);
  ~ScreenshotPlan();
  ScreenshotPlan(const ScreenshotPlan&) = delete;
  ScreenshotPlan& operator=(const ScreenshotPlan&) = delete;

  bool Due(double now) const;
  // Saves every shot due at `now` from what `renderer` holds (already drawn).
  void SaveDue(double now, SDL_Renderer* renderer);
  // Headless: draws the engine offscreen and saves every shot due at `now`.
  void TakeHeadless(mv::Engine& engine, double now);
  // Logs the shots that were never due.
  void ReportUntaken() const;
  // What the run's exit status must be for its screenshots: 0 when none
  // failed, else 1 (with an error saying how many).
  int ExitStatus() const;

  int saved() const { return saved_; }
  int failed() const { return failed_; }

 private:
  std::vector<Screenshot> shots_;  // by time
  std::size_t next_ = 0;
  int width_, height_;
  int saved_ = 0, failed_ = 0;
  std::unique_ptr<mv::OffscreenTarget> target_;
  std::unique_ptr<mv::SdlRenderer> renderer_;
  bool targetFailed_ = false;
};

}  // namespace medivane::app
