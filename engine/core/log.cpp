/*
 * Sends each message to stderr, an optional size-limited file and an in-memory list, all held in
 * one shared state object. Write asks the clock for the frame and time, prints and files the line
 * if its level passes, then records it in memory whatever its level. RotateIfFull runs before the
 * file write and relies on a byte count that must stay in step with what has been written. The
 * state has no lock, so calls must not overlap between threads.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace mv {
namespace {
struct LogState {
  std::vector<LogEntry> entries;
  LogLevel printLevel = LogLevel::Info;
  Log::ClockFn clock = nullptr;
  // The log file, when one is open.
  std::FILE* file = nullptr;
  std::filesystem::path filePath;
  // Counted here instead of asking the file system for the size on every line.
  std::size_t fileBytes = 0;
  std::size_t fileLimit = Log::kMaxFileBytes;
  ~LogState() {
    if (file) std::fclose(file);
  }
};
LogState& State() {
  // Built on first use, so other static initialisers can already log.
  static LogState s;
  return s;
}

std::FILE* OpenForAppend(const std::filesystem::path& path, std::size_t& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return nullptr;
  std::setvbuf(f, nullptr, _IOLBF, 4096);  // every line reaches the file as it is written
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  bytes = ec ? 0 : static_cast<std::size_t>(size);
  return f;
}

// Starts a new file when `len` more bytes would pass the limit; the full one
// is kept as the ".1" file.
void RotateIfFull(LogState& s, std::size_t len) {
  // An empty file never rotates, since that would only replace the older file with nothing. With a
  // limit of 100 and 80 bytes written, a 20-byte line still fits but a 21-byte one rotates.
  if (s.fileBytes == 0 || s.fileBytes + len <= s.fileLimit) return;
  std::fclose(s.file);
  s.file = nullptr;
  std::error_code ec;
  std::filesystem::path older = s.filePath;
  older += ".1";
  std::filesystem::rename(s.filePath, older, ec);
  if (ec) std::filesystem::remove(s.filePath, ec);  // never grow past the limit
  s.file = OpenForAppend(s.filePath, s.fileBytes);
  if (!s.file) {
    // Goes straight to stderr, because Log::Write would re-enter the call that is rotating.
    std::fprintf(stderr, "medivane: the log file %s cannot be written any more; logging to stderr only\n",
                 s.filePath.c_str());
    s.filePath.clear();
  }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::uint64_t frame = 0;
  double time = 0.0;
  if (s.clock) s.clock(frame, time);
  // A print level of Off silences everything: the other levels are below it, and a message at Off
  // itself is refused.
  if (level >= s.printLevel && level != LogLevel::Off) {
    char head[64];
    const int n = std::snprintf(head, sizeof head, "[%6llu %9.3f] %-5s ", static_cast<unsigned long long>(frame),
                                time, LevelName(level));
    const std::string_view prefix(head, n > 0 ? static_cast<std::size_t>(n) : 0);
    std::fprintf(stderr, "%.*s%.*s\n", static_cast<int>(prefix.size()), prefix.data(), static_cast<int>(text.size()),
                 text.data());
    if (s.file) {
      // A line longer than the whole file is cut to fit.
      const std::size_t room = s.fileLimit > prefix.size() + 1 ? s.fileLimit - prefix.size() - 1 : 0;
      const std::string_view body = text.substr(0, std::min(text.size(), room));
      const std::size_t len = prefix.size() + body.size() + 1;
      RotateIfFull(s, len);
      // Tested again because rotation may have failed to reopen the file.
      if (s.file) {
        std::fwrite(prefix.data(), 1, prefix.size(), s.file);
        std::fwrite(body.data(), 1, body.size(), s.file);
        std::fputc('\n', s.file);
        s.fileBytes += len;
      }
    }
  }
  // Drops the oldest 5000 of 20000 at once, so shifting the remaining entries is paid once per
  // 5000 writes, not on each.
  if (s.entries.size() >= kMaxEntries) s.entries.erase(s.entries.begin(), s.entries.begin() + kMaxEntries / 4);
  s.entries.push_back(LogEntry{level, std::string(text), frame, time});
}

bool Log::OpenFile(const std::filesystem::path& path, std::string& error, std::size_t maxBytes) {
  // Closed first, so a failed open leaves no file in use, not the previous one.
  CloseFile();
  auto& s = State();
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::size_t bytes = 0;
  std::FILE* f = OpenForAppend(path, bytes);
  if (!f) {
    error = "cannot open " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  s.file = f;
  s.filePath = path;
  s.fileBytes = bytes;
  s.fileLimit = maxBytes > 0 ? maxBytes : kMaxFileBytes;
  return true;
}

void Log::CloseFile() {
  auto& s = State();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.filePath.clear();
  s.fileBytes = 0;
}

const std::filesystem::path& Log::FilePath() { return State().filePath; }

const std::vector<LogEntry>& Log::Entries() { return State().entries; }
void Log::Clear() { State().entries.clear(); }

bool Log::Contains(std::string_view text, LogLevel atLeast) { return Count(text, atLeast) > 0; }

// The match is case-sensitive, and an empty text counts every entry at the level or above.
std::size_t Log::Count(std::string_view text, LogLevel atLeast) {
  std::size_t n = 0;
  for (const auto& e : State().entries)
    if (e.level >= atLeast && e.text.find(text) != std::string::npos) ++n;
  return n;
}

void Log::SetPrintLevel(LogLevel level) { State().printLevel = level; }
LogLevel Log::PrintLevel() { return State().printLevel; }
void Log::SetClock(ClockFn fn) { State().clock = fn; }

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Info: return "INFO";
    case LogLevel::Warning: return "WARN";
    case LogLevel::Error: return "ERROR";
    case LogLevel::Off: return "OFF";
  }
  return "?";
}

// Only these lower-case spellings match; otherwise out is left untouched.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
  struct { const char* n; LogLevel l; } table[] = {{"debug", LogLevel::Debug}, {"info", LogLevel::Info},
      {"warning", LogLevel::Warning}, {"warn", LogLevel::Warning}, {"error", LogLevel::Error}, {"off", LogLevel::Off}};
  for (auto& t : table)
    if (name == t.n) { out = t.l; return true; }
  return false;
}

}  // namespace mv
