#pragma once
// Local notifications: channels, and notifications scheduled on a channel for
// a wall-clock time, optionally repeating at a fixed interval.
//
// The desktop service keeps the schedule in the data directory, in
// DIR/notifications.json, so it survives restarts:
//
//   {"format": 1, "nextId": 4,
//    "channels": [{"id": "reminders", "name": "Reminders", "description": "...",
//                  "importance": 4, "canBypassDnd": false, "canShowBadge": false,
//                  "enableLights": false, "enableVibration": false, "vibrationPattern": []}],
//    "scheduled": [{"id": 3, "channel": "reminders", "title": "...", "text": "...",
//                   "smallIcon": "icon_a", "largeIcon": "icon_b",
//                   "fireTimeMs": 1741108089000, "fireTime": "2025-03-04T17:08:09Z",
//                   "repeatSeconds": 86400}]}
//
// ("fireTimeMs" is the time in milliseconds since 1970 UTC; "fireTime" is the
// same for people reading the file.) The file is read at every call and
// rewritten atomically (temporary file, sync, rename) at every change. A
// damaged file is moved aside as notifications.json.damaged-<UTC time>, logged,
// and the schedule starts empty; bad requests (an unknown channel, a negative
// repeat) are refused with a logged error. Nothing here throws.
//
// The numbers have ranges, the same for a request and for the file: a fire
// time from 1970 to 2199, a repeat of 0 to 366 days, ids from 1 to
// 2147483646, importance 0 to 5, at most 64 vibration steps of 0 to 60000 ms.
// A file with a number outside them (or a fraction where a whole number
// belongs) is damaged: the game never writes one, and reading it any other
// way would put a reminder at a time nobody asked for.
//
// Everything here runs on the main thread.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

using WallTime = std::chrono::system_clock::time_point;

// The platform's importance levels.
namespace NotificationImportance {
inline constexpr int None = 0, Low = 2, Default = 3, High = 4;
}

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = NotificationImportance::Default;  // 0..5
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  std::vector<std::int64_t> vibrationPattern;  // milliseconds; empty: none
};

struct Notification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  WallTime fireTime{};
  std::chrono::seconds repeatInterval{0};  // 0: fires once
};

struct ScheduledNotification {
  int id = 0;
  std::string channel;
  Notification notification;
  // The first firing at or after `now`: the fire time while it lies ahead;
  // for a repeating one, the fire time plus as many intervals as have passed;
  // nothing for a one-off whose time has passed.
  std::optional<WallTime> NextFire(WallTime now) const;
};

struct NotificationSchedule {
  std::vector<NotificationChannel> channels;
  std::vector<ScheduledNotification> scheduled;
  int nextId = 1;
  const NotificationChannel* FindChannel(std::string_view id) const;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  // Cancels every scheduled (and shown) notification of the app.
  virtual void CancelAllNotifications() = 0;
  // Registers a channel, or updates the one with the same id.
  virtual bool RegisterChannel(const NotificationChannel& channel) = 0;
  // Schedules `n` on a registered channel; returns its id, or 0 when refused.
  virtual int SendNotification(const Notification& n, std::string_view channelId) = 0;
  virtual NotificationSchedule Schedule() const = 0;
};

// The stored schedule: DIR/notifications.json.
class StoredNotificationService : public NotificationService {
 public:
  using PathSource = std::function<std::filesystem::path()>;
  // Keeps the schedule in `file`.
  explicit StoredNotificationService(std::filesystem::path file);
  // Keeps it in whatever `source` names at each call; an empty path keeps it
  // in memory only (logged once).
  explicit StoredNotificationService(PathSource source);
  // notifications.json in the data directory of the running engine.
  static std::unique_ptr<StoredNotificationService> InDataDirectory();

  void CancelAllNotifications() override;
  bool RegisterChannel(const NotificationChannel& channel) override;
  int SendNotification(const Notification& n, std::string_view channelId) override;
  NotificationSchedule Schedule() const override;

  static constexpr const char* kFileName = "notifications.json";

 private:
  // Reads the current file (moving a damaged one aside) into `out`.
  std::filesystem::path Load(NotificationSchedule& out) const;
  bool Save(const std::filesystem::path& file, const NotificationSchedule& s);

  PathSource source_;
  NotificationSchedule memory_;  // used while there is no file to keep it in
  mutable bool reportedNoFile_ = false;
};

// The service the game uses (the stored one in the data directory unless set).
struct Notifications {
  using WallClock = std::function<WallTime()>;
  static NotificationService& Service();
  // Replaces the service; null puts the standard one back.
  static void SetService(std::unique_ptr<NotificationService> service);
  // The wall clock that reminders are timed by (null: the system clock).
  static void SetClock(WallClock clock);
  static WallTime Now();
};

// Reading and showing a stored schedule without changing it.
enum class ScheduleRead { Ok, Missing, Damaged };
// Reads `file`; `error` says what is wrong with a damaged one. Only a
// regular file of at most 1 MiB is read (a FIFO or a device is damaged).
ScheduleRead ReadNotificationFile(const std::filesystem::path& file, NotificationSchedule& out, std::string& error);
// Reads the text of a schedule file; false, with what is wrong in `error`,
// when it is damaged.
bool ParseNotificationSchedule(std::string_view text, NotificationSchedule& out, std::string& error);
// A readable description: channel, title, text, icons, next firing in local
// time and in UTC, and the repeat of every scheduled notification, or a line
// saying that nothing is scheduled.
std::string DescribeNotificationSchedule(const NotificationSchedule& s, WallTime now);
// Prints the schedule stored in `dataDir` to `out` (problems to `err`).
// Returns the exit code: 0 when it was shown (also when nothing is
// scheduled), 1 when there is no data directory or the file is damaged.
int PrintNotificationSchedule(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err,
                              const std::string& appName);

// "2025-03-04T17:08:09Z" and "2025-03-04 18:08:09 CET" (the local time zone).
std::string FormatWallTimeUtc(WallTime t);
std::string FormatWallTimeLocal(WallTime t);

}  // namespace mv
