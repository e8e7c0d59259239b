#include "engine/core/log.h"

#include <cstdio>

namespace mv {
namespace {
struct LogState {
  std::vector<LogEntry> entries;
  LogLevel printLevel = LogLevel::Info;
  Log::ClockFn clock = nullptr;
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::uint64_t frame = 0;
  double time = 0.0;
  if (s.clock) s.clock(frame, time);
  if (level >= s.printLevel && level != LogLevel::Off) {
    std::fprintf(stderr, "[%6llu %9.3f] %-5s %.*s\n", static_cast<unsigned long long>(frame), time,
                 LevelName(level), static_cast<int>(text.size()), text.data());
  }
  if (s.entries.size() >= kMaxEntries) s.entries.erase(s.entries.begin(), s.entries.begin() + kMaxEntries / 4);
  s.entries.push_back(LogEntry{level, std::string(text), frame, time});
}

const std::vector<LogEntry>& Log::Entries() { return State().entries; }
void Log::Clear() { State().entries.clear(); }

bool Log::Contains(std::string_view text, LogLevel atLeast) { return Count(text, atLeast) > 0; }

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

bool Log::ParseLevel(std::string_view name, LogLevel& out) {
  struct { const char* n; LogLevel l; } table[] = {{"debug", LogLevel::Debug}, {"info", LogLevel::Info},
      {"warning", LogLevel::Warning}, {"warn", LogLevel::Warning}, {"error", LogLevel::Error}, {"off", LogLevel::Off}};
  for (auto& t : table)
    if (name == t.n) { out = t.l; return true; }
  return false;
}

}  // namespace mv
