#pragma once
// The analytics service the game reports to. An event is three strings (the
// event name, one parameter name and its value), stamped with the wall clock,
// the game clock and the frame number when it is logged.
//
// Events go to one sink. The standard sink fans out to a JSON-lines file in
// the data directory (DIR/analytics.jsonl, one object per line, appended and
// flushed at once):
//
//   {"wall":"2025-03-04T17:08:09.123Z","time":12.5,"frame":750,
//    "event":"LevelProgression","parameter":"Started","value":"Level2"}
//
// and to an in-memory recorder of the newest events, which tests and debug
// tools read back. Logging never throws and never stops the game: an event
// without a name is refused with a logged error, bad UTF-8 is replaced, and a
// file that cannot be written is reported once.
//
// The file is bounded: when it would pass 1 MiB it becomes analytics.jsonl.1
// (replacing the one before) and a new file is started, so the two never hold
// more than 2 MiB, some 12,000 events of the usual size, however long the game
// is played. Only a regular file with no other name is appended to: a symbolic
// link, a pipe or a hard link in its place is refused (never followed out of
// the data directory), and events that cannot be written are held in memory
// (the newest 256) and written once the file can be.
//
// Everything here runs on the main thread.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

struct AnalyticsEvent {
  std::string event;
  std::string parameter;
  std::string value;
  std::chrono::system_clock::time_point wall{};  // when it was logged (UTC)
  double time = 0;                               // game time then
  std::uint64_t frame = 0;                       // frame number then
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Log(const AnalyticsEvent& e) = 0;
};

// One JSON object per line, appended to a file. The file is opened on the
// first event (its directory created if need be) and kept open; when the
// path changes (another engine with another data directory), or the file is
// removed or renamed under it, the file named now is opened. After a failed
// write the sink reports once, then keeps trying quietly, and reports again
// only after a write has succeeded in between.
class JsonLinesAnalyticsSink : public AnalyticsSink {
 public:
  using PathSource = std::function<std::filesystem::path()>;
  // Writes to `file`.
  explicit JsonLinesAnalyticsSink(std::filesystem::path file);
  // Writes to whatever `source` names at each event; an empty path means
  // "nowhere" (the event is dropped, reported once).
  explicit JsonLinesAnalyticsSink(PathSource source);
  // Writes to analytics.jsonl in the data directory of the running engine.
  static std::unique_ptr<JsonLinesAnalyticsSink> InDataDirectory();

  ~JsonLinesAnalyticsSink() override;
  JsonLinesAnalyticsSink(const JsonLinesAnalyticsSink&) = delete;
  JsonLinesAnalyticsSink& operator=(const JsonLinesAnalyticsSink&) = delete;

  void Log(const AnalyticsEvent& e) override;
  std::uint64_t linesWritten() const { return written_; }
  // Events that could not be written when they were logged.
  std::uint64_t failures() const { return failures_; }
  // Events waiting in memory for the file, and those given up on.
  std::size_t held() const { return pending_.size(); }
  std::uint64_t dropped() const { return dropped_; }

  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024, kMaxHeld = 256;
  // The line for one event (without the newline).
  static std::string Line(const AnalyticsEvent& e);

 private:
  bool Open(const std::filesystem::path& file);
  void Close();
  bool StillNamed(const std::filesystem::path& file) const;
  bool WriteHeld(const std::filesystem::path& file);
  void Fail(const std::string& why);

  PathSource source_;
  std::filesystem::path open_;
  int fd_ = -1;
  std::uint64_t size_ = 0;            // bytes in the open file
  std::uint64_t dev_ = 0, ino_ = 0;   // which file it is
  std::deque<std::string> pending_;  // lines not written yet, oldest first
  std::uint64_t dropped_ = 0;
  std::uint64_t written_ = 0;
  std::uint64_t failures_ = 0;
  bool reported_ = false;
};

// Keeps the newest `capacity` events in memory.
class AnalyticsRecorder : public AnalyticsSink {
 public:
  explicit AnalyticsRecorder(std::size_t capacity = kDefaultCapacity) : capacity_(capacity ? capacity : 1) {}
  void Log(const AnalyticsEvent& e) override;

  const std::deque<AnalyticsEvent>& events() const { return events_; }
  std::size_t size() const { return events_.size(); }
  bool empty() const { return events_.empty(); }
  const AnalyticsEvent* Last() const { return events_.empty() ? nullptr : &events_.back(); }
  // How many recorded events match; an empty parameter or value matches any.
  std::size_t Count(std::string_view event, std::string_view parameter = {}, std::string_view value = {}) const;
  void Clear() { events_.clear(); }

  static constexpr std::size_t kDefaultCapacity = 4096;

 private:
  std::size_t capacity_;
  std::deque<AnalyticsEvent> events_;
};

// Hands every event to each of its sinks, in the order they were added.
class AnalyticsFanOut : public AnalyticsSink {
 public:
  template <class T>
  T* Add(std::unique_ptr<T> sink) {
    T* raw = sink.get();
    if (raw) sinks_.push_back(std::move(sink));
    return raw;
  }
  void Log(const AnalyticsEvent& e) override;
  std::size_t size() const { return sinks_.size(); }

 private:
  std::vector<std::unique_ptr<AnalyticsSink>> sinks_;
};

// The service the game logs through.
struct Analytics {
  using WallClock = std::function<std::chrono::system_clock::time_point()>;

  // Stamps the event with the clocks and hands it to the sink. An empty event
  // or parameter name is refused with a logged error.
  static void LogEvent(std::string_view event, std::string_view parameter, std::string_view value);

  static AnalyticsSink& Sink();
  // Replaces the sink; null puts the standard one back (the JSON-lines file
  // in the data directory and a fresh recorder).
  static void SetSink(std::unique_ptr<AnalyticsSink> sink);
  // The recorder of the standard sink, or null when another sink is in use.
  static AnalyticsRecorder* Recorder();

  // Where the wall-clock stamp comes from (null: the system clock).
  static void SetWallClock(WallClock clock);

  // ISO 8601 in UTC with milliseconds: 2025-03-04T17:08:09.123Z.
  static std::string FormatUtc(std::chrono::system_clock::time_point t);
};

}  // namespace mv
