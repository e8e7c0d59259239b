#include "engine/platform/analytics.h"

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace mv {
namespace fs = std::filesystem;

namespace {

struct Slot {
  std::unique_ptr<AnalyticsSink> sink;
  AnalyticsRecorder* recorder = nullptr;  // inside the standard sink
  Analytics::WallClock clock;
};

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

std::unique_ptr<JsonLinesAnalyticsSink> JsonLinesAnalyticsSink::InDataDirectory() {
  return std::make_unique<JsonLinesAnalyticsSink>([]() -> fs::path {
    if (!Engine::Exists() || Engine::Get().dataDir().empty()) return {};
    return Engine::Get().dataDir() / kFileName;
  });
}

std::string JsonLinesAnalyticsSink::Line(const AnalyticsEvent& e) {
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

void JsonLinesAnalyticsSink::Fail(const std::string& why) {
  ++failures_;
  if (reported_) return;
  reported_ = true;
  Log::Error("analytics: events are not being saved: " + why + " (the game goes on)");
}

bool JsonLinesAnalyticsSink::Open(const fs::path& file) {
  if (out_.is_open()) out_.close();
  out_.clear();
  open_.clear();
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    Fail("cannot create " + file.parent_path().string() + ": " + ec.message());
    return false;
  }
  out_.open(file, std::ios::out | std::ios::app | std::ios::binary);
  if (!out_.is_open()) {
    Fail("cannot open " + file.string());
    return false;
  }
  open_ = file;
  return true;
}

void JsonLinesAnalyticsSink::Log(const AnalyticsEvent& e) {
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
  if ((file != open_ || !out_.is_open()) && !Open(file)) return;
  const std::string line = Line(e) + "\n";
  out_.write(line.data(), static_cast<std::streamsize>(line.size()));
  out_.flush();
  if (!out_) {
    // Start afresh with the next event: the stream may be stuck in its error state.
    out_.close();
    open_.clear();
    Fail("cannot write " + file.string());
    return;
  }
  ++written_;
  reported_ = false;
}

// ---- the recorder and the fan-out ------------------------------------------------------

void AnalyticsRecorder::Log(const AnalyticsEvent& e) {
  if (events_.size() >= capacity_) events_.pop_front();
  events_.push_back(e);
}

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
  Sink();
  return TheSlot().recorder;
}

void Analytics::SetWallClock(WallClock clock) { TheSlot().clock = std::move(clock); }

std::string Analytics::FormatUtc(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  const auto ms = floor<milliseconds>(t.time_since_epoch()).count();
  auto secs = static_cast<std::time_t>(ms / 1000);
  long long rem = ms % 1000;
  if (rem < 0) rem += 1000, --secs;
  std::tm utc{};
  char buf[40] = "1970-01-01T00:00:00";
  if (::gmtime_r(&secs, &utc)) std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
  char out[64];
  std::snprintf(out, sizeof out, "%s.%03lldZ", buf, rem);
  return out;
}

}  // namespace mv
