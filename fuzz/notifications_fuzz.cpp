// notifications.json as the game finds it: any bytes are damaged (with a
// reason) or a schedule whose ids, times and intervals the clock arithmetic
// can carry; its next firings lie ahead, it can be shown, and once the
// service has written it again it reads back the same.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/platform/notifications.h"
#include "fuzz/fuzz_support.h"

namespace {

bool Same(const mv::NotificationSchedule& a, const mv::NotificationSchedule& b) {
  if (a.nextId != b.nextId || a.channels.size() != b.channels.size() || a.scheduled.size() != b.scheduled.size())
    return false;
  for (std::size_t i = 0; i < a.channels.size(); ++i) {
    const auto &x = a.channels[i], &y = b.channels[i];
    if (x.id != y.id || x.name != y.name || x.description != y.description || x.importance != y.importance ||
        x.canBypassDnd != y.canBypassDnd || x.canShowBadge != y.canShowBadge || x.enableLights != y.enableLights ||
        x.enableVibration != y.enableVibration || x.vibrationPattern != y.vibrationPattern)
      return false;
  }
  for (std::size_t i = 0; i < a.scheduled.size(); ++i) {
    const auto &x = a.scheduled[i], &y = b.scheduled[i];
    const auto &m = x.notification, &n = y.notification;
    if (x.id != y.id || x.channel != y.channel || m.title != n.title || m.text != n.text ||
        m.smallIcon != n.smallIcon || m.largeIcon != n.largeIcon || m.fireTime != n.fireTime ||
        m.repeatInterval != n.repeatInterval)
      return false;
  }
  return true;
}

// The schedule written by the service (registering a channel it already has
// rewrites the whole file) and read again.
void WrittenAgainReadsTheSame(const std::string& text, const mv::NotificationSchedule& s) {
  if (s.channels.empty()) return;
  // Registering a channel updates every one of that id; a hand-made file may name one twice.
  for (std::size_t i = 1; i < s.channels.size(); ++i)
    if (s.channels[i].id == s.channels.front().id) return;
  static const std::filesystem::path file = [] {
    std::error_code ec;
    const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                    : std::filesystem::temp_directory_path();
    return base / ("medivane-notifications-fuzz-" + std::to_string(::getpid()) + ".json");
  }();
  static const struct Tidy {
    ~Tidy() {
      std::error_code ec;
      std::filesystem::remove(file, ec);
    }
  } tidy;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  mv::StoredNotificationService svc(file);
  if (!svc.RegisterChannel(s.channels.front())) mvfuzz::Broken("a channel read from the file cannot be registered");
  mv::NotificationSchedule again;
  std::string error;
  if (mv::ReadNotificationFile(file, again, error) != mv::ScheduleRead::Ok)
    mvfuzz::Broken("the schedule the service wrote is damaged", error);
  if (!Same(s, again)) mvfuzz::Broken("the schedule the service wrote reads back different");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mvfuzz::Quiet();
  mv::NotificationSchedule s;
  std::string error;
  if (!mv::ParseNotificationSchedule(mvfuzz::Text(data, size), s, error)) {
    if (error.empty()) mvfuzz::Broken("a damaged schedule with no reason");
    if (!s.scheduled.empty() || !s.channels.empty()) mvfuzz::Broken("a damaged schedule half read");
    return 0;
  }
  for (const auto& n : s.scheduled)
    if (n.id < 1 || n.id >= s.nextId) mvfuzz::Broken("an id at or past nextId", std::to_string(n.id));
  using std::chrono::hours;
  const mv::WallTime nows[] = {mv::WallTime{}, mv::WallTime{} + hours(24 * 365 * 56),
                               mv::WallTime{} + hours(24 * 365 * 229)};
  for (const auto now : nows) {
    for (const auto& n : s.scheduled)
      if (const auto next = n.NextFire(now); next && *next < now) mvfuzz::Broken("a next firing in the past");
    const std::string text = mv::DescribeNotificationSchedule(s, now);
    if (text.empty()) mvfuzz::Broken("nothing shown");
  }
  WrittenAgainReadsTheSame(mvfuzz::Text(data, size), s);
  return 0;
}
