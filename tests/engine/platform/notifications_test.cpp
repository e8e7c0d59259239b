// The stored notification schedule: what is kept, what is refused, how it
// survives a restart and a damaged file, when a repeating notification fires
// next, and how the schedule is shown.
#include "engine/platform/notifications.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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

// Checks the notification schedule from request to disk and back: a service validates channels and
// notifications, gives out ids, and writes the schedule to a JSON file that a later service reads
// again. Tests of the service use the fixture, which gives them a data directory and a clock fixed
// at noon. Tests of the parser, the next firing time and the printed description work on plain
// schedule values without an engine. A second service built on the same file is the usual way to
// see what really reached the disk.
WallTime At(std::int64_t ms) { return WallTime(std::chrono::duration_cast<WallTime::duration>(milliseconds(ms))); }
// The fixed "now" of the tests; the offsets and expected dates below are worked out from it.
const WallTime kNoon = At(1741089600000);  // 2025-03-04T12:00:00Z

// Returns the raw bytes, which lets tests show that a refused request or a print left the file
// exactly as it was. A missing file reads as an empty string.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the body with TZ set to `tz`, then puts the old zone back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // The value is copied because the pointer from getenv may no longer be good once setenv has
    // run.
    if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  // The zone belongs to the whole process, so it must be put back for later tests. A TZ that was
  // not set is removed again rather than set to an empty value, which had_ keeps apart.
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

// The channel that most tests register first, since a notification for an unknown channel is
// refused. Tests change one field of a copy to get a bad or updated channel.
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
  // The escaped bytes are one emoji in UTF-8, so the text also checks that characters beyond ASCII
  // survive the file and the printout.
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
    // The clock reads now_ through this fixture, so TearDown has to remove it before the fixture
    // is destroyed.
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
  // Ids start at 1; a refused notification returns 0.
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
  // NotificationImportance::High is kept as the number 4.
  EXPECT_EQ(c.importance, 4);
  EXPECT_FALSE(c.canBypassDnd);
  EXPECT_TRUE(c.canShowBadge);
  EXPECT_EQ(c.vibrationPattern, (std::vector<std::int64_t>{0, 250, 100, 250}));

  // The file itself says when, in milliseconds and readably.
  const auto doc = nlohmann::json::parse(ReadAll(file()));
  EXPECT_EQ(doc.at("scheduled").at(0).at("fireTime"), "2025-03-05T12:00:00Z");
  // Noon of 4 March, 1741089600000, plus 24 h of 86400000 ms. The number and the readable text
  // must name the same moment.
  EXPECT_EQ(doc.at("scheduled").at(0).at("fireTimeMs"), 1741176000000);
}

TEST_F(NotificationsTest, AWriteClearsTheTemporaryFilesOfKilledRunsButNotOfLiveOnes) {
  // A child that has ended stands for a run killed between write and rename.
  const pid_t gone = fork();
  // _exit ends the child at once; a normal exit would run the test program's exit handlers and
  // flush its buffers a second time.
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  // Until its parent waits for it, an ended child still holds its process id and would look alive
  // to a check by id.
  waitpid(gone, nullptr, 0);
  std::filesystem::create_directories(dataDir());
  const auto left = dataDir() / ("notifications.json.tmp-" + std::to_string(gone));
  // The parent of this test process is still running, so its id stands for another live game.
  const auto live = dataDir() / ("notifications.json.tmp-" + std::to_string(getppid()));
  const auto other = dataDir() / "prefs.json.tmp-1";
  for (const auto& p : {left, live, other}) std::ofstream(p) << "{";
  // Registering a channel writes the schedule, and the write clears the leftovers.
  ASSERT_TRUE(Notifications::Service().RegisterChannel(Reminders()));
  EXPECT_FALSE(std::filesystem::exists(left));
  EXPECT_TRUE(std::filesystem::exists(live)) << "another running game's file is left alone";
  EXPECT_TRUE(std::filesystem::exists(other)) << "only the schedule's own temporaries";
}

TEST_F(NotificationsTest, CancelAllRemovesEveryNotificationAndKeepsTheChannels) {
  StoredNotificationService svc(file());
  svc.RegisterChannel(Reminders());
  svc.SendNotification(Daily("one", kNoon), "reminders");
  svc.SendNotification(Daily("two", kNoon), "reminders");
  ASSERT_EQ(svc.Schedule().scheduled.size(), 2u);
  svc.CancelAllNotifications();
  // A new service on the same file shows what was saved rather than what `svc` holds in memory.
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
  // Low is kept as 2. The id stays the same, so the entry is replaced and the list does not grow.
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
  // The requests below differ from an accepted one in a single value, several of them just over a
  // limit: 60001 ms where 60000 is allowed, 367 days where 366 are.
  backwards.repeatInterval = seconds(-1);
  NotificationChannel nameless = Reminders();
  nameless.id = "";
  NotificationChannel tooLoud = Reminders();
  tooLoud.id = "loud";
  tooLoud.importance = 9;
  NotificationChannel longBuzz = Reminders();
  longBuzz.id = "buzz";
  longBuzz.vibrationPattern = {0, 60001};
  Notification rare = Daily("rare", kNoon);
  rare.repeatInterval = hours(24 * 367);
  Notification early = Daily("early", At(-1));
  Notification late = Daily("late", At(7258118400001));  // just after 2200-01-01
  const struct {
    const char* what;
    // Returns true if the request was accepted. Sending returns an id, so those cases compare it
    // with 0 to get the same meaning.
    std::function<bool()> attempt;
    const char* message;
  } cases[] = {
      {"unknown channel", [&] { return svc.SendNotification(Daily("x", kNoon), "nope") != 0; },
       "there is no channel 'nope'"},
      {"negative repeat", [&] { return svc.SendNotification(backwards, "reminders") != 0; }, "negative repeat"},
      {"channel without id", [&] { return svc.RegisterChannel(nameless); }, "a channel needs an id"},
      {"importance out of range", [&] { return svc.RegisterChannel(tooLoud); }, "importance 9"},
      {"vibration step too long", [&] { return svc.RegisterChannel(longBuzz); }, "vibration step of 60001 ms"},
      {"repeat over a year", [&] { return svc.SendNotification(rare, "reminders") != 0; }, "more than 366 days"},
      {"before 1970", [&] { return svc.SendNotification(early, "reminders") != 0; }, "before 1970"},
      {"after 2199", [&] { return svc.SendNotification(late, "reminders") != 0; }, "after 2199"},
  };
  // Compared byte for byte after each case: a refusal must leave the stored schedule untouched.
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
  // The comparison adds 1 for an accepted notification and 0 for a refused one, so 70 attempts
  // give 64 and the last six are turned away.
  for (int i = 0; i < 70; ++i) accepted += svc.SendNotification(Daily("n", kNoon), "reminders") != 0;
  EXPECT_EQ(accepted, 64);
  EXPECT_EQ(svc.Schedule().scheduled.size(), 64u);
}

TEST_F(NotificationsTest, WritesLeaveOnlyTheScheduleFileBehind) {
  StoredNotificationService svc(file());
  svc.RegisterChannel(Reminders());
  for (int i = 0; i < 5; ++i) {
    // Cancelling and sending each change the schedule, so the loop has it written again and again;
    // a temporary file left by any of these writes would show in the listing.
    svc.CancelAllNotifications();
    svc.SendNotification(Daily("again", kNoon), "reminders");
  }
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dataDir())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"notifications.json"}));
}

TEST_F(NotificationsTest, ADamagedFileIsMovedAsideIntactAndTheScheduleStartsEmpty) {
  // These fail at different depths: text that is no JSON, the wrong type at the top, an unknown
  // format number, fields of the wrong type or value, and an id one above the highest allowed,
  // 2147483646.
  const char* damaged[] = {
      "",
      "{",
      "[]",
      R"({"format": 2, "nextId": 1, "channels": [], "scheduled": []})",
      R"({"format": 1, "nextId": 1, "channels": [], "scheduled": [{"id": "one"}]})",
      R"({"format": 1, "nextId": 1, "channels": [{"id": ""}], "scheduled": []})",
      R"({"format": 1, "nextId": 1, "channels": [], "scheduled": [{"id": 2147483647, "channel": "r", "title": "",
          "text": "", "smallIcon": "", "largeIcon": "", "fireTimeMs": 0, "repeatSeconds": 0}]})",
  };
  for (const char* text : damaged) {
    // Removes the copy that the previous round set aside, so that the count of kept files starts
    // from zero.
    for (const auto& e : std::filesystem::directory_iterator(dataDir())) std::filesystem::remove(e.path());
    std::ofstream(file(), std::ios::binary) << text;
    Log::Clear();
    StoredNotificationService svc(file());
    // The damaged file is reported and moved away rather than overwritten, so its bytes can still
    // be examined.
    EXPECT_TRUE(svc.Schedule().scheduled.empty()) << text;
    EXPECT_TRUE(Log::Contains("is damaged", LogLevel::Error)) << text;
    EXPECT_FALSE(std::filesystem::exists(file())) << text;
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(dataDir())) {
      EXPECT_NE(e.path().filename().string().find("notifications.json.damaged-"), std::string::npos);
      // The copy must hold the same bytes as before, with nothing repaired or cut.
      EXPECT_EQ(ReadAll(e.path()), text);
      ++kept;
    }
    EXPECT_EQ(kept, 1) << text;
    // The game goes on: a new reminder can be scheduled.
    svc.RegisterChannel(Reminders());
    // The channel had to be registered again, because nothing from the damaged file was taken
    // over.
    EXPECT_GT(svc.SendNotification(Daily("fresh", kNoon), "reminders"), 0) << text;
    EXPECT_EQ(StoredNotificationService(file()).Schedule().scheduled.size(), 1u) << text;
  }
}

// One stored notification with the given JSON numbers (as text, so that
// values no C++ integer holds can be written).
std::string OneScheduled(const std::string& id, const std::string& fireTimeMs, const std::string& repeatSeconds,
                         const std::string& channelExtra = "") {
  // nextId stays 1 whatever id is passed, so a reader must move it past the ids it finds.
  // channelExtra lands inside the vibration pattern, as in "0, 60000".
  return R"({"format": 1, "nextId": 1, "channels": [{"id": "reminders", "name": "R", "description": "",
             "importance": 4, "canBypassDnd": false, "canShowBadge": false, "enableLights": false,
             "enableVibration": false, "vibrationPattern": [)" +
         channelExtra + R"(]}],
           "scheduled": [{"id": )" +
         id + R"(, "channel": "reminders", "title": "t", "text": "x", "smallIcon": "a", "largeIcon": "b",
             "fireTimeMs": )" +
         fireTimeMs + R"(, "repeatSeconds": )" + repeatSeconds + "}]}";
}

TEST(NotificationFileTest, NumbersOutsideTheirRangesMakeTheFileDamagedAndSayWhich) {
  // The values aim at conversions that go wrong quietly: 18446744073709551615 turns into -1 as a
  // signed 64-bit number, 4294967296 into 0 in 32 bits, and 1e300 fits no integer at all. 31622401
  // s is one second over 366 days.
  const struct {
    const char* what;
    std::string text;
    const char* says;
  } cases[] = {
      {"far future", OneScheduled("3", "9223372036854775807", "0"), "\"fireTimeMs\" is 9223372036854775807"},
      {"very negative", OneScheduled("3", "-9223372036854775808", "0"), "\"fireTimeMs\" is -9223372036854775808"},
      {"beyond 64 bits", OneScheduled("3", "18446744073709551615", "0"), "\"fireTimeMs\""},
      {"year 2200", OneScheduled("3", "7258118400001", "0"), "\"fireTimeMs\""},
      {"before 1970", OneScheduled("3", "-1", "0"), "\"fireTimeMs\" is -1"},
      {"a fraction of a millisecond", OneScheduled("3", "1741089600000.5", "0"), "\"fireTimeMs\""},
      {"huge repeat", OneScheduled("3", "1741089600000", "9223372036854775807"), "\"repeatSeconds\""},
      {"a repeat over a year", OneScheduled("3", "1741089600000", "31622401"), "\"repeatSeconds\" is 31622401"},
      {"1e300 seconds", OneScheduled("3", "1741089600000", "1e300"), "\"repeatSeconds\""},
      {"the last id", OneScheduled("2147483647", "1741089600000", "0"), "\"id\" is 2147483647"},
      {"id zero", OneScheduled("0", "1741089600000", "0"), "\"id\" is 0"},
      {"id 1e300", OneScheduled("1e300", "1741089600000", "0"), "\"id\""},
      {"vibration 1e300", OneScheduled("3", "1741089600000", "0", "1e300"), "a vibration step is"},
      {"vibration below 0", OneScheduled("3", "1741089600000", "0", "-5"), "a vibration step is -5"},
      {"nextId beyond int",
       R"({"format": 1, "nextId": 4294967296, "channels": [], "scheduled": []})", "\"nextId\" is 4294967296"},
      {"importance 1e300", R"({"format": 1, "nextId": 1, "scheduled": [], "channels": [{"id": "r", "name": "",
          "description": "", "importance": 1e300, "canBypassDnd": false, "canShowBadge": false,
          "enableLights": false, "enableVibration": false, "vibrationPattern": []}]})", "\"importance\""},
      {"format 1e300", R"({"format": 1e300, "nextId": 1, "channels": [], "scheduled": []})", "unknown format"},
  };
  for (const auto& c : cases) {
    NotificationSchedule s;
    // Set to a value the parser would not produce here, so that the 1 expected after the failure
    // proves the schedule was reset.
    s.nextId = 99;
    std::string error;
    EXPECT_FALSE(ParseNotificationSchedule(c.text, s, error)) << c.what;
    // The message has to name the field, and for many cases the value too, so that someone can
    // find the fault in the file.
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    EXPECT_TRUE(s.scheduled.empty() && s.channels.empty() && s.nextId == 1) << c.what << ": nothing half-read";
  }
}

TEST(NotificationFileTest, TheEdgesOfEachRangeAreRead) {
  NotificationSchedule s;
  std::string error;
  // The highest accepted values together: the last usable id, the last millisecond of 2199, a
  // repeat of 366 days, and vibration steps of 0 and 60000 ms.
  ASSERT_TRUE(ParseNotificationSchedule(OneScheduled("2147483646", "7258118399999", "31622400", "0, 60000"), s, error))
      << error;
  ASSERT_EQ(s.scheduled.size(), 1u);
  EXPECT_EQ(s.scheduled[0].id, 2147483646);
  // One past the id found, although the file said 1. 2147483647 is the largest 32-bit int and is
  // not given out as an id.
  EXPECT_EQ(s.nextId, 2147483647);
  EXPECT_EQ(s.scheduled[0].notification.fireTime, At(7258118399999));
  EXPECT_EQ(s.scheduled[0].notification.repeatInterval, hours(24 * 366));
  EXPECT_EQ(s.channels.at(0).vibrationPattern, (std::vector<std::int64_t>{0, 60000}));
  // The lower edges: id 1, the first millisecond of 1970, and a repeat of 0.
  ASSERT_TRUE(ParseNotificationSchedule(OneScheduled("1", "0", "0"), s, error)) << error;
  EXPECT_EQ(s.scheduled.at(0).notification.fireTime, At(0));
}

TEST(NotificationFileTest, AFarFutureReminderIsShownAheadNotAsFiredIn1969) {
  NotificationSchedule s;
  std::string error;
  // The last whole second of 2199 with a daily repeat. A 64-bit count of nanoseconds since 1970
  // ends in 2262, so a date in this range still fits, while far later ones would wrap into the
  // past.
  ASSERT_TRUE(ParseNotificationSchedule(OneScheduled("5", "7258118399000", "86400"), s, error)) << error;
  const std::string text = DescribeNotificationSchedule(s, kNoon);
  EXPECT_NE(text.find("2199-12-31T23:59:59Z UTC"), std::string::npos) << text;
  EXPECT_EQ(text.find("fired at"), std::string::npos) << text;
  EXPECT_EQ(text.find("1969"), std::string::npos) << text;
}

TEST_F(NotificationsTest, AfterTheLastIdTheLowestFreeOneIsUsedAgain) {
  std::ofstream(file(), std::ios::binary) << OneScheduled("2147483646", "1741089600000", "0");
  StoredNotificationService svc(file());
  // The id after 2147483646 would be out of range, so the search starts from the bottom: 1 is
  // free, then 2.
  EXPECT_EQ(svc.SendNotification(Daily("next", kNoon), "reminders"), 1);
  EXPECT_EQ(svc.SendNotification(Daily("and next", kNoon), "reminders"), 2);
  const auto s = svc.Schedule();
  ASSERT_EQ(s.scheduled.size(), 3u);
  EXPECT_EQ(s.scheduled[0].id, 2147483646);
  // A schedule holding the highest id must stay readable; otherwise the service would set aside
  // its own file.
  EXPECT_FALSE(Log::Contains("is damaged", LogLevel::Error));
}

TEST_F(NotificationsTest, AFifoOrADeviceInPlaceOfTheFileIsDamagedAndNeverWaitedOn) {
  // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a plain
  // open would hang the test.
  ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);
  NotificationSchedule s;
  std::string error;
  EXPECT_EQ(ReadNotificationFile(file(), s, error), ScheduleRead::Damaged);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  std::ostringstream out, err;
  EXPECT_EQ(PrintNotificationSchedule(dataDir(), out, err, "medivane"), 1);
  EXPECT_NE(err.str().find("not a regular file"), std::string::npos) << err.str();
  // Emptied so that the next check cannot pass on the message from the pipe.
  error.clear();
  // /dev/zero opens at once but never reaches an end, so reading it to the end would not finish.
  EXPECT_EQ(ReadNotificationFile("/dev/zero", s, error), ScheduleRead::Damaged);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST_F(NotificationsTest, WithoutADataDirectoryTheScheduleLivesInMemory) {
  StoredNotificationService svc(StoredNotificationService::PathSource([] { return std::filesystem::path(); }));
  Log::Clear();
  svc.RegisterChannel(Reminders());
  svc.SendNotification(Daily("in memory", kNoon), "reminders");
  EXPECT_EQ(svc.Schedule().scheduled.size(), 1u);
  // The channel and the notification both fail to reach a file, but the error is logged once and
  // the schedule goes on in memory.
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
    // An interval of 0 means a one-off, which has no next firing once its time has passed.
    s.notification.repeatInterval = minutes(c.repeatMin);
    // The fire time moves on by whole intervals until it is not before now. 1500 minutes ago with
    // a repeat of 1440 takes two: -1500 + 2880 = 1380. At -2880 two intervals land exactly on now,
    // which still counts.
    const auto next = s.NextFire(kNoon);
    // An ASSERT, because the expected value is read below whenever `next` has one.
    ASSERT_EQ(next.has_value(), c.nextOffsetMin.has_value()) << c.what;
    if (next) {
      EXPECT_EQ(*next, kNoon + minutes(*c.nextOffsetMin)) << c.what;
    }
  }
}

TEST(NotificationDescribeTest, ShowsChannelTextsIconsNextFiringInBothZonesAndRepeat) {
  // The sign in a TZ string is turned round: CET-1 is one hour ahead of UTC. A fixed zone keeps
  // the local time in the output the same on any machine.
  ScopedTimeZone berlin("CET-1");  // UTC+1, no summer time
  NotificationSchedule s;
  s.channels.push_back(Reminders());
  ScheduledNotification n;
  n.id = 7;
  n.channel = "reminders";
  // First due on 3 March at 06:00 UTC. One day later is still before noon on the 4th, so the next
  // firing is 5 March at 06:00 UTC, or 07:00 CET.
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
  // The lines are looked up one by one, so their spacing matters but their order is not checked.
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
    // Still ahead of now, so that the one-off with interval 0 has a next firing like the others.
    n.notification.fireTime = kNoon + hours(1);
    n.notification.repeatInterval = seconds(c.seconds);
    s.scheduled.push_back(n);
    const std::string text = DescribeNotificationSchedule(s, kNoon);
    // The line end is part of the search, so the unit must be the last thing on the line. Hours
    // are the largest unit, so 86400 s reads "24 h"; 90 s is no whole number of minutes and stays
    // in seconds.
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
  // Leaves a file that has a channel but no notifications, which must print the same text as
  // having no file.
  svc.CancelAllNotifications();
  std::ostringstream out2;
  EXPECT_EQ(PrintNotificationSchedule(dataDir(), out2, err, "medivane"), 0);  // a file with nothing in it
  EXPECT_EQ(out2.str(), "No notification is scheduled.\n");
  // Both prints wrote to this one stream, so this covers the missing file and the empty schedule
  // together.
  EXPECT_EQ(err.str(), "");
}

TEST_F(NotificationsTest, PrintingADamagedFileFailsAndLeavesTheFileAlone) {
  std::ofstream(file(), std::ios::binary) << "{ not json";
  std::ostringstream out, err;
  EXPECT_EQ(PrintNotificationSchedule(dataDir(), out, err, "medivane"), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("cannot be read"), std::string::npos);
  // Printing only reads. Unlike the service, which moves a damaged file aside, it leaves the file
  // in place under its own name.
  EXPECT_EQ(ReadAll(file()), "{ not json");
  std::ostringstream out2, err2;
  // An empty path means there is no directory to look in, which is an error and not an empty
  // schedule.
  EXPECT_EQ(PrintNotificationSchedule({}, out2, err2, "medivane"), 1);
  EXPECT_NE(err2.str().find("no data directory"), std::string::npos);
}

}  // namespace
}  // namespace mv
