// A recording file as --replay reads it: any bytes are refused with the line
// at fault or read into a replay that ends, in frame order, with steps the
// clock can take.
#include <cmath>

#include "app/record_replay.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mvfuzz::Quiet();
  medivane::app::Recording r;
  std::string error;
  if (!medivane::app::ParseRecording(mvfuzz::Text(data, size), r, error)) {
    // A refusal has to open with the word line and a space, so an empty message fails here as
    // well.
    if (error.rfind("line ", 0) != 0) mvfuzz::Broken("a refusal that names no line", error);
    return 0;
  }
  const double step = r.header.step;
  // Zero is accepted apart from the range; only a positive step rules out the per-frame step lines
  // checked below.
  if (!(step == 0 || (step >= medivane::app::kMinReplayStep && step <= 1))) mvfuzz::Broken("a step the clock cannot take");
  if (r.header.scene.empty()) mvfuzz::Broken("a replay with no scene");
  if (r.header.patient < 0 || r.header.patient > 5 || r.header.gameplay < 0 || r.header.gameplay > 5)
    mvfuzz::Broken("patient or gameplay out of range");
  std::uint64_t last = 0;
  for (const auto& s : r.samples) {
    // Several samples may share a frame: 3, 3, 5 passes, 3, 2 does not. Frame 0 is refused by its
    // own test, since last also starts at 0.
    if (s.frame < last || s.frame == 0 || s.frame > medivane::app::kMaxReplayFrames) mvfuzz::Broken("a sample out of order");
    if (!std::isfinite(s.sample.canvas.x) || !std::isfinite(s.sample.canvas.y)) mvfuzz::Broken("a sample off the canvas");
    last = s.frame;
  }
  std::uint64_t lastStep = 0;
  for (const auto& [frame, dt] : r.steps) {
    // Stricter than for samples: a repeated frame fails, and so does frame 0, because lastStep
    // starts at 0.
    if (frame <= lastStep || frame > medivane::app::kMaxReplayFrames) mvfuzz::Broken("a step line out of order");
    if (!(dt >= 0 && dt <= 1)) mvfuzz::Broken("a step line the clock cannot take");
    if (step > 0) mvfuzz::Broken("step lines in a fixed-step recording");
    lastStep = frame;
  }
  // The end may fall on the same frame as the last sample or step line, but not before either.
  // Without an end marker endFrame is not looked at.
  if (r.hasEnd && (r.endFrame < last || r.endFrame < lastStep || r.endFrame > medivane::app::kMaxReplayFrames))
    mvfuzz::Broken("an end before the last frame or past the longest replay");
  return 0;
}
