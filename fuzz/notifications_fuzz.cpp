// notifications.json as the game finds it: any bytes are damaged (with a
// reason) or a schedule whose ids, times and intervals the clock arithmetic
// can carry; its next firings lie ahead and it can be shown.
#include <chrono>

#include "engine/platform/notifications.h"
#include "fuzz/fuzz_support.h"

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
  return 0;
}
