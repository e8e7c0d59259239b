// The stored notification schedule: what is kept, what is refused, how it
// survives a restart and a damaged file, when a repeating notification fires
// next, and how the schedule is shown.
#include "engine/platform/notifications.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "support/engine_fixture.h"

namespace mv {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

WallTime At(std::int64_t ms) { return WallTime(std::chrono::duration_cast<WallTime::duration>(milliseconds(ms))); }
const WallTime kNoon = At(1741089600000);  // 2025-03-04T12:00:00Z

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the body with TZ set to `tz`, then puts the old zone back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (had_)
      ::setenv("TZ", old_.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

NotificationChannel Reminders() {
  NotificationChannel c;
  c.id = "reminders";
  c.name = "Reminders";
  c.description = "Come back and play";
  c.importance = NotificationImportance::High;
  c.canShowBadge = true;
  c.vibrationPattern = {0, 250, 100, 250};
  return c;
}

Notification Daily(std::string title, WallTime at) {
  Notification n;
  n.title = std::move(title);
  n.text = "Patients are waiting \xF0\x9F\x8F\xA5";
  n.smallIcon = "icon_small";
  n.largeIcon = "icon_large";
  n.fireTime = at;
  n.repeatInterval = hours(24);
  return n;
}

class NotificationsTest : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Notifications::SetService(nullptr);
    Notifications::SetClock([this] { return now_; });
  }
  void TearDown() override {
    Notifications::SetClock(nullptr);
    Notifications::SetService(nullptr);
    EngineTest::TearDown();
  }
  std::filesystem::path file() const { return dataDir() / StoredNotificationService::kFileName; }
  WallTime now_ = kNoon;
};

TEST_F(NotificationsTest, ASentNotificationIsReadBackWithEveryFieldAfterARestart) {
  NotificationService& svc = Notifications::Service();
  ASSERT_TRUE(svc.RegisterChannel(Reminders()));
  const Notification sent = Daily("Hurry up!", kNoon + hours(24));
  const int id = svc.SendNotification(sent, "reminders");
  ASSERT_GT(id, 0);

  Restart();
  Notifications::SetService(nullptr);  // nothing kept in memory: only the file remains
  const NotificationSchedule s = Notifications::Service().Schedule();
  ASSERT_EQ(s.scheduled.size(), 1u);
  const ScheduledNotification& got = s.scheduled[0];
  EXPECT_EQ(got.id, id);
  EXPECT_EQ(got.channel, "reminders");
  EXPECT_EQ(got.notification.title, sent.title);
  EXPECT_EQ(got.notification.text, sent.text);
  EXPECT_EQ(got.notification.smallIcon, "icon_small");
  EXPECT_EQ(got.notification.largeIcon, "icon_large");
  EXPECT_EQ(got.notification.fireTime, sent.fireTime);
  EXPECT_EQ(got.notification.repeatInterval, hours(24));
  ASSERT_EQ(s.channels.size(), 1u);
  const NotificationChannel& c = s.channels[0];
  EXPECT_EQ(c.name, "Reminders");
  EXPECT_EQ(c.description, "Come back and play");
  EXPECT_EQ(c.importance, 4);
  EXPECT_FALSE(c.canBypassDnd);
  EXPECT_TRUE(c.canShowBadge);
  EXPECT_EQ(c.vibrationPattern, (std::vector<std::int64_t>{0, 250, 100, 250}));

  // The file itself says when, in milliseconds and readably.
  const auto doc = nlohmann::json::parse(ReadAll(file()));
  EXPECT_EQ(doc.at("scheduled").at(0).at("fireTime"), "2025-03-05T12:00:00Z");
  EXPECT_EQ(doc.at("scheduled").at(0).at("fireTimeMs"), 1741176000000);
}

TEST_F(NotificationsTest, CancelAllRemovesEveryNotificationAndKeepsTheChannels) {
  StoredNotificationService svc(file());
  svc.RegisterChannel(Reminders());
  svc.SendNotification(Daily("one", kNoon), "reminders");
  svc.SendNotification(Daily("two", kNoon), "reminders");
  ASSERT_EQ(svc.Schedule().scheduled.size(), 2u);
  svc.CancelAllNotifications();
  const auto s = StoredNotificationService(file()).Schedule();
  EXPECT_TRUE(s.scheduled.empty());
  EXPECT_EQ(s.channels.size(), 1u);
  // Ids are not reused after a cancel.
  EXPECT_EQ(svc.SendNotification(Daily("three", kNoon), "reminders"), 3);
}

TEST_F(NotificationsTest, RegisteringAChannelAgainUpdatesIt) {
  StoredNotificationService svc(file());
  svc.RegisterChannel(Reminders());
  NotificationChannel quieter = Reminders();
  quieter.importance = NotificationImportance::Low;
  svc.RegisterChannel(quieter);
  const auto s = svc.Schedule();
  ASSERT_EQ(s.channels.size(), 1u);
  EXPECT_EQ(s.channels[0].importance, 2);
}

TEST_F(NotificationsTest, BadRequestsAreRefusedWithAnErrorAndChangeNothing) {
  StoredNotificationService svc(file());
  svc.RegisterChannel(Reminders());
  Notification backwards = Daily("backwards", kNoon);
  backwards.repeatInterval = seconds(-1);
  NotificationChannel nameless = Reminders();
  nameless.id = "";
  NotificationChannel tooLoud = Reminders();
  tooLoud.id = "loud";
  tooLoud.importance = 9;
  const struct {
    const char* what;
    std::function<bool()> attempt;
    const char* message;
  } cases[] = {
      {"unknown channel", [&] { return svc.SendNotification(Daily("x", kNoon), "nope") != 0; },
       "there is no channel 'nope'"},
      {"negative repeat", [&] { return svc.SendNotification(backwards, "reminders") != 0; }, "negative repeat"},
      {"channel without id", [&] { return svc.RegisterChannel(nameless); }, "a channel needs an id"},
      {"importance out of range", [&] { return svc.RegisterChannel(tooLoud); }, "importance 9"},
  };
  const std::string before = ReadAll(file());
  for (const auto& c : cases) {
    Log::Clear();
    EXPECT_FALSE(c.attempt()) << c.what;
    EXPECT_TRUE(Log::Contains(c.message, LogLevel::Error)) << c.what;
    EXPECT_EQ(ReadAll(file()), before) << c.what;
  }
}

TEST_F(NotificationsTest, TheScheduleHoldsAtMostSixtyFourNotifications) {
  StoredNotificationService svc(file());
  svc.RegisterChannel(Reminders());
  int accepted = 0;
  for (int i = 0; i < 70; ++i) accepted += svc.SendNotification(Daily("n", kNoon), "reminders") != 0;
  EXPECT_EQ(accepted, 64);
  EXPECT_EQ(svc.Schedule().scheduled.size(), 64u);
}

TEST_F(NotificationsTest, WritesLeaveOnlyTheScheduleFileBehind) {
  StoredNotificationService svc(file());
  svc.RegisterChannel(Reminders());
  for (int i = 0; i < 5; ++i) {
    svc.CancelAllNotifications();
    svc.SendNotification(Daily("again", kNoon), "reminders");
  }
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dataDir())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"notifications.json"}));
}

TEST_F(NotificationsTest, ADamagedFileIsMovedAsideIntactAndTheScheduleStartsEmpty) {
  const char* damaged[] = {
      "",
      "{",
      "[]",
      R"({"format": 2, "nextId": 1, "channels": [], "scheduled": []})",
      R"({"format": 1, "nextId": 1, "channels": [], "scheduled": [{"id": "one"}]})",
      R"({"format": 1, "nextId": 1, "channels": [{"id": ""}], "scheduled": []})",
  };
  for (const char* text : damaged) {
    for (const auto& e : std::filesystem::directory_iterator(dataDir())) std::filesystem::remove(e.path());
    std::ofstream(file(), std::ios::binary) << text;
    Log::Clear();
    StoredNotificationService svc(file());
    EXPECT_TRUE(svc.Schedule().scheduled.empty()) << text;
    EXPECT_TRUE(Log::Contains("is damaged", LogLevel::Error)) << text;
    EXPECT_FALSE(std::filesystem::exists(file())) << text;
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(dataDir())) {
      EXPECT_NE(e.path().filename().string().find("notifications.json.damaged-"), std::string::npos);
      EXPECT_EQ(ReadAll(e.path()), text);
      ++kept;
    }
    EXPECT_EQ(kept, 1) << text;
    // The game goes on: a new reminder can be scheduled.
    svc.RegisterChannel(Reminders());
    EXPECT_GT(svc.SendNotification(Daily("fresh", kNoon), "reminders"), 0) << text;
    EXPECT_EQ(StoredNotificationService(file()).Schedule().scheduled.size(), 1u) << text;
  }
}

TEST_F(NotificationsTest, WithoutADataDirectoryTheScheduleLivesInMemory) {
  StoredNotificationService svc(StoredNotificationService::PathSource([] { return std::filesystem::path(); }));
  Log::Clear();
  svc.RegisterChannel(Reminders());
  svc.SendNotification(Daily("in memory", kNoon), "reminders");
  EXPECT_EQ(svc.Schedule().scheduled.size(), 1u);
  EXPECT_EQ(Log::Count("there is no data directory", LogLevel::Error), 1u);
}

TEST(NotificationNextFireTest, IsTheFirstFiringAtOrAfterNow) {
  const struct {
    const char* what;
    std::int64_t fireOffsetMin;  // fire time relative to now
    std::int64_t repeatMin;
    std::optional<std::int64_t> nextOffsetMin;
  } cases[] = {
      {"ahead", 90, 1440, 90},
      {"exactly now", 0, 1440, 0},
      {"one day and an hour ago", -(1440 + 60), 1440, 1440 - 60},
      {"exactly two intervals ago", -2880, 1440, 0},
      {"a minute ago, hourly", -1, 60, 59},
      {"a one-off in the past", -10, 0, std::nullopt},
      {"a one-off ahead", 10, 0, 10},
  };
  for (const auto& c : cases) {
    ScheduledNotification s;
    s.notification.fireTime = kNoon + minutes(c.fireOffsetMin);
    s.notification.repeatInterval = minutes(c.repeatMin);
    const auto next = s.NextFire(kNoon);
    ASSERT_EQ(next.has_value(), c.nextOffsetMin.has_value()) << c.what;
    if (next) {
      EXPECT_EQ(*next, kNoon + minutes(*c.nextOffsetMin)) << c.what;
    }
  }
}

TEST(NotificationDescribeTest, ShowsChannelTextsIconsNextFiringInBothZonesAndRepeat) {
  ScopedTimeZone berlin("CET-1");  // UTC+1, no summer time
  NotificationSchedule s;
  s.channels.push_back(Reminders());
  ScheduledNotification n;
  n.id = 7;
  n.channel = "reminders";
  n.notification = Daily("Hurry up!", kNoon - hours(30));  // due yesterday, repeating daily
  s.scheduled.push_back(n);
  const std::string text = DescribeNotificationSchedule(s, kNoon);
  const char* expected[] = {
      "1 notification is scheduled:",
      "#7",
      "channel: reminders (Reminders)",
      "title:   Hurry up!",
      "text:    Patients are waiting \xF0\x9F\x8F\xA5",
      "icons:   small icon_small, large icon_large",
      "next:    2025-03-05 07:00:00 CET local, 2025-03-05T06:00:00Z UTC",
      "repeat:  every 24 h",
  };
  for (const char* line : expected) EXPECT_NE(text.find(line), std::string::npos) << line << "\n--- in ---\n" << text;
}

TEST(NotificationDescribeTest, RepeatIntervalsAreShownInTheirLargestWholeUnit) {
  const struct {
    std::int64_t seconds;
    const char* shown;
  } cases[] = {{0, "once"}, {86400, "every 24 h"}, {1800, "every 30 min"}, {90, "every 90 s"}, {7200, "every 2 h"}};
  for (const auto& c : cases) {
    NotificationSchedule s;
    ScheduledNotification n;
    n.notification.fireTime = kNoon + hours(1);
    n.notification.repeatInterval = seconds(c.seconds);
    s.scheduled.push_back(n);
    const std::string text = DescribeNotificationSchedule(s, kNoon);
    EXPECT_NE(text.find(std::string("repeat:  ") + c.shown + "\n"), std::string::npos) << c.seconds << "\n" << text;
  }
}

TEST_F(NotificationsTest, PrintingSaysSoWhenNothingIsScheduled) {
  std::ostringstream out, err;
  EXPECT_EQ(PrintNotificationSchedule(dataDir(), out, err, "medivane"), 0);  // no file at all
  EXPECT_EQ(out.str(), "No notification is scheduled.\n");
  StoredNotificationService svc(file());
  svc.RegisterChannel(Reminders());
  svc.SendNotification(Daily("x", kNoon), "reminders");
  svc.CancelAllNotifications();
  std::ostringstream out2;
  EXPECT_EQ(PrintNotificationSchedule(dataDir(), out2, err, "medivane"), 0);  // a file with nothing in it
  EXPECT_EQ(out2.str(), "No notification is scheduled.\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(NotificationsTest, PrintingADamagedFileFailsAndLeavesTheFileAlone) {
  std::ofstream(file(), std::ios::binary) << "{ not json";
  std::ostringstream out, err;
  EXPECT_EQ(PrintNotificationSchedule(dataDir(), out, err, "medivane"), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("cannot be read"), std::string::npos);
  EXPECT_EQ(ReadAll(file()), "{ not json");
  std::ostringstream out2, err2;
  EXPECT_EQ(PrintNotificationSchedule({}, out2, err2, "medivane"), 1);
  EXPECT_NE(err2.str().find("no data directory"), std::string::npos);
}

}  // namespace
}  // namespace mv
