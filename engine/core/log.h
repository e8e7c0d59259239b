#pragma once
// The engine's log: every line carries the frame number and the game time, so
// a run's timeline can be read back from its output. Tests read entries back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

struct LogEntry {
  LogLevel level;
  std::string text;
  std::uint64_t frame;
  double time;
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Entries recorded in memory (all levels, the newest kMaxEntries).
  static const std::vector<LogEntry>& Entries();
  static void Clear();
  // True when some recorded entry at `level` or above contains `text`.
  static bool Contains(std::string_view text, LogLevel atLeast = LogLevel::Debug);
  static std::size_t Count(std::string_view text, LogLevel atLeast = LogLevel::Debug);

  // Lines at or above this level are printed to stderr (default: Info).
  static void SetPrintLevel(LogLevel level);
  static LogLevel PrintLevel();
  static bool ParseLevel(std::string_view name, LogLevel& out);
  static const char* LevelName(LogLevel level);

  // Also writes every printed line to `path` (appended, one write per line,
  // so a crash loses nothing already logged). When the file would pass
  // `maxBytes` it is renamed to `path` + ".1" (replacing the one before) and a
  // new one begins: the two never hold more than 2 * maxBytes. False, with the
  // reason in `error`, when the file cannot be opened; lines then go to
  // stderr only.
  static bool OpenFile(const std::filesystem::path& path, std::string& error,
                       std::size_t maxBytes = kMaxFileBytes);
  static void CloseFile();
  static const std::filesystem::path& FilePath();  // empty when no file is open

  // Where the frame number and the game time come from (set by the engine).
  using ClockFn = void (*)(std::uint64_t& frame, double& time);
  static void SetClock(ClockFn fn);

  static constexpr std::size_t kMaxEntries = 20000;
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
};

}  // namespace mv
