#pragma once
// Recording the pointer (--record FILE) and playing it back (--replay FILE).
//
// A recording is a text file. Its first line says what the run was:
//
//   medivane-recording 1 seed=1 step=0.016666666666666666 patient=0 gameplay=0 scene=Splash
//
// (step: the clock step of every frame; 0 when the frames followed the real
// clock, in which case each frame's step is written as "t FRAME SECONDS").
// Then one line per pointer sample, with the frame that took it:
//
//   p 42 D -120.5 310      (D down, M move, U up; canvas x and y)
//
// and at the end "end FRAME", the last frame the run made. Lines starting with
// '#' and blank lines are ignored.
//
// A replay starts the run the recording describes (same seed, scene, patient
// and gameplay), gives every frame the recorded step, pushes each frame's
// samples just before that frame's input pass, ignores live input, and stops
// after the recorded last frame: the same run again, frame for frame.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "engine/input/pointer_queue.h"

namespace medivane::app {

struct RecordingHeader {
  int version = 1;
  std::uint64_t seed = 1;
  double step = 0;  // 0: the real clock (steps recorded per frame)
  std::string scene;
  int patient = 0, gameplay = 0;
};

struct RecordedSample {
  std::uint64_t frame = 0;
  mv::PointerSample sample{mv::PointerAction::Down, {}};
};

struct Recording {
  RecordingHeader header;
  std::vector<RecordedSample> samples;                       // in frame order
  std::vector<std::pair<std::uint64_t, double>> steps;       // real-clock frames
  bool hasEnd = false;                                       // the file has its end line
  std::uint64_t endFrame = 0;
};

// The longest replay (46 hours at 60 frames a second) and the shortest fixed
// step (what --speed 0.01 makes of a 60th of a second, rounded down); a
// recording beyond them would never finish.
inline constexpr std::uint64_t kMaxReplayFrames = 10'000'000;
inline constexpr double kMinReplayStep = 0.0001;

// Reads a recording; false with a message naming the line on a bad file.
// Only a regular file of at most 64 MiB is read.
bool ReadRecording(const std::filesystem::path& file, Recording& out, std::string& error);
bool ParseRecording(const std::string& text, Recording& out, std::string& error);

// The --record / --replay side of one run.
class InputSession {
 public:
  InputSession() = default;
  ~InputSession();
  InputSession(const InputSession&) = delete;
  InputSession& operator=(const InputSession&) = delete;

  // Opens what the options ask for. `header` describes this run (written
  // when recording). False with a message when a file cannot be used.
  bool Open(const Options& options, const RecordingHeader& header, std::string& error);
  bool StartRecording(const std::filesystem::path& file, const RecordingHeader& header, std::string& error);
  void StartReplay(Recording recording);

  bool recording() const { return out_.is_open(); }
  bool replaying() const { return replaying_; }

  // Before each frame: the replay pushes the coming frame's samples.
  void BeforeFrame();
  // The step of the coming frame: the recorded one on a replay; otherwise
  // `live`, written down when recording a real-clock run.
  double FrameStep(double live);
  // True once a replay has made its last recorded frame.
  bool Finished() const;
  // Writes the end line (recording) and stops listening. False (logged as
  // an error) when the recording could not be written whole: the run failed.
  bool Finish();

 private:
  static void OnSample(std::uint64_t frame, const mv::PointerSample& s, void* self);

  std::ofstream out_;
  std::filesystem::path outPath_;
  bool realClock_ = false;
  bool writeFailed_ = false;
  bool replaying_ = false;
  Recording replay_;
  std::size_t nextSample_ = 0, nextStep_ = 0;
  std::uint64_t lastFrame_ = 0;  // last frame a replay has anything for
};

// Reads --replay's header into the options (seed, scene, patient, gameplay),
// so the run starts as the recorded one did. False with a message on a bad file.
bool ApplyReplayHeader(Options& options, std::string& error);

}  // namespace medivane::app
