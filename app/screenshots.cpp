/*
 * Saves the requested frames as the clock reaches their times. The shots are sorted once and next_
 * walks through them, so each is tried at most once, and those from next_ on are still untaken at
 * the end. Both the windowed and the headless path save through SaveDue, which needs the frame
 * already drawn.
 */
#include "app/screenshots.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/sdl/renderer.h"

namespace medivane::app {

ScreenshotPlan::ScreenshotPlan(std::vector<Screenshot> shots, int w, int h)
    : shots_(std::move(shots)), width_(w), height_(h) {
  std::stable_sort(shots_.begin(), shots_.end(), [](const Screenshot& a, const Screenshot& b) { return a.at < b.at; });
}

// Defined here because the header only forward-declares the types its unique_ptrs delete.
ScreenshotPlan::~ScreenshotPlan() = default;

bool ScreenshotPlan::Due(double now) const { return next_ < shots_.size() && shots_[next_].at <= now + 1e-9; }

void ScreenshotPlan::SaveDue(double now, SDL_Renderer* renderer) {
  while (Due(now)) {
    // next_ moves on before the save, so a failed shot is not retried. Shots at 1.001 and 1.002 s
    // both come due in a frame at 1.01 s and get the same picture.
    const Screenshot& s = shots_[next_++];
    std::string error;
    if (mv::SaveScreenshot(renderer, s.file, error)) {
      ++saved_;
      mv::Log::Info("Screenshot saved: " + s.file);
    } else {
      ++failed_;
      mv::Log::Error("Screenshot " + s.file + " not saved: " + error);
    }
  }
}

void ScreenshotPlan::TakeHeadless(mv::Engine& engine, double now) {
  if (!Due(now)) return;
  // Made once, on the first due shot; a failure is remembered, and later shots are counted as
  // failed without another attempt.
  if (!target_ && !targetFailed_) {
    target_ = std::make_unique<mv::OffscreenTarget>(width_, height_);
    if (target_->ok()) {
      renderer_ = std::make_unique<mv::SdlRenderer>(target_->renderer());
    } else {
      targetFailed_ = true;
      mv::Log::Error("Screenshots cannot be drawn: " + target_->error());
    }
  }
  if (targetFailed_) {
    while (Due(now)) {
      ++failed_;
      mv::Log::Error("Screenshot " + shots_[next_++].file + " not saved: nothing to draw it with");
    }
    return;
  }
  renderer_->Draw(engine);
  SaveDue(now, target_->renderer());
}

void ScreenshotPlan::ReportUntaken() const {
  for (std::size_t i = next_; i < shots_.size(); ++i)
    mv::Log::Warning("Screenshot " + shots_[i].file + " not taken: the run ended before " +
                     std::to_string(shots_[i].at) + " s");
}

int ScreenshotPlan::ExitStatus() const {
  if (failed_ == 0) return 0;
  mv::Log::Error(std::to_string(failed_) + (failed_ == 1 ? " screenshot was" : " screenshots were") + " not saved");
  return 1;
}

}  // namespace medivane::app
