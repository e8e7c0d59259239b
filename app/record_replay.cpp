/*
 * Writes pointer input to a line-based text file and plays such a file back into the game, frame
 * by frame. While recording, the queue's listener writes a "p" line for each sample, FrameStep()
 * adds a "t" line per frame on the real clock, and Finish() closes with "end". For a replay the
 * file is read and checked whole, then BeforeFrame() pushes the samples that are due and
 * FrameStep() returns the recorded step. Both directions number a frame by mv::Time::frameCount(),
 * so BeforeFrame() and FrameStep() have to run before that counter moves on to the new frame.
 */
#include "app/record_replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace medivane::app {
namespace {

// The first word of a recording, both written and checked through this constant; changing it makes
// existing recordings unreadable.
constexpr const char* kMagic = "medivane-recording";
// A recording is read whole; an hour of real-clock play is a few megabytes.
constexpr std::size_t kMaxRecordingBytes = 64u << 20;

std::string FrameTooLate(std::string_view frame) {
  return "frame " + std::string(frame) + " is beyond the last frame a replay may reach (" +
         std::to_string(kMaxReplayFrames) + ")";
}

// to_chars without a precision gives the shortest text that reads back as exactly the same value,
// whatever the locale, so positions and steps survive the trip through the file unchanged.
template <class T>
std::string Num(T v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

// Accepts a word only if all of it is the number. For unsigned types from_chars takes no minus
// sign, so a frame of "-1" fails instead of wrapping, and isfinite keeps out the "inf" and "nan"
// it would accept for floating types.
template <class T>
bool Parse(std::string_view s, T& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

// The words are views into the caller's line and go stale as soon as that line changes.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> w;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t b = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks at the end of the line leave i == b, which would otherwise add an empty word and
    // upset the word counts the parser checks.
    if (i > b) w.push_back(line.substr(b, i - b));
  }
  return w;
}

// These letters must match the ones ParseRecording() accepts.
char ActionLetter(mv::PointerAction a) {
  switch (a) {
    case mv::PointerAction::Down: return 'D';
    case mv::PointerAction::Move: return 'M';
    case mv::PointerAction::Up: return 'U';
  }
  return '?';
}

}  // namespace

// Returns false at the first bad line, with its number in error; out then holds what was read
// before it. On success error is left alone, which ReadRecording() relies on.
bool ParseRecording(const std::string& text, Recording& out, std::string& error) {
  out = Recording{};
  std::istringstream in(text);
  std::string line;
  std::size_t n = 0;
  bool header = false;
  std::uint64_t lastFrame = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(n) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    // Comments and blank lines count too, so the number in a message matches the one an editor
    // shows.
    ++n;
    // getline leaves the carriage return of a CRLF file, which would stick to the last word and
    // fail its check.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto w = Words(line);
    if (w.empty()) continue;
    if (!header) {
      if (w[0] != kMagic) return fail(std::string("not a Medivane recording (it should start with '") + kMagic + "')");
      if (w.size() < 2 || !Parse(w[1], out.header.version)) return fail("the header has no version number");
      if (out.header.version != 1) return fail("version " + std::string(w[1]) + " recordings are not understood (only 1)");
      // Only these three fields are required; without patient or gameplay, the values of a fresh
      // Recording stay.
      bool haveSeed = false, haveStep = false, haveScene = false;
      for (std::size_t i = 2; i < w.size(); ++i) {
        // Splits at the first '=', so "seed=7" gives "seed" and "7". The fields may come in any
        // order, and a repeated one keeps its last value.
        const auto eq = w[i].find('=');
        if (eq == std::string_view::npos) return fail("'" + std::string(w[i]) + "' is not key=value");
        const std::string_view k = w[i].substr(0, eq), v = w[i].substr(eq + 1);
        if (k == "seed") {
          if (!Parse(v, out.header.seed)) return fail("bad seed '" + std::string(v) + "'");
          haveSeed = true;
        } else if (k == "step") {
          // 0 is the real clock; a fixed step is never shorter than the slowest --speed makes it.
          if (!Parse(v, out.header.step) || out.header.step < 0 || out.header.step > 1 ||
              (out.header.step > 0 && out.header.step < kMinReplayStep))
            return fail("bad step '" + std::string(v) + "' (0 for the real clock, or 0.0001 to 1 seconds)");
          haveStep = true;
        } else if (k == "patient" || k == "gameplay") {
          int x = 0;
          // 0 is allowed because Options uses it for a number that was not given.
          if (!Parse(v, x) || x < 0 || x > 5) return fail("bad " + std::string(k) + " '" + std::string(v) + "'");
          (k == "patient" ? out.header.patient : out.header.gameplay) = x;
        } else if (k == "scene") {
          if (v.empty()) return fail("the scene name is empty");
          out.header.scene = std::string(v);
          haveScene = true;
        } else {
          return fail("unknown header field '" + std::string(k) + "'");
        }
      }
      if (!haveSeed || !haveStep || !haveScene) return fail("the header needs seed=, step= and scene=");
      header = true;
      continue;
    }
    // Comments and blank lines may still follow the end, since they are skipped above.
    if (out.hasEnd) return fail("nothing may follow the end line");
    std::uint64_t frame = 0;
    if (w[0] == "p") {
      if (w.size() != 5) return fail("a sample line is 'p FRAME D|M|U X Y'");
      RecordedSample s;
      if (!Parse(w[1], frame) || frame == 0) return fail("bad frame number '" + std::string(w[1]) + "'");
      if (frame > kMaxReplayFrames) return fail(FrameTooLate(w[1]));
      if (w[2] == "D")
        s.sample.action = mv::PointerAction::Down;
      else if (w[2] == "M")
        s.sample.action = mv::PointerAction::Move;
      else if (w[2] == "U")
        s.sample.action = mv::PointerAction::Up;
      else
        return fail("bad pointer action '" + std::string(w[2]) + "' (D, M or U)");
      if (!Parse(w[3], s.sample.canvas.x) || !Parse(w[4], s.sample.canvas.y))
        return fail("bad position '" + std::string(w[3]) + " " + std::string(w[4]) + "'");
      s.frame = frame;
      // Equal frames are fine, as one frame can hold several samples: 5, 5, 7 passes and 5, 7, 6
      // fails. BeforeFrame() walks the list with an index that never goes back, so it needs this
      // order. Step lines share lastFrame, which orders both kinds against each other.
      if (frame < lastFrame) return fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame));
      lastFrame = frame;
      out.samples.push_back(s);
    } else if (w[0] == "t") {
      double dt = 0;
      if (w.size() != 3 || !Parse(w[1], frame) || frame == 0) return fail("a step line is 't FRAME SECONDS'");
      if (frame > kMaxReplayFrames) return fail(FrameTooLate(w[1]));
      if (!Parse(w[2], dt) || dt < 0 || dt > 1) return fail("bad step '" + std::string(w[2]) + "' (0 to 1 seconds)");
      if (out.header.step > 0) return fail("a fixed-step recording has no step lines");
      if (frame < lastFrame) return fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame));
      // The order check above puts two steps for one frame next to each other, so looking at the
      // last one is enough.
      if (!out.steps.empty() && out.steps.back().first == frame) return fail("two steps for frame " + std::to_string(frame));
      lastFrame = frame;
      out.steps.emplace_back(frame, dt);
    } else if (w[0] == "end") {
      // Unlike the other lines, this one may name frame 0.
      if (w.size() != 2 || !Parse(w[1], frame)) return fail("the end line is 'end FRAME'");
      if (frame > kMaxReplayFrames) return fail(FrameTooLate(w[1]));
      if (frame < lastFrame) return fail("the end frame " + std::to_string(frame) + " is before frame " + std::to_string(lastFrame));
      out.endFrame = frame;
      out.hasEnd = true;
    } else {
      return fail("unknown line kind '" + std::string(w[0]) + "'");
    }
  }
  if (!header) {
    n = 0;
    return fail("the file is empty");
  }
  // A missing end line is no error: hasEnd stays false and StartReplay() works out the last frame.
  return true;
}

bool ReadRecording(const std::filesystem::path& file, Recording& out, std::string& error) {
  // Non-blocking, so a FIFO cannot hold the program; only a regular file is
  // read, and never more than the cap (/dev/zero has no end).
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = "cannot read " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  // A non-empty why marks a failure from here on; no branch returns early, so the descriptor gets
  // closed on each path.
  std::string text, why;
  struct stat st{};
  // Asks about the open descriptor, not the path, so the check holds for the very file that is
  // read.
  if (::fstat(fd, &st) != 0) {
    why = std::string("cannot read it: ") + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
  } else {
    char buf[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      // A signal interrupted the read before it got any data; it is simply tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::string("cannot read it: ") + std::strerror(errno);
        break;
      }
      if (n == 0) break;
      text.append(buf, static_cast<std::size_t>(n));
      // Tested after the append, so text can pass the cap by at most one buffer of 64 KiB before
      // reading stops.
      if (text.size() > kMaxRecordingBytes) {
        why = "larger than 64 MiB, too large for a recording";
        break;
      }
    }
  }
  ::close(fd);
  if (why.empty()) ParseRecording(text, out, why);  // sets `why` on a bad file
  if (!why.empty()) {
    error = file.string() + ": " + why;
    return false;
  }
  return true;
}

// The recording's seed, scene, patient and gameplay replace those of the command line, so this has
// to run before the options are used. On failure the options stay as they were. The step is not
// copied, because FrameStep() takes it from the recording.
bool ApplyReplayHeader(Options& o, std::string& error) {
  if (o.replay.empty()) return true;
  Recording r;
  if (!ReadRecording(o.replay, r, error)) return false;
  o.seed = r.header.seed;
  o.scene = r.header.scene;
  o.patient = r.header.patient;
  o.gameplay = r.header.gameplay;
  return true;
}

// The queue holds a pointer to this object as its listener while recording, so it must be released
// before the object goes.
InputSession::~InputSession() { Finish(); }

bool InputSession::Open(const Options& o, const RecordingHeader& header, std::string& error) {
  if (!o.replay.empty()) {
    Recording r;
    if (!ReadRecording(o.replay, r, error)) return false;
    StartReplay(std::move(r));
  }
  if (!o.record.empty()) return StartRecording(o.record, header, error);
  return true;
}

bool InputSession::StartRecording(const std::filesystem::path& file, const RecordingHeader& h, std::string& error) {
  std::error_code ec;
  // A failure here is not looked at, because the open below then fails and reports it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = "cannot write the recording " + file.string();
    return false;
  }
  outPath_ = file;
  // Written so that 0, a negative step and a NaN all count as the real clock.
  realClock_ = !(h.step > 0);
  // With version 1, seed 7, the real clock, patient 2, gameplay 3 and a scene "Main" this gives:
  // medivane-recording 1 seed=7 step=0 patient=2 gameplay=3 scene=Main
  out_ << kMagic << ' ' << h.version << " seed=" << h.seed << " step=" << Num(realClock_ ? 0.0 : h.step)
       << " patient=" << h.patient << " gameplay=" << h.gameplay << " scene=" << h.scene << '\n';
  // Set after the header is written, so that no sample can come before it. The object must not
  // move until Finish() clears the listener.
  mv::PointerQueue::SetListener(&InputSession::OnSample, this);
  mv::Log::Info("Recording the pointer to " + file.string());
  return true;
}

void InputSession::StartReplay(Recording r) {
  replay_ = std::move(r);
  replaying_ = true;
  nextSample_ = nextStep_ = 0;
  lastFrame_ = replay_.endFrame;
  if (!replay_.hasEnd) {
    // Both lists are in frame order, so their last entries are the latest: a last sample at 90 and
    // a last step at 120 stop the replay after 120.
    if (!replay_.samples.empty()) lastFrame_ = replay_.samples.back().frame;
    if (!replay_.steps.empty()) lastFrame_ = std::max(lastFrame_, replay_.steps.back().first);
    mv::Log::Warning("The recording has no end line; the replay stops after frame " + std::to_string(lastFrame_));
  }
  mv::Log::Info("Replaying " + std::to_string(replay_.samples.size()) + " pointer samples over " +
                std::to_string(lastFrame_) + " frames");
}

void InputSession::OnSample(std::uint64_t frame, const mv::PointerSample& s, void* self) {
  auto* me = static_cast<InputSession*>(self);
  if (!me->out_.is_open()) return;
  me->out_ << "p " << frame << ' ' << ActionLetter(s.action) << ' ' << Num(s.canvas.x) << ' ' << Num(s.canvas.y)
           << '\n';
}

void InputSession::BeforeFrame() {
  // writeFailed_ keeps the error from being logged again each frame and makes Finish() report the
  // failure.
  if (out_.is_open() && !writeFailed_ && !out_.good()) {
    writeFailed_ = true;
    mv::Log::Error("Writing the recording " + outPath_.string() + " failed; it will be incomplete");
  }
  if (!replaying_) return;
  const std::uint64_t coming = mv::Time::frameCount() + 1;
  // With frameCount() at 11 the coming frame is 12: of samples at 12, 12 and 13 the first two are
  // pushed and the third waits. Using <= also sends samples whose frame has already passed, which
  // would otherwise block the ones behind them.
  while (nextSample_ < replay_.samples.size() && replay_.samples[nextSample_].frame <= coming) {
    const auto& s = replay_.samples[nextSample_++].sample;
    mv::PointerQueue::Push(s.action, s.canvas);
  }
}

// Returns the step the coming frame should use; live is what it would be without a replay. Call it
// once per frame: when recording on the real clock each call writes a "t" line, and
// ParseRecording() refuses two for the same frame.
double InputSession::FrameStep(double live) {
  const std::uint64_t coming = mv::Time::frameCount() + 1;
  if (replaying_) {
    if (replay_.header.step > 0) return replay_.header.step;
    while (nextStep_ < replay_.steps.size() && replay_.steps[nextStep_].first < coming) ++nextStep_;
    if (nextStep_ < replay_.steps.size() && replay_.steps[nextStep_].first == coming) return replay_.steps[nextStep_].second;
    // A frame without a step line runs at the live step.
    return live;
  }
  if (out_.is_open() && realClock_) out_ << "t " << coming << ' ' << Num(live) << '\n';
  return live;
}

// True once the last frame has been counted, and false whenever nothing is being replayed.
bool InputSession::Finished() const { return replaying_ && mv::Time::frameCount() >= lastFrame_; }

// May be called more than once: after the first call the file is closed, and later ones, such as
// the destructor's, only repeat the result.
bool InputSession::Finish() {
  if (!out_.is_open()) return !writeFailed_;
  // Cleared first, so that no sample line can land after the end line, which ParseRecording()
  // would refuse.
  mv::PointerQueue::SetListener(nullptr, nullptr);
  out_ << "end " << mv::Time::frameCount() << '\n';
  out_.close();
  // Tested after close(), because buffered lines are written out only then and a full disk may not
  // show earlier.
  if (!out_ || writeFailed_) {
    writeFailed_ = true;
    mv::Log::Error("Writing the recording " + outPath_.string() + " failed; it was not saved");
    return false;
  }
  mv::Log::Info("Recording saved to " + outPath_.string());
  return true;
}

}  // namespace medivane::app
