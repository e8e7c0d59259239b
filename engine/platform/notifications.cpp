/*
 * Keeps the game's reminders and their channels in one JSON file and describes them as text;
 * nothing here shows a notification or waits for its time. Each change takes the same path: Load
 * reads and checks the whole schedule, the method edits its own copy, and Save writes the whole of
 * it back, so a refused change is simply never written. The limits on channels and reminders are
 * checked before writing and again on reading. Without a data directory the schedule lives in
 * memory_ instead. One process-wide slot holds the service and the wall clock in use.
 */
#include "engine/platform/notifications.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/file_io.h"

namespace mv {
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

// A file with another number is rejected as a whole, so raising this sets existing schedules aside
// unless the parser learns to read the old format too.
constexpr int kFormat = 1;
// SendNotification and RegisterChannel refuse to go past these two caps, and the parser rejects a
// file that does. Lowering one makes fuller files written earlier read as damaged.
constexpr std::size_t kMaxScheduled = 64;
constexpr std::size_t kMaxChannels = 32;
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
// What a stored schedule may hold. The game writes nothing outside these, so
// a file that does was changed by something else and reads as damaged (kept
// aside for a look) rather than as a reminder at a time nobody asked for.
constexpr std::int64_t kLatestFireMs = 7258118400000;   // 2200-01-01T00:00:00Z
constexpr std::int64_t kMaxRepeatSeconds = 366 * 86400;  // a reminder a year apart at most
// The largest nextId a file may hold. An entry's own id stays at least one below it, so adding 1
// to an id cannot overflow an int.
constexpr std::int64_t kMaxId = std::numeric_limits<int>::max();
constexpr std::size_t kMaxVibrationSteps = 64;
constexpr std::int64_t kMaxVibrationStepMs = 60000;

// Drops anything finer than a millisecond, so a reminder read back may be a fraction of a
// millisecond earlier than the one that was sent.
std::int64_t ToMs(WallTime t) { return std::chrono::duration_cast<milliseconds>(t.time_since_epoch()).count(); }
// Needs a value within the range already checked: on a clock that counts 64-bit nanoseconds,
// kLatestFireMs becomes about 7.26e18, below the limit of about 9.22e18.
WallTime FromMs(std::int64_t ms) { return WallTime(std::chrono::duration_cast<WallTime::duration>(milliseconds(ms))); }

std::string Stamp(WallTime t, const char* fmt, bool utc) {
  const auto ms = ToMs(t);
  std::time_t secs = static_cast<std::time_t>(ms / 1000);
  // Division rounds toward zero, so times before 1970 are moved down to the second they lie in:
  // -500 ms gives 0 with remainder -500, and becomes second -1.
  if (ms % 1000 < 0) --secs;
  std::tm tm{};
  // The question mark is what the caller gets when the time cannot be converted to a calendar
  // date.
  char buf[64] = "?";
  if (utc ? ::gmtime_r(&secs, &tm) : ::localtime_r(&secs, &tm)) std::strftime(buf, sizeof buf, fmt, &tm);
  return buf;
}

// The keys must match those in ChannelFromJson, which requires every one of them. A new field that
// is read with at() would make all files written before it read as damaged.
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

// The whole number `v` if it lies from lo to hi, else an exception naming
// `what`. Only JSON integers count: 1e300 or 2.5 is no id, no time and no
// interval, and a value beyond the range would overflow the clock arithmetic.
std::int64_t WholeValue(const nlohmann::json& v, const std::string& what, std::int64_t lo, std::int64_t hi) {
  bool fits = false;
  std::int64_t n = 0;
  // Must be tested before is_number_integer, which is true for unsigned values as well. The
  // comparison is made unsigned, before the cast: 18446744073709551615 is refused here, where a
  // cast first would have turned it into -1.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    fits = hi >= 0 && u <= static_cast<std::uint64_t>(hi);
    if (fits) n = static_cast<std::int64_t>(u);
  } else if (v.is_number_integer()) {
    n = v.get<std::int64_t>();
    fits = true;
  }
  if (!fits || n < lo || n > hi)
    throw std::runtime_error(what + " is " + v.dump() + ", not a whole number from " + std::to_string(lo) + " to " +
                             std::to_string(hi));
  return n;
}

std::int64_t WholeNumber(const nlohmann::json& j, const char* key, std::int64_t lo, std::int64_t hi) {
  // A missing key makes at() throw, which ParseNotificationSchedule catches like any other damage.
  return WholeValue(j.at(key), "\"" + std::string(key) + "\"", lo, hi);
}

// Why a channel may not be kept, or an empty string.
std::string ChannelProblem(const NotificationChannel& c) {
  // RegisterChannel asks this before storing and ChannelFromJson after reading. Both need the same
  // answer, since one bad channel in the file would cost the whole schedule at the next load.
  if (c.id.empty()) return "a channel needs an id";
  if (c.importance < 0 || c.importance > 5)
    return "channel '" + c.id + "' has importance " + std::to_string(c.importance) + " (0 to 5 allowed)";
  if (c.vibrationPattern.size() > kMaxVibrationSteps)
    return "channel '" + c.id + "' has a vibration pattern of more than " + std::to_string(kMaxVibrationSteps) +
           " steps";
  for (const auto ms : c.vibrationPattern)
    if (ms < 0 || ms > kMaxVibrationStepMs)
      return "channel '" + c.id + "' has a vibration step of " + std::to_string(ms) + " ms (0 to " +
             std::to_string(kMaxVibrationStepMs) + " allowed)";
  return {};
}

// Why a notification may not be scheduled, or an empty string.
std::string TimingProblem(const Notification& n) {
  // These bounds must be no wider than the ones in ScheduledFromJson, or an accepted reminder
  // would make the file unreadable. A zero interval is valid and means the reminder fires once.
  // The fire time is not compared with the present, so one already past is accepted.
  if (n.repeatInterval.count() < 0) return "a negative repeat interval";
  if (n.repeatInterval.count() > kMaxRepeatSeconds) return "a repeat interval of more than 366 days";
  const auto ms = std::chrono::duration_cast<milliseconds>(n.fireTime.time_since_epoch()).count();
  if (ms < 0 || ms > kLatestFireMs) return "a fire time before 1970 or after 2199";
  return {};
}

NotificationChannel ChannelFromJson(const nlohmann::json& j) {
  NotificationChannel c;
  c.id = j.at("id").get<std::string>();
  c.name = j.at("name").get<std::string>();
  c.description = j.at("description").get<std::string>();
  c.importance = static_cast<int>(WholeNumber(j, "importance", 0, 5));
  c.canBypassDnd = j.at("canBypassDnd").get<bool>();
  c.canShowBadge = j.at("canShowBadge").get<bool>();
  c.enableLights = j.at("enableLights").get<bool>();
  c.enableVibration = j.at("enableVibration").get<bool>();
  const nlohmann::json& pattern = j.at("vibrationPattern");
  // Needed because the library lets a plain number be looped over as if it were a list of one:
  // without this check, 5 would pass as a pattern with a single step.
  if (!pattern.is_array()) throw std::runtime_error("\"vibrationPattern\" is not a list");
  if (pattern.size() > kMaxVibrationSteps)
    throw std::runtime_error("a vibration pattern of more than " + std::to_string(kMaxVibrationSteps) + " steps");
  for (const auto& step : pattern)
    c.vibrationPattern.push_back(WholeValue(step, "a vibration step", 0, kMaxVibrationStepMs));
  // The checks above do not cover an empty id; this one does.
  if (std::string why = ChannelProblem(c); !why.empty()) throw std::runtime_error(why);
  return c;
}

// Only fireTimeMs is read back. The fireTime text is there for people looking at the file, and
// editing it changes nothing.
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
  // The highest id leaves room for the next one.
  s.id = static_cast<int>(WholeNumber(j, "id", 1, kMaxId - 1));
  // The channel is not looked up here, so an entry may name one that is not in the list;
  // DescribeNotificationSchedule then prints the id without a name.
  s.channel = j.at("channel").get<std::string>();
  Notification& n = s.notification;
  n.title = j.at("title").get<std::string>();
  n.text = j.at("text").get<std::string>();
  n.smallIcon = j.at("smallIcon").get<std::string>();
  n.largeIcon = j.at("largeIcon").get<std::string>();
  n.fireTime = FromMs(WholeNumber(j, "fireTimeMs", 0, kLatestFireMs));
  n.repeatInterval = seconds(WholeNumber(j, "repeatSeconds", 0, kMaxRepeatSeconds));
  return s;
}

std::string Encode(const NotificationSchedule& s) {
  // The ordered type keeps the top-level keys in the order they are set below, with the format
  // first.
  nlohmann::ordered_json doc;
  doc["format"] = kFormat;
  doc["nextId"] = s.nextId;
  nlohmann::json channels = nlohmann::json::array();
  for (const auto& c : s.channels) channels.push_back(ChannelToJson(c));
  nlohmann::json scheduled = nlohmann::json::array();
  for (const auto& n : s.scheduled) scheduled.push_back(ScheduledToJson(n));
  doc["channels"] = std::move(channels);
  doc["scheduled"] = std::move(scheduled);
  // With the default handler dump would throw on bad UTF-8, so one broken title would stop the
  // save. Here the bad bytes become replacement characters.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // EINVAL means that this kind of file system cannot sync a directory, which is not counted as a
  // failure.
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
  // The error code is tested and not the return value, because create_directories also returns
  // false when the directory already exists.
  if (ec) {
    problem = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  fileio::RemoveStaleTemporaries(dir, file.filename().string() + ".tmp-");
  // The process id keeps two running instances from writing to the same temporary, and lets the
  // cleanup above tell a live writer's file from a leftover.
  const fs::path temp = fs::path(file.string() + ".tmp-" + std::to_string(::getpid()));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    problem = "cannot create " + temp.string() + ": " + std::strerror(errno);
    return false;
  }
  int err = fileio::WriteAll(fd, text.data(), text.size());
  bool ok = err == 0;
  // The contents must be on disk before the rename. Otherwise a power loss could leave the final
  // name pointing at an empty or partial file.
  if (ok && ::fsync(fd) != 0) ok = false, err = errno;
  // The descriptor is closed whatever happened before, but its error counts only if nothing failed
  // earlier, so the message names the first cause.
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  if (!ok) {
    ::unlink(temp.c_str());
    problem = "cannot write " + temp.string() + ": " + std::strerror(err);
    return false;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    // Saved at once, because the unlink below may overwrite errno.
    err = errno;
    ::unlink(temp.c_str());
    problem = "cannot replace " + file.string() + ": " + std::strerror(err);
    return false;
  }
  // Makes the rename itself durable. The result is not used, since the new schedule is already in
  // place under its name.
  SyncDirectory(dir.empty() ? fs::path(".") : dir);
  return true;
}

void MoveAside(const fs::path& file, const std::string& why) {
  const std::string base = file.string() + ".damaged-" + Stamp(std::chrono::system_clock::now(), "%Y%m%dT%H%M%S", true);
  std::error_code ec;
  fs::path aside = base;
  // Two damaged files within the same second get different names: the first has the bare time
  // stamp, the next ends in -2, then -3, up to -999.
  for (int i = 2; fs::exists(aside, ec) && i < 1000; ++i) aside = base + "-" + std::to_string(i);
  if (::rename(file.c_str(), aside.c_str()) == 0)
    Log::Error("notifications: " + file.string() + " is damaged (" + why + "); kept as " + aside.string() +
               ", starting with no reminders");
  else
    Log::Error("notifications: " + file.string() + " is damaged (" + why +
               ") and cannot be moved aside: " + std::strerror(errno) + "; it will be replaced at the next change");
}

// A null service means the standard one is built at the next use, and an empty clock means the
// system clock.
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
  // A reminder in the past that does not repeat has no next time. This also keeps the division
  // below from dividing by zero.
  if (every <= WallTime::duration::zero()) return std::nullopt;
  // With a first time of 10:00, an hourly repeat and now at 12:30, this is 3.5 hours less one
  // tick, so 3 intervals and 13:00. At exactly 12:00 it gives 2, so a reminder due this moment
  // counts as next.
  const auto passed = (now - first + every - WallTime::duration(1)) / every;  // whole intervals, rounded up
  return first + passed * every;
}

const NotificationChannel* NotificationSchedule::FindChannel(std::string_view id) const {
  // The result points into the channels list and is good only until that list changes.
  for (const auto& c : channels)
    if (c.id == id) return &c;
  return nullptr;
}

bool ParseNotificationSchedule(std::string_view text, NotificationSchedule& out, std::string& error) {
  // The result is built in a local schedule and moved to the output at the very end, so after a
  // failure the caller has an empty schedule and never half of one.
  out = NotificationSchedule{};
  try {
    const nlohmann::json doc = nlohmann::json::parse(text);
    if (!doc.is_object()) throw std::runtime_error("not a JSON object");
    const nlohmann::json& format = doc.at("format");
    if (!format.is_number_integer() || format.get<std::int64_t>() != kFormat)
      throw std::runtime_error("unknown format " + format.dump());
    NotificationSchedule s;
    // A nextId below 1 (an old or hand-made file) starts the ids again at 1.
    const std::int64_t nextId = WholeNumber(doc, "nextId", std::numeric_limits<int>::min(), kMaxId);
    s.nextId = static_cast<int>(std::max<std::int64_t>(1, nextId));
    const nlohmann::json& channels = doc.at("channels");
    const nlohmann::json& scheduled = doc.at("scheduled");
    if (!channels.is_array() || !scheduled.is_array())
      throw std::runtime_error("\"channels\" or \"scheduled\" is not a list");
    if (channels.size() > kMaxChannels)
      throw std::runtime_error("more than " + std::to_string(kMaxChannels) + " channels");
    if (scheduled.size() > kMaxScheduled)
      throw std::runtime_error("more than " + std::to_string(kMaxScheduled) + " scheduled notifications");
    for (const auto& c : channels) s.channels.push_back(ChannelFromJson(c));
    for (const auto& n : scheduled) s.scheduled.push_back(ScheduledFromJson(n));
    // Keeps new ids clear of the stored ones when nextId lags behind. With nextId 3 and entries 5
    // and 7, it goes to 6 and then to 8.
    for (const auto& n : s.scheduled)
      if (n.id >= s.nextId) s.nextId = n.id + 1;  // ids are below kMaxId: no overflow
    out = std::move(s);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

ScheduleRead ReadNotificationFile(const fs::path& file, NotificationSchedule& out, std::string& error) {
  out = NotificationSchedule{};
  // Non-blocking, so a FIFO in its place cannot hold the game; only a regular
  // file is read, and never more than the cap.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // Only a file that does not exist counts as a fresh start. Any other failure to open it, such
    // as missing permission, is reported as damage.
    if (errno == ENOENT) return ScheduleRead::Missing;
    error = std::string("cannot open it: ") + std::strerror(errno);
    return ScheduleRead::Damaged;
  }
  std::string text;
  struct stat st{};
  // Asks about the open descriptor and not the path, so the file checked is the one that is read.
  if (::fstat(fd, &st) != 0) {
    error = std::string("cannot read it: ") + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    error = "it is not a regular file";
  } else {
    char buf[16 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = std::string("cannot read it: ") + std::strerror(errno);
        break;
      }
      if (n == 0) break;
      text.append(buf, static_cast<std::size_t>(n));
      // Checked after each chunk, so memory use stays within the cap plus one 16 KiB buffer even
      // if the file grows while it is read. A file of exactly 1 MiB still passes.
      if (text.size() > kMaxFileBytes) {
        error = "it is larger than 1 MiB";
        break;
      }
    }
  }
  ::close(fd);
  // The text in error is the failure flag for the steps above, so callers must pass it in empty.
  // An empty file gets past this point but fails to parse, and so is damaged, not missing.
  if (!error.empty()) return ScheduleRead::Damaged;
  return ParseNotificationSchedule(text, out, error) ? ScheduleRead::Ok : ScheduleRead::Damaged;
}

// ---- the stored service ----------------------------------------------------------------

StoredNotificationService::StoredNotificationService(fs::path file) : source_([file] { return file; }) {}

StoredNotificationService::StoredNotificationService(PathSource source) : source_(std::move(source)) {}

std::unique_ptr<StoredNotificationService> StoredNotificationService::InDataDirectory() {
  // Runs at every load, not once at creation, so the service may be made before the engine and
  // follows a later change of data directory.
  return std::make_unique<StoredNotificationService>([]() -> fs::path {
    if (!Engine::Exists() || Engine::Get().dataDir().empty()) return {};
    return Engine::Get().dataDir() / kFileName;
  });
}

// Returns the path it used, and the caller hands that same path to Save, so one change reads and
// writes the same place even if the source would now name another.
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
  // A missing file needs no message and leaves the schedule empty. A damaged one is renamed here,
  // so even Schedule, which only reads, can move the file.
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
  // Channels and nextId are kept, so channels need not be registered again and ids of cancelled
  // reminders are not handed out again at once.
  s.scheduled.clear();
  Save(file, s);
}

bool StoredNotificationService::RegisterChannel(const NotificationChannel& channel) {
  if (const std::string why = ChannelProblem(channel); !why.empty()) {
    Log::Error("notifications: " + why + "; not registered");
    return false;
  }
  NotificationSchedule s;
  const fs::path file = Load(s);
  bool replaced = false;
  // An existing channel is overwritten in place, which works even when the list is full. Reminders
  // already scheduled on it stay.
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
  // Channels must be registered first: a reminder for an unknown one is refused. Every refusal
  // returns 0, which is never a valid id because ids start at 1.
  if (!s.FindChannel(channelId)) {
    Log::Error("notifications: there is no channel '" + std::string(channelId) + "'; notification '" + n.title +
               "' not scheduled");
    return 0;
  }
  if (const std::string why = TimingProblem(n); !why.empty()) {
    Log::Error("notifications: " + why + "; notification '" + n.title + "' not scheduled");
    return 0;
  }
  if (s.scheduled.size() >= kMaxScheduled) {
    Log::Error("notifications: " + std::to_string(kMaxScheduled) + " notifications are already scheduled; '" + n.title +
               "' not scheduled");
    return 0;
  }
  ScheduledNotification entry;
  const auto used = [&](int id) {
    return std::any_of(s.scheduled.begin(), s.scheduled.end(), [&](const auto& e) { return e.id == id; });
  };
  int id = s.nextId;
  if (id >= kMaxId || used(id)) {
    // Every id has been handed out once (a very old schedule): the lowest free one is used again.
    for (id = 1; used(id);) ++id;
  }
  entry.id = id;
  // After falling back to a low id this may lie below ids still in use. The used() check covers
  // that in memory, and the parser raises nextId again when the schedule comes from a file.
  s.nextId = id + 1;
  entry.channel = std::string(channelId);
  entry.notification = n;
  s.scheduled.push_back(entry);
  // If saving fails the edited copy is dropped and 0 is returned, so the caller never holds an id
  // that was not stored.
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
  // Built on first use, and again after SetService was given null. The reference returned is good
  // until the next SetService, which destroys the service it replaces.
  if (!s.service) s.service = StoredNotificationService::InDataDirectory();
  return *s.service;
}

void Notifications::SetService(std::unique_ptr<NotificationService> service) { TheSlot().service = std::move(service); }

void Notifications::SetClock(WallClock clock) { TheSlot().clock = std::move(clock); }

WallTime Notifications::Now() {
  const ServiceSlot& s = TheSlot();
  // A clock set through SetClock replaces the system time, which gives repeatable output from
  // PrintNotificationSchedule.
  return s.clock ? s.clock() : std::chrono::system_clock::now();
}

// ---- showing the schedule -------------------------------------------------------------------

std::string FormatWallTimeUtc(WallTime t) { return Stamp(t, "%Y-%m-%dT%H:%M:%SZ", true); }

std::string FormatWallTimeLocal(WallTime t) { return Stamp(t, "%Y-%m-%d %H:%M:%S %Z", false); }

namespace {
std::string DescribeRepeat(seconds every) {
  const auto s = every.count();
  if (s <= 0) return "once";
  // Uses the largest unit that divides evenly: 7200 gives "every 2 h", 5400 gives "every 90 min"
  // and 90 gives "every 90 s".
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
    // NextFire gives nothing only for a reminder that fires once and whose time has passed, so the
    // other branch can print that time as the one it fired at.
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
  // Reads the file directly and not through the service, so a damaged file is reported and left
  // where it is. A missing file is no error: it prints that nothing is scheduled and returns 0.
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
