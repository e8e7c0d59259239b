/*
 * Stamps each analytics event with wall time, game time and frame number and hands it to one
 * process-wide sink. Unless another sink is set, that is a fan-out, installed on first use,
 * feeding a JSON-lines file in the data directory and an in-memory recorder. The file sink queues
 * a line before trying to write it, so lines that met a failure go out with a later event, oldest
 * first. File trouble is counted and logged rather than passed to the game.
 */
#include "engine/platform/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/file_io.h"

namespace mv {
namespace fs = std::filesystem;

namespace {

struct Slot {
  std::unique_ptr<AnalyticsSink> sink;
  // Not owned: it points into `sink`, so the two must change together.
  AnalyticsRecorder* recorder = nullptr;  // inside the standard sink
  Analytics::WallClock clock;
};

// Built on the first call, so code running during static initialisation can already use it.
Slot& TheSlot() {
  static Slot s;
  return s;
}

void InstallStandard(Slot& s) {
  auto fan = std::make_unique<AnalyticsFanOut>();
  fan->Add(JsonLinesAnalyticsSink::InDataDirectory());
  s.recorder = fan->Add(std::make_unique<AnalyticsRecorder>());
  s.sink = std::move(fan);
}

}  // namespace

// ---- the JSON-lines file -------------------------------------------------------------

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(fs::path file) : source_([file] { return file; }) {}

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(PathSource source) : source_(std::move(source)) {}

// The path is looked up again for each event, so the sink can be made before the engine exists. An
// empty path means there is no place to write yet.
std::unique_ptr<JsonLinesAnalyticsSink> JsonLinesAnalyticsSink::InDataDirectory() {
  return std::make_unique<JsonLinesAnalyticsSink>([]() -> fs::path {
    if (!Engine::Exists() || Engine::Get().dataDir().empty()) return {};
    return Engine::Get().dataDir() / kFileName;
  });
}

std::string JsonLinesAnalyticsSink::Line(const AnalyticsEvent& e) {
  // The ordered type keeps the keys in the order they are set here, where the plain json type
  // would sort them.
  nlohmann::ordered_json j;
  j["wall"] = Analytics::FormatUtc(e.wall);
  j["time"] = e.time;
  j["frame"] = e.frame;
  j["event"] = e.event;
  j["parameter"] = e.parameter;
  j["value"] = e.value;
  // Bytes that are not UTF-8 become U+FFFD instead of failing the whole line.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

JsonLinesAnalyticsSink::~JsonLinesAnalyticsSink() { Close(); }

// Counts each failure but logs just the first of a run; Log clears `reported_` after a full
// success, so a lasting fault does not add an error per event.
void JsonLinesAnalyticsSink::Fail(const std::string& why) {
  ++failures_;
  if (reported_) return;
  reported_ = true;
  Log::Error("analytics: events are not being saved: " + why + " (the game goes on; the newest " +
             std::to_string(kMaxHeld) + " are kept in memory)");
}

void JsonLinesAnalyticsSink::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  open_.clear();
}

// Opens the file for appending: only a regular file with no other name, so
// nothing outside the data directory is ever written through it, and without
// waiting on a pipe.
bool JsonLinesAnalyticsSink::Open(const fs::path& file) {
  // Done first, so a failed open leaves `fd_` at -1 and the next event tries again.
  Close();
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    Fail("cannot create " + file.parent_path().string() + ": " + ec.message());
    return false;
  }
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY,
                        0644);
  if (fd < 0) {
    const int err = errno;
    Fail(file.string() + (err == ELOOP ? std::string(" is a symbolic link (not followed)")
                                       : ": cannot open it: " + std::string(std::strerror(err))));
    return false;
  }
  // The checks ask the open descriptor, not the name, so they describe the very file that will be
  // written even if the name changes meanwhile.
  struct stat st{};
  std::string problem;
  if (::fstat(fd, &st) != 0)
    problem = std::string(": cannot read what it is: ") + std::strerror(errno);
  else if (!S_ISREG(st.st_mode))
    problem = " is not a regular file";
  else if (st.st_nlink > 1)
    problem = " has another name (a hard link) that may lie outside the data directory";
  if (!problem.empty()) {
    ::close(fd);
    Fail(file.string() + problem);
    return false;
  }
  fd_ = fd;
  open_ = file;
  // Starting from the present size makes the bound count lines from earlier runs. Device and inode
  // identify the file for StillNamed.
  size_ = static_cast<std::uint64_t>(st.st_size);
  dev_ = static_cast<std::uint64_t>(st.st_dev);
  ino_ = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

// False when the name no longer leads to the open file (removed or renamed).
bool JsonLinesAnalyticsSink::StillNamed(const fs::path& file) const {
  // lstat does not follow links, so a symbolic link put in the file's place counts as a different
  // file.
  struct stat st{};
  return ::lstat(file.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == dev_ &&
         static_cast<std::uint64_t>(st.st_ino) == ino_;
}

// Writes the held lines in order, each whole or not at all, and starts a new
// file when one would pass the size bound.
bool JsonLinesAnalyticsSink::WriteHeld(const fs::path& file) {
  // A line leaves the queue only after it is written whole, so a failure keeps it and those behind
  // it for the next call.
  while (!pending_.empty()) {
    const std::string& line = pending_.front();
    // With a bound of 100 and 90 bytes in the file, a 10 byte line still fits and an 11 byte one
    // starts a new file. An empty file takes a line of any length, or an oversized one would move
    // files aside forever.
    if (size_ > 0 && size_ + line.size() > kMaxFileBytes) {
      Close();
      fs::path older = file;
      older += ".1";
      // rename replaces an earlier ".1" file, so one older file is kept at most.
      if (::rename(file.c_str(), older.c_str()) != 0) {
        Fail("cannot move " + file.string() + " aside when full: " + std::strerror(errno));
        return false;
      }
      if (!Open(file)) return false;
    }
    std::size_t done = 0;
    const int err = fileio::WriteAll(fd_, line.data(), line.size(), &done);
    if (err != 0) {
      // A cut line would spoil the file: take back what went out of it.
      if (done > 0 && ::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
      }
      Close();  // and start afresh with the next event
      Fail("cannot write " + file.string() + ": " + std::strerror(err));
      return false;
    }
    // `line` refers to the front of the queue, so its size must be added before pop_front destroys
    // it.
    size_ += line.size();
    pending_.pop_front();
    ++written_;
  }
  return true;
}

void JsonLinesAnalyticsSink::Log(const AnalyticsEvent& e) {
  if (pending_.size() >= kMaxHeld) {
    pending_.pop_front();
    ++dropped_;
  }
  // Queued before the path is known, so each early return below leaves the line held.
  pending_.push_back(Line(e) + "\n");
  fs::path file;
  try {
    file = source_ ? source_() : fs::path();
  } catch (const std::exception& ex) {
    Fail(std::string("no file: ") + ex.what());
    return;
  }
  if (file.empty()) {
    Fail("there is no data directory");
    return;
  }
  // Opens again when the path changed, nothing is open, or the file was moved or removed from
  // outside; otherwise lines would go on into a file no longer under that name.
  if ((file != open_ || fd_ < 0 || !StillNamed(file)) && !Open(file)) return;
  if (!WriteHeld(file)) return;
  reported_ = false;
}

// ---- the recorder and the fan-out ------------------------------------------------------

void AnalyticsRecorder::Log(const AnalyticsEvent& e) {
  if (events_.size() >= capacity_) events_.pop_front();
  events_.push_back(e);
}

// An empty parameter or value matches anything, and events already pushed out by the capacity are
// not counted.
std::size_t AnalyticsRecorder::Count(std::string_view event, std::string_view parameter, std::string_view value) const {
  std::size_t n = 0;
  for (const auto& e : events_)
    if (e.event == event && (parameter.empty() || e.parameter == parameter) && (value.empty() || e.value == value)) ++n;
  return n;
}

void AnalyticsFanOut::Log(const AnalyticsEvent& e) {
  for (auto& s : sinks_) s->Log(e);
}

// ---- the service ----------------------------------------------------------------------

void Analytics::LogEvent(std::string_view event, std::string_view parameter, std::string_view value) {
  if (event.empty() || parameter.empty()) {
    Log::Error("analytics: an event needs a name and a parameter name (got '" + std::string(event) + "' / '" +
               std::string(parameter) + "'); not logged");
    return;
  }
  Slot& s = TheSlot();
  AnalyticsEvent e;
  e.event = std::string(event);
  e.parameter = std::string(parameter);
  e.value = std::string(value);
  // A clock set through SetWallClock replaces the system time, which gives repeatable stamps.
  e.wall = s.clock ? s.clock() : std::chrono::system_clock::now();
  e.time = Time::time();
  e.frame = Time::frameCount();
  try {
    Sink().Log(e);
  } catch (const std::exception& ex) {
    Log::Error(std::string("analytics: a sink failed: ") + ex.what());
  }
}

AnalyticsSink& Analytics::Sink() {
  Slot& s = TheSlot();
  if (!s.sink) InstallStandard(s);
  return *s.sink;
}

// Null brings back a fresh standard sink. Any other sink destroys the old one and the recorder
// inside it, so the recorder pointer is cleared.
void Analytics::SetSink(std::unique_ptr<AnalyticsSink> sink) {
  Slot& s = TheSlot();
  if (!sink) {
    InstallStandard(s);
    return;
  }
  s.sink = std::move(sink);
  s.recorder = nullptr;
}

AnalyticsRecorder* Analytics::Recorder() {
  // Installs the standard sink if there is none yet, so the recorder exists on a first call. The
  // result is null while a custom sink is set.
  Sink();
  return TheSlot().recorder;
}

void Analytics::SetWallClock(WallClock clock) { TheSlot().clock = std::move(clock); }

std::string Analytics::FormatUtc(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  // floor rounds towards the past, also for times before 1970, where a plain cast would round
  // towards zero.
  const auto ms = floor<milliseconds>(t.time_since_epoch()).count();
  auto secs = static_cast<std::time_t>(ms / 1000);
  long long rem = ms % 1000;
  // Division truncates towards zero, so -1 ms gives 0 seconds and remainder -1; this turns it into
  // second -1 and 999 ms, printed as 1969-12-31T23:59:59.999Z.
  if (rem < 0) rem += 1000, --secs;
  std::tm utc{};
  char buf[40] = "1970-01-01T00:00:00";
  // If the time cannot be converted, the epoch text already in `buf` stays.
  if (::gmtime_r(&secs, &utc)) std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
  char out[64];
  std::snprintf(out, sizeof out, "%s.%03lldZ", buf, rem);
  return out;
}

}  // namespace mv
