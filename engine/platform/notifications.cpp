#include "engine/platform/notifications.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace mv {
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

constexpr int kFormat = 1;
constexpr std::size_t kMaxScheduled = 64;
constexpr std::size_t kMaxChannels = 32;
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

std::int64_t ToMs(WallTime t) { return std::chrono::duration_cast<milliseconds>(t.time_since_epoch()).count(); }
WallTime FromMs(std::int64_t ms) { return WallTime(std::chrono::duration_cast<WallTime::duration>(milliseconds(ms))); }

std::string Stamp(WallTime t, const char* fmt, bool utc) {
  const auto ms = ToMs(t);
  std::time_t secs = static_cast<std::time_t>(ms / 1000);
  if (ms % 1000 < 0) --secs;
  std::tm tm{};
  char buf[64] = "?";
  if (utc ? ::gmtime_r(&secs, &tm) : ::localtime_r(&secs, &tm)) std::strftime(buf, sizeof buf, fmt, &tm);
  return buf;
}

nlohmann::json ChannelToJson(const NotificationChannel& c) {
  return {{"id", c.id},
          {"name", c.name},
          {"description", c.description},
          {"importance", c.importance},
          {"canBypassDnd", c.canBypassDnd},
          {"canShowBadge", c.canShowBadge},
          {"enableLights", c.enableLights},
          {"enableVibration", c.enableVibration},
          {"vibrationPattern", c.vibrationPattern}};
}

NotificationChannel ChannelFromJson(const nlohmann::json& j) {
  NotificationChannel c;
  c.id = j.at("id").get<std::string>();
  c.name = j.at("name").get<std::string>();
  c.description = j.at("description").get<std::string>();
  c.importance = j.at("importance").get<int>();
  c.canBypassDnd = j.at("canBypassDnd").get<bool>();
  c.canShowBadge = j.at("canShowBadge").get<bool>();
  c.enableLights = j.at("enableLights").get<bool>();
  c.enableVibration = j.at("enableVibration").get<bool>();
  c.vibrationPattern = j.at("vibrationPattern").get<std::vector<std::int64_t>>();
  if (c.id.empty()) throw std::runtime_error("a channel without an id");
  return c;
}

nlohmann::json ScheduledToJson(const ScheduledNotification& s) {
  const Notification& n = s.notification;
  return {{"id", s.id},
          {"channel", s.channel},
          {"title", n.title},
          {"text", n.text},
          {"smallIcon", n.smallIcon},
          {"largeIcon", n.largeIcon},
          {"fireTimeMs", ToMs(n.fireTime)},
          {"fireTime", FormatWallTimeUtc(n.fireTime)},
          {"repeatSeconds", n.repeatInterval.count()}};
}

ScheduledNotification ScheduledFromJson(const nlohmann::json& j) {
  ScheduledNotification s;
  s.id = j.at("id").get<int>();
  s.channel = j.at("channel").get<std::string>();
  Notification& n = s.notification;
  n.title = j.at("title").get<std::string>();
  n.text = j.at("text").get<std::string>();
  n.smallIcon = j.at("smallIcon").get<std::string>();
  n.largeIcon = j.at("largeIcon").get<std::string>();
  n.fireTime = FromMs(j.at("fireTimeMs").get<std::int64_t>());
  n.repeatInterval = seconds(j.at("repeatSeconds").get<std::int64_t>());
  if (n.repeatInterval.count() < 0) throw std::runtime_error("a negative repeat interval");
  return s;
}

std::string Encode(const NotificationSchedule& s) {
  nlohmann::ordered_json doc;
  doc["format"] = kFormat;
  doc["nextId"] = s.nextId;
  nlohmann::json channels = nlohmann::json::array();
  for (const auto& c : s.channels) channels.push_back(ChannelToJson(c));
  nlohmann::json scheduled = nlohmann::json::array();
  for (const auto& n : s.scheduled) scheduled.push_back(ScheduledToJson(n));
  doc["channels"] = std::move(channels);
  doc["scheduled"] = std::move(scheduled);
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

// Writes `text` to a temporary file beside `file`, syncs it and renames it
// over `file`, so a crash leaves the old file or the new one.
bool WriteAtomically(const fs::path& file, const std::string& text, std::string& problem) {
  std::error_code ec;
  const fs::path dir = file.parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);
  if (ec) {
    problem = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  const fs::path temp = fs::path(file.string() + ".tmp-" + std::to_string(::getpid()));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    problem = "cannot create " + temp.string() + ": " + std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  if (!ok) {
    ::unlink(temp.c_str());
    problem = "cannot write " + temp.string() + ": " + std::strerror(err);
    return false;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    err = errno;
    ::unlink(temp.c_str());
    problem = "cannot replace " + file.string() + ": " + std::strerror(err);
    return false;
  }
  SyncDirectory(dir.empty() ? fs::path(".") : dir);
  return true;
}

void MoveAside(const fs::path& file, const std::string& why) {
  const std::string base = file.string() + ".damaged-" + Stamp(std::chrono::system_clock::now(), "%Y%m%dT%H%M%S", true);
  std::error_code ec;
  fs::path aside = base;
  for (int i = 2; fs::exists(aside, ec) && i < 1000; ++i) aside = base + "-" + std::to_string(i);
  if (::rename(file.c_str(), aside.c_str()) == 0)
    Log::Error("notifications: " + file.string() + " is damaged (" + why + "); kept as " + aside.string() +
               ", starting with no reminders");
  else
    Log::Error("notifications: " + file.string() + " is damaged (" + why +
               ") and cannot be moved aside: " + std::strerror(errno) + "; it will be replaced at the next change");
}

struct ServiceSlot {
  std::unique_ptr<NotificationService> service;
  Notifications::WallClock clock;
};

ServiceSlot& TheSlot() {
  static ServiceSlot s;
  return s;
}

}  // namespace

// ---- schedule ------------------------------------------------------------------------

std::optional<WallTime> ScheduledNotification::NextFire(WallTime now) const {
  const WallTime first = notification.fireTime;
  if (first >= now) return first;
  const auto every = std::chrono::duration_cast<WallTime::duration>(notification.repeatInterval);
  if (every <= WallTime::duration::zero()) return std::nullopt;
  const auto passed = (now - first + every - WallTime::duration(1)) / every;  // whole intervals, rounded up
  return first + passed * every;
}

const NotificationChannel* NotificationSchedule::FindChannel(std::string_view id) const {
  for (const auto& c : channels)
    if (c.id == id) return &c;
  return nullptr;
}

ScheduleRead ReadNotificationFile(const fs::path& file, NotificationSchedule& out, std::string& error) {
  out = NotificationSchedule{};
  std::error_code ec;
  if (!fs::exists(file, ec)) return ScheduleRead::Missing;
  const auto size = fs::file_size(file, ec);
  if (ec) {
    error = "cannot read its size: " + ec.message();
    return ScheduleRead::Damaged;
  }
  if (size > kMaxFileBytes) {
    error = "it is larger than 1 MiB";
    return ScheduleRead::Damaged;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open it";
    return ScheduleRead::Damaged;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  try {
    const nlohmann::json doc = nlohmann::json::parse(buf.str());
    if (!doc.is_object()) throw std::runtime_error("not a JSON object");
    if (doc.at("format").get<int>() != kFormat) throw std::runtime_error("unknown format");
    NotificationSchedule s;
    s.nextId = doc.at("nextId").get<int>();
    for (const auto& c : doc.at("channels")) s.channels.push_back(ChannelFromJson(c));
    for (const auto& n : doc.at("scheduled")) s.scheduled.push_back(ScheduledFromJson(n));
    if (s.nextId < 1) s.nextId = 1;
    for (const auto& n : s.scheduled)
      if (n.id >= s.nextId) s.nextId = n.id + 1;
    out = std::move(s);
    return ScheduleRead::Ok;
  } catch (const std::exception& e) {
    error = e.what();
    return ScheduleRead::Damaged;
  }
}

// ---- the stored service ----------------------------------------------------------------

StoredNotificationService::StoredNotificationService(fs::path file) : source_([file] { return file; }) {}

StoredNotificationService::StoredNotificationService(PathSource source) : source_(std::move(source)) {}

std::unique_ptr<StoredNotificationService> StoredNotificationService::InDataDirectory() {
  return std::make_unique<StoredNotificationService>([]() -> fs::path {
    if (!Engine::Exists() || Engine::Get().dataDir().empty()) return {};
    return Engine::Get().dataDir() / kFileName;
  });
}

fs::path StoredNotificationService::Load(NotificationSchedule& out) const {
  fs::path file = source_ ? source_() : fs::path();
  if (file.empty()) {
    if (!reportedNoFile_) {
      reportedNoFile_ = true;
      Log::Error("notifications: there is no data directory; reminders are kept in memory only");
    }
    out = memory_;
    return file;
  }
  std::string error;
  if (ReadNotificationFile(file, out, error) == ScheduleRead::Damaged) MoveAside(file, error);
  return file;
}

bool StoredNotificationService::Save(const fs::path& file, const NotificationSchedule& s) {
  if (file.empty()) {
    memory_ = s;
    return true;
  }
  std::string problem;
  if (WriteAtomically(file, Encode(s), problem)) return true;
  Log::Error("notifications: the schedule was not saved: " + problem);
  return false;
}

void StoredNotificationService::CancelAllNotifications() {
  NotificationSchedule s;
  const fs::path file = Load(s);
  s.scheduled.clear();
  Save(file, s);
}

bool StoredNotificationService::RegisterChannel(const NotificationChannel& channel) {
  if (channel.id.empty()) {
    Log::Error("notifications: a channel needs an id; not registered");
    return false;
  }
  if (channel.importance < 0 || channel.importance > 5) {
    Log::Error("notifications: channel '" + channel.id + "' has importance " + std::to_string(channel.importance) +
               " (0 to 5 allowed); not registered");
    return false;
  }
  NotificationSchedule s;
  const fs::path file = Load(s);
  bool replaced = false;
  for (auto& c : s.channels)
    if (c.id == channel.id) c = channel, replaced = true;
  if (!replaced) {
    if (s.channels.size() >= kMaxChannels) {
      Log::Error("notifications: too many channels; '" + channel.id + "' not registered");
      return false;
    }
    s.channels.push_back(channel);
  }
  return Save(file, s);
}

int StoredNotificationService::SendNotification(const Notification& n, std::string_view channelId) {
  NotificationSchedule s;
  const fs::path file = Load(s);
  if (!s.FindChannel(channelId)) {
    Log::Error("notifications: there is no channel '" + std::string(channelId) + "'; notification '" + n.title +
               "' not scheduled");
    return 0;
  }
  if (n.repeatInterval.count() < 0) {
    Log::Error("notifications: a negative repeat interval; notification '" + n.title + "' not scheduled");
    return 0;
  }
  if (s.scheduled.size() >= kMaxScheduled) {
    Log::Error("notifications: " + std::to_string(kMaxScheduled) + " notifications are already scheduled; '" + n.title +
               "' not scheduled");
    return 0;
  }
  ScheduledNotification entry;
  entry.id = s.nextId++;
  entry.channel = std::string(channelId);
  entry.notification = n;
  s.scheduled.push_back(entry);
  return Save(file, s) ? entry.id : 0;
}

NotificationSchedule StoredNotificationService::Schedule() const {
  NotificationSchedule s;
  Load(s);
  return s;
}

// ---- the service in use -------------------------------------------------------------------

NotificationService& Notifications::Service() {
  ServiceSlot& s = TheSlot();
  if (!s.service) s.service = StoredNotificationService::InDataDirectory();
  return *s.service;
}

void Notifications::SetService(std::unique_ptr<NotificationService> service) { TheSlot().service = std::move(service); }

void Notifications::SetClock(WallClock clock) { TheSlot().clock = std::move(clock); }

WallTime Notifications::Now() {
  const ServiceSlot& s = TheSlot();
  return s.clock ? s.clock() : std::chrono::system_clock::now();
}

// ---- showing the schedule -------------------------------------------------------------------

std::string FormatWallTimeUtc(WallTime t) { return Stamp(t, "%Y-%m-%dT%H:%M:%SZ", true); }

std::string FormatWallTimeLocal(WallTime t) { return Stamp(t, "%Y-%m-%d %H:%M:%S %Z", false); }

namespace {
std::string DescribeRepeat(seconds every) {
  const auto s = every.count();
  if (s <= 0) return "once";
  if (s % 3600 == 0) return "every " + std::to_string(s / 3600) + " h";
  if (s % 60 == 0) return "every " + std::to_string(s / 60) + " min";
  return "every " + std::to_string(s) + " s";
}
}  // namespace

std::string DescribeNotificationSchedule(const NotificationSchedule& s, WallTime now) {
  std::ostringstream out;
  if (s.scheduled.empty()) {
    out << "No notification is scheduled.\n";
    return out.str();
  }
  out << s.scheduled.size() << (s.scheduled.size() == 1 ? " notification is" : " notifications are") << " scheduled:\n";
  for (const auto& entry : s.scheduled) {
    const Notification& n = entry.notification;
    const NotificationChannel* c = s.FindChannel(entry.channel);
    out << "#" << entry.id << "\n";
    out << "  channel: " << entry.channel;
    if (c) out << " (" << c->name << ")";
    out << "\n";
    out << "  title:   " << n.title << "\n";
    out << "  text:    " << n.text << "\n";
    out << "  icons:   small " << n.smallIcon << ", large " << n.largeIcon << "\n";
    if (auto next = entry.NextFire(now))
      out << "  next:    " << FormatWallTimeLocal(*next) << " local, " << FormatWallTimeUtc(*next) << " UTC\n";
    else
      out << "  next:    none (fired at " << FormatWallTimeLocal(n.fireTime) << " local, "
          << FormatWallTimeUtc(n.fireTime) << " UTC)\n";
    out << "  repeat:  " << DescribeRepeat(n.repeatInterval) << "\n";
  }
  return out.str();
}

int PrintNotificationSchedule(const fs::path& dataDir, std::ostream& out, std::ostream& err, const std::string& appName) {
  if (dataDir.empty()) {
    err << appName << ": there is no data directory (set HOME or XDG_DATA_HOME, or give --data-dir)\n";
    return 1;
  }
  const fs::path file = dataDir / StoredNotificationService::kFileName;
  NotificationSchedule s;
  std::string error;
  switch (ReadNotificationFile(file, s, error)) {
    case ScheduleRead::Damaged:
      err << appName << ": " << file.string() << " cannot be read: " << error << "\n";
      return 1;
    case ScheduleRead::Missing:
    case ScheduleRead::Ok:
      break;
  }
  out << DescribeNotificationSchedule(s, Notifications::Now());
  return 0;
}

}  // namespace mv
