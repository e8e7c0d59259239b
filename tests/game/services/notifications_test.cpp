// The daily reminder: channel, message and timing of what a pause or resume
// schedules, that only the newest one stays, that it survives a restart and
// is shown by `medivane --notifications`, the random message choice, the one
// live instance, and the fixed texts and emoji.
#include "engine/platform/notifications.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "app/runner.h"
#include "engine/core/random.h"
#include "game/scenes/services_prefab.h"
#include "game/services/emoji_list.h"
#include "game/services/local_notification.h"
#include "support/engine_fixture.h"

namespace medivane {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

// The fixture's clock starts here, so a reminder set at once is due at 08:00 UTC on 5 March, the
// time the command's output is checked against.
const mv::WallTime kMorning{std::chrono::seconds(1741075200)};  // 2025-03-04T08:00:00Z

// The messages as the player reads them (UTF-8 bytes written out).
#define MAN "\xF0\x9F\x91\xA8"
// Macros rather than constants so that neighbouring literals join at compile time. Each escape
// also ends with its own literal; written in one string, a hex digit right after \xB7 would be
// taken as part of the escape.
#define MASK "\xF0\x9F\x98\xB7"
#define BLOOD "\xF0\x9F\xA9\xB8"
#define HOSPITAL "\xF0\x9F\x8F\xA5"
#define AMBULANCE "\xF0\x9F\x9A\x91"
#define PILL "\xF0\x9F\x92\x8A"
#define SYRINGE "\xF0\x9F\x92\x89"
#define BANDAGED "\xF0\x9F\xA4\x95"
// The order matters: the test of the fixed texts compares this table with LOcalNotification's
// Notifications index by index.
const struct {
  const char* title;
  const char* text;
} kMessages[] = {
    {MAN " Hurry Up Doctor! " MASK, BLOOD " Your patients are waiting!" HOSPITAL},
    {BLOOD AMBULANCE " An ER Heart Patient Has Arrived! " HOSPITAL, PILL " The Patient is in critical condition" MASK},
    {BLOOD BLOOD BLOOD " Doctor! Your Patient Needs Help! " SYRINGE BLOOD,
     "Save your patient's life in Medivane" AMBULANCE},
    {"It's Clinic Time" MAN, "Patients are waiting for you!" BANDAGED},
};

// Turns a stored title back into its row, so a test can check a randomly chosen message. It relies
// on the titles being different from each other; -1 means the title is none of the four.
int MessageIndex(const std::string& title) {
  for (std::size_t i = 0; i < std::size(kMessages); ++i)
    if (title == kMessages[i].title) return static_cast<int>(i);
  return -1;
}

// Decodes a UTF-8 string that should hold exactly one character.
std::optional<char32_t> OneCodePoint(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(s[0]);
  // The lead byte's high bits give the length: 0xF0 >> 3 is 30, so four bytes, and 0xE2 >> 4 is
  // 14, so three. A continuation byte such as 0x9F matches no case and gives 0.
  std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  // The whole string must be that one character: an empty tail is required, so a variation
  // selector or a second emoji after the first gives no result.
  if (len == 0 || s.size() != len) return std::nullopt;
  // Strips the length marker from the lead byte: for four bytes the mask is 0x7F >> 4 = 0x07, for
  // three 0x0F, for two 0x1F.
  char32_t cp = len == 1 ? b0 : b0 & (0x7F >> len);
  // Each further byte adds six bits. F0 9F 98 B7 goes 0, 0x1F, 0x7D8, 0x1F637, the mask face.
  for (std::size_t i = 1; i < len; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

// Gives each test a notification service of its own, a clock it can move by assigning now_, and a
// loaded scene with the reminder's object. Tests then pause or resume the engine and look at what
// Stored() finds on disk.
class ReminderTest : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    mv::Notifications::SetService(nullptr);
    // Reads now_ at each call, so a later change takes effect at once. It is set before Open() so
    // that the scene's objects start under this clock.
    mv::Notifications::SetClock([this] { return now_; });
    Open();
  }
  void TearDown() override {
    // The clock captures this fixture, so it has to go before the fixture does; a later call would
    // read a destroyed now_.
    mv::Notifications::SetClock(nullptr);
    mv::Notifications::SetService(nullptr);
    EngineTest::TearDown();
  }
  // A scene with the reminder's object, as the start-up scene has it.
  void Open() {
    engine().RegisterScene("Start", [](mv::Scene& s) { prefab::NotificationsObject(s); });
    // Holds the same object as "Start", so loading it while the first instance lives on produces a
    // second copy.
    engine().RegisterScene("Next", [](mv::Scene& s) { prefab::NotificationsObject(s); });
    engine().LoadSceneNow("Start");
    engine().Step();
  }
  // Bypasses the service in use, so a reminder held only in memory and never written would not
  // show up here.
  mv::NotificationSchedule Stored() const {
    // A fresh service reads what is on disk.
    return mv::StoredNotificationService(dataDir() / mv::StoredNotificationService::kFileName).Schedule();
  }
  mv::WallTime now_ = kMorning;
};

TEST_F(ReminderTest, APauseSchedulesOneDailyReminderOnTheDefaultChannelOneDayLater) {
  engine().ApplicationPause(true);
  const mv::NotificationSchedule s = Stored();
  ASSERT_EQ(s.scheduled.size(), 1u);
  const mv::ScheduledNotification& r = s.scheduled[0];
  EXPECT_EQ(r.channel, "channel_id");
  // The message is random, so its row is looked up by title and the text must come from the same
  // row, which rules out a title paired with another message's text.
  const int index = MessageIndex(r.notification.title);
  ASSERT_GE(index, 0) << r.notification.title;
  EXPECT_EQ(r.notification.text, kMessages[index].text);
  EXPECT_EQ(r.notification.smallIcon, "icon_0");
  EXPECT_EQ(r.notification.largeIcon, "icon_1");
  EXPECT_EQ(r.notification.fireTime, kMorning + hours(24));
  EXPECT_EQ(r.notification.repeatInterval, hours(24));

  const mv::NotificationChannel* c = s.FindChannel("channel_id");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name, "Default Channel");
  EXPECT_EQ(c->description, "Generic notifications");
  EXPECT_EQ(c->importance, 4);
  EXPECT_FALSE(c->canBypassDnd);
  EXPECT_FALSE(c->canShowBadge);
  EXPECT_FALSE(c->enableLights);
  EXPECT_FALSE(c->enableVibration);
  EXPECT_TRUE(c->vibrationPattern.empty());
}

TEST_F(ReminderTest, PausingAndResumingTwiceLeavesOneReminderDueADayAfterTheLast) {
  // The clock moves after each event, so they fall at 08:00, 08:50, 09:40 and 10:30. The last step
  // to 11:20 follows the final event and must not shift the due time.
  const bool events[] = {true, false, true, false};
  for (bool paused : events) {
    engine().ApplicationPause(paused);
    now_ += minutes(50);
  }
  const auto s = Stored();
  ASSERT_EQ(s.scheduled.size(), 1u);
  // The last of the four came at 08:00 + 150 min.
  EXPECT_EQ(s.scheduled[0].notification.fireTime, kMorning + minutes(150) + hours(24));
  // However many times the reminder was scheduled, its channel is listed once.
  EXPECT_EQ(s.channels.size(), 1u);
}

TEST_F(ReminderTest, TheReminderSurvivesARestartAndFiresDailyFromOneDayAfterLeaving) {
  engine().ApplicationPause(true);
  const auto before = Stored().scheduled.at(0);
  Restart();
  // Drops the service held so far, so the next Service() call has to load the schedule from disk.
  mv::Notifications::SetService(nullptr);
  const auto after = mv::Notifications::Service().Schedule();
  ASSERT_EQ(after.scheduled.size(), 1u);
  EXPECT_EQ(after.scheduled[0].notification.title, before.notification.title);
  EXPECT_EQ(after.scheduled[0].notification.fireTime, before.notification.fireTime);
  // A player who stays away three and a half days: the next reminder is the fourth.
  EXPECT_EQ(after.scheduled[0].NextFire(kMorning + hours(84)), kMorning + hours(96));
}

TEST_F(ReminderTest, TheNotificationsCommandPrintsTheStoredReminder) {
  engine().ApplicationPause(true);
  const auto r = Stored().scheduled.at(0).notification;
  // The old value is copied before setenv, which may invalidate the pointer getenv returned.
  // Afterwards oldTz serves only to tell an unset TZ, which is unset again, from one that was set.
  // POSIX writes the offset with the sign reversed, so JST-9 is nine hours ahead of UTC and 08:00Z
  // prints as 17:00.
  const char* oldTz = std::getenv("TZ");
  const std::string keepTz = oldTz ? oldTz : "";
  ::setenv("TZ", "JST-9", 1);  // UTC+9
  ::tzset();
  testing::internal::CaptureStdout();
  const int code = app::Main({"--notifications", "--data-dir", dataDir().string(), "--log-level", "off"});
  const std::string out = testing::internal::GetCapturedStdout();
  oldTz ? ::setenv("TZ", keepTz.c_str(), 1) : ::unsetenv("TZ");
  ::tzset();
  mv::Log::SetPrintLevel(mv::LogLevel::Off);

  EXPECT_EQ(code, 0);
  const std::string expected[] = {
      "channel: channel_id (Default Channel)",
      "title:   " + r.title,
      "text:    " + r.text,
      "next:    2025-03-05 17:00:00 JST local, 2025-03-05T08:00:00Z UTC",
      "repeat:  every 24 h",
  };
  for (const auto& line : expected) EXPECT_NE(out.find(line), std::string::npos) << line << "\n--- in ---\n" << out;
}

// The fixture has loaded the scene but no pause or resume has happened, so this also shows that
// starting the game schedules nothing.
TEST_F(ReminderTest, TheNotificationsCommandSaysSoWhenNothingIsScheduled) {
  testing::internal::CaptureStdout();
  const int code = app::Main({"--notifications", "--data-dir", dataDir().string(), "--log-level", "off"});
  const std::string out = testing::internal::GetCapturedStdout();
  mv::Log::SetPrintLevel(mv::LogLevel::Off);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, "No notification is scheduled.\n");
}

// With four equally likely messages, the chance that 80 draws miss a given one is 0.75^80, about 1
// in 10 billion, and a run without any repeat is about as unlikely.
TEST_F(ReminderTest, EveryMessageCanBeChosenAndTheSameOneTwiceInARow) {
  std::set<int> seen;
  bool repeated = false;
  // No valid index is -1, so the first draw can't count as a repeat.
  int last = -1;
  for (int i = 0; i < 80; ++i) {
    engine().ApplicationPause(i % 2 == 0);
    const int index = MessageIndex(Stored().scheduled.at(0).notification.title);
    ASSERT_GE(index, 0);
    seen.insert(index);
    repeated = repeated || index == last;
    last = index;
  }
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_TRUE(repeated);
}

TEST_F(ReminderTest, TheMessageIsPickedWithTheGamesSeededRandomNumbers) {
  // Twelve picks from four messages allow about 16.7 million sequences, so two seeds giving the
  // same one by chance is very unlikely. The seed must be set right before each run, since every
  // pick moves the generator on.
  auto titles = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < 12; ++i) {
      engine().ApplicationPause(true);
      out.push_back(Stored().scheduled.at(0).notification.title);
    }
    return out;
  };
  mv::Random::InitState(1234);
  const auto first = titles();
  mv::Random::InitState(1234);
  EXPECT_EQ(titles(), first);
  mv::Random::InitState(98765);
  EXPECT_NE(titles(), first);
}

TEST_F(ReminderTest, TheFirstInstanceLivesOnAndALaterCopyRemovesItself) {
  // Kept as a raw pointer to compare identity after the load: the surviving object must be this
  // very one, not a replacement of the same type.
  LOcalNotification* first = LOcalNotification::instanceNotification.get();
  ASSERT_NE(first, nullptr);
  engine().LoadSceneNow("Next");
  engine().Step();
  const auto live = engine().FindObjectsOfType<LOcalNotification>();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0], first);
  EXPECT_EQ(LOcalNotification::instanceNotification.get(), first);
  EXPECT_TRUE(first->gameObject().scene()->persistent());
  // One object, one reminder.
  engine().ApplicationPause(true);
  EXPECT_EQ(Stored().scheduled.size(), 1u);
}

TEST_F(ReminderTest, TheFourMessagesAreTheFixedTextsInOrder) {
  const LOcalNotification* n = LOcalNotification::instanceNotification.get();
  ASSERT_NE(n, nullptr);
  // Fatal because the loop indexes Notifications by this table's size.
  ASSERT_EQ(n->Notifications.size(), std::size(kMessages));
  for (std::size_t i = 0; i < std::size(kMessages); ++i) {
    EXPECT_EQ(n->Notifications[i].title, kMessages[i].title) << i;
    EXPECT_EQ(n->Notifications[i].content, kMessages[i].text) << i;
  }
}

// Needs no engine, as the entries are static strings. Each is decoded from UTF-8 and compared by
// number, so two emoji that look alike can't be mistaken for each other.
TEST(EmojiListTest, EachEntryIsExactlyItsOneCharacter) {
  const struct {
    const char* name;
    const char* value;
    char32_t codePoint;
  } cases[] = {
      {"GrinningFace", EmojiList::GrinningFace, 0x1F600},
      {"SmilingFace", EmojiList::SmilingFace, 0x263A},
      {"_maskFace", EmojiList::_maskFace, 0x1F637},
      {"_tempFace", EmojiList::_tempFace, 0x1F915},
      {"_manDoc", EmojiList::_manDoc, 0x1F468},
      {"_womenDoc", EmojiList::_womenDoc, 0x1F469},
      {"_pill", EmojiList::_pill, 0x1F48A},
      {"_amblunce", EmojiList::_amblunce, 0x1F691},
      {"_injection", EmojiList::_injection, 0x1F489},
      {"_blood", EmojiList::_blood, 0x1FA78},
      {"_hospital", EmojiList::_hospital, 0x1F3E5},
      {"boy", EmojiList::boy, 0x1F466},
      {"girl", EmojiList::girl, 0x1F467},
      {"sunglasses", EmojiList::sunglasses, 0x1F60E},
      {"dissappointed", EmojiList::dissappointed, 0x1F61E},
      {"Man", EmojiList::Man, 0x1F468},
      {"Woman", EmojiList::Woman, 0x1F469},
  };
  for (const auto& c : cases) {
    const auto cp = OneCodePoint(c.value);
    ASSERT_TRUE(cp.has_value()) << c.name;
    EXPECT_EQ(static_cast<std::uint32_t>(*cp), static_cast<std::uint32_t>(c.codePoint)) << c.name;
  }
}

}  // namespace
}  // namespace medivane
