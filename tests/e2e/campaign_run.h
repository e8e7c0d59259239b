#pragma once
// The whole campaign, played once and read by every test that checks it:
// from a fresh install the autopilot plays every gameplay for every patient
// (25 plays, in Autopilot::CampaignOrder) and the game is closed; then the
// player leaves the app (the daily reminder is scheduled).
//
// What the run leaves is its timeline: every log line and every analytics
// event in order, each with its frame and game time, the saved preferences
// and the reminders scheduled.
//
// ctest runs each test case as a process of its own. Under ctest the first
// case to ask plays the campaign and writes the timeline to a file in the
// build folder named after that ctest run; the others wait for it (a lock)
// and read it. Run as one process (./test_e2e), the timeline is kept in
// memory. Either way the campaign is played once per test run (and once for
// all the repeats of a ctest --repeat).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/autopilot_run.h"
#include "engine/core/engine.h"
#include "engine/platform/notifications.h"
#include "engine/prefs/preference_store.h"

namespace medivane::campaign {

struct Line {  // one log line
  int level = 0;  // mv::LogLevel
  std::uint64_t frame = 0;
  double time = 0;
  std::string text;
};

struct Event {  // one analytics event
  std::uint64_t frame = 0;
  double time = 0;
  std::string event, parameter, value;
};

struct Timeline {
  // Empty when the campaign came to its end; otherwise what stopped it.
  std::string failure;
  int completions = 0;
  std::vector<Line> log;
  std::vector<Event> events;
  // Every stored key: integers in decimal, strings in double quotes.
  std::map<std::string, std::string> keys;
  std::size_t reminders = 0;
  std::string source;  // who played it ("this process" or the file it was read from)
};

namespace detail {

inline std::string Escape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (const char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

inline std::string Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
  }
  return out;
}

inline std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', from);
    out.push_back(Unescape(std::string_view(line).substr(from, tab == std::string::npos ? tab : tab - from)));
    if (tab == std::string::npos) return out;
    from = tab + 1;
  }
}

inline std::string Number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

inline void Write(const Timeline& t, std::ostream& out) {
  out << "failure\t" << Escape(t.failure) << "\n";
  out << "completions\t" << t.completions << "\n";
  out << "reminders\t" << t.reminders << "\n";
  for (const auto& [key, value] : t.keys) out << "key\t" << Escape(key) << "\t" << Escape(value) << "\n";
  for (const Line& l : t.log)
    out << "line\t" << l.level << "\t" << l.frame << "\t" << Number(l.time) << "\t" << Escape(l.text) << "\n";
  for (const Event& e : t.events)
    out << "event\t" << e.frame << "\t" << Number(e.time) << "\t" << Escape(e.event) << "\t" << Escape(e.parameter)
        << "\t" << Escape(e.value) << "\n";
  out << "end\n";
}

// False when the file is not a whole timeline (a run that died while
// writing, or a file that is not one).
inline bool ReadLines(std::istream& in, Timeline& t) {
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = Fields(line);
    const std::string& kind = f[0];
    if (kind == "end") return true;
    if (kind == "failure" && f.size() == 2) t.failure = f[1];
    else if (kind == "completions" && f.size() == 2) t.completions = std::stoi(f[1]);
    else if (kind == "reminders" && f.size() == 2) t.reminders = std::stoul(f[1]);
    else if (kind == "key" && f.size() == 3) t.keys[f[1]] = f[2];
    else if (kind == "line" && f.size() == 5) t.log.push_back({std::stoi(f[1]), std::stoull(f[2]), std::stod(f[3]), f[4]});
    else if (kind == "event" && f.size() == 6) t.events.push_back({std::stoull(f[1]), std::stod(f[2]), f[3], f[4], f[5]});
    else return false;
  }
  return false;
}

inline bool Read(std::istream& in, Timeline& t) {
  try {
    return ReadLines(in, t);
  } catch (const std::exception&) {  // a number that is not one
    t = Timeline{};
    return false;
  }
}

// The game, played by the autopilot's campaign on a fresh data directory.
class Recording : public AutopilotRun {
 public:
  void TestBody() override {}

  Timeline Play() {
    SetUp();
    Timeline t;
    t.source = "this process";
    Autopilot* pilot = Autopilot::Install(engine(), {.campaign = true});
    engine().LoadSceneNow(kStartScene);
    Harvest(t);
    // Simulated seconds (the headless clock); the campaign takes some 2,500.
    const double limit = mv::Time::realtimeSinceStartup() + 8000;
    while (!pilot->campaignOver() && !pilot->gaveUp()) {
      if (mv::Time::realtimeSinceStartup() > limit) {
        t.failure = "the campaign did not end within 8000 s (scene " + play_.SceneName() + ", " +
                    std::to_string(pilot->completions()) + " plays done)";
        break;
      }
      engine().Step();
      Harvest(t);
    }
    if (pilot->gaveUp()) t.failure = "the autopilot gave up " + pilot->whyItGaveUp();
    t.completions = pilot->completions();

    // The player leaves the app.
    engine().ApplicationPause(true);
    Harvest(t);
    t.reminders = mv::StoredNotificationService(dataDir() / mv::StoredNotificationService::kFileName)
                      .Schedule()
                      .scheduled.size();
    const mv::PreferenceStore& prefs = engine().prefs();
    for (const std::string& key : prefs.Keys()) {
      const std::string text = prefs.GetString(key, "\x01");
      t.keys[key] = text != "\x01" ? "\"" + text + "\"" : std::to_string(prefs.GetInt(key));
    }
    if (const mv::AnalyticsRecorder* rec = mv::Analytics::Recorder()) {
      if (rec->size() >= mv::AnalyticsRecorder::kDefaultCapacity && t.failure.empty())
        t.failure = "the analytics recorder overflowed; the oldest events are lost";
      for (const mv::AnalyticsEvent& e : rec->events())
        t.events.push_back({e.frame, e.time, e.event, e.parameter, e.value});
    } else if (t.failure.empty()) {
      t.failure = "no analytics recorder";
    }
    TearDown();
    return t;
  }

 private:
  // The log keeps only its newest lines: they are moved out every frame.
  static void Harvest(Timeline& t) {
    for (const mv::LogEntry& e : mv::Log::Entries())
      t.log.push_back({static_cast<int>(e.level), e.frame, e.time, e.text});
    mv::Log::Clear();
  }
};

// "PID-STARTTIME" of the ctest run this process belongs to; empty when its
// parent is not ctest.
inline std::string CtestRun() {
  const std::string parent = std::to_string(getppid());
  std::ifstream comm("/proc/" + parent + "/comm");
  std::string name;
  if (!std::getline(comm, name) || name != "ctest") return "";
  std::ifstream statFile("/proc/" + parent + "/stat");
  std::string stat;
  std::getline(statFile, stat);
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return "";
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }  // field 22: the start time
  return parent + "-" + field;
}

inline Timeline Load() {
  const std::string run = CtestRun();
  if (run.empty()) return Recording().Play();
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(MEDIVANE_BINARY_DIR) / "e2e-campaign";
  std::error_code ec;
  fs::create_directories(dir, ec);
  const int lock = open((dir / "lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
  if (lock < 0) return Recording().Play();
  flock(lock, LOCK_EX);
  const fs::path file = dir / (run + ".timeline");
  Timeline t;
  std::ifstream in(file);
  if (in && Read(in, t)) {
    t.source = file.string();
  } else {
    t = Recording().Play();
    // Timelines of earlier ctest runs are no longer wanted.
    std::vector<fs::path> old;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
      if (e.path().extension() == ".timeline") old.push_back(e.path());
    for (const fs::path& p : old) fs::remove(p, ec);
    const fs::path part = dir / (run + ".part");
    {
      std::ofstream out(part, std::ios::trunc);
      Write(t, out);
    }
    fs::rename(part, file, ec);
  }
  flock(lock, LOCK_UN);
  close(lock);
  return t;
}

}  // namespace detail

// The campaign's timeline (played on the first call).
inline const Timeline& TheCampaign() {
  static const Timeline t = detail::Load();
  return t;
}

}  // namespace medivane::campaign
