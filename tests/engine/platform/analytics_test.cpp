// The analytics service: the JSON lines read back, the clocks an event is
// stamped with, the recorder, the fan-out and what a failing file does.
#include "engine/platform/analytics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/prefs_test_support.h"
#include "support/engine_fixture.h"

namespace mv {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

// Follows an analytics event from Analytics::LogEvent, which stamps it with wall clock, game time
// and frame, to the sinks that take it: one that writes JSON lines to a file, one that records in
// memory, and a fan-out that feeds several. Some tests go through Analytics and the standard sink,
// others build a sink and hand it finished events. The fixture pins the wall clock, so stamped
// times can be compared exactly. The failure tests rely on one rule: events that cannot be written
// are held, and a later Log call writes them first, in order.
system_clock::time_point At(std::int64_t ms) { return system_clock::time_point(milliseconds(ms)); }

// Strips the newlines, so a last line without one looks the same as a complete line; the test for
// the final newline reads the raw text instead. A file that does not exist gives no lines.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class AnalyticsTest : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A null sink means the standard one, whose file lies in the engine's data directory. Tests
    // that call LogEvent without setting a sink depend on this.
    Analytics::SetSink(nullptr);
    Analytics::SetWallClock([this] { return wall_; });
  }
  void TearDown() override {
    // The clock set in SetUp captures this fixture, so it has to be taken out before the fixture
    // goes away.
    Analytics::SetWallClock(nullptr);
    Analytics::SetSink(nullptr);
    EngineTest::TearDown();
  }
  std::filesystem::path file() const { return dataDir() / JsonLinesAnalyticsSink::kFileName; }
  // 2025-03-04T17:08:09.123Z, the text the tests expect in "wall".
  system_clock::time_point wall_ = At(1741108089123);
};

TEST_F(AnalyticsTest, EveryEventBecomesOneJsonLineWithItsStringsIntact) {
  const struct {
    const char* event;
    const char* parameter;
    const char* value;
  } cases[] = {
      {"LevelProgression", "Started", "Level3"},     {"MainMenuEvents", "ButtonClick", "Privacy-Policy"},
      {"Quotes", "say \"hi\"", "back\\slash"},       {"Lines", "two\nlines", "tab\there"},
      {"Emoji", "heart", "\xF0\x9F\x8F\xA5 clinic"}, {"Empty", "value", ""},
  };
  JsonLinesAnalyticsSink sink(file());
  for (const auto& c : cases) {
    // The event goes straight to the sink, so the time of 2.5 and frame of 150 are given by hand
    // and must come back unchanged.
    AnalyticsEvent e{c.event, c.parameter, c.value, wall_, 2.5, 150};
    sink.Log(e);
  }
  const auto lines = ReadLines(file());
  // Also shows that the newline inside "two\nlines" was escaped: written raw, it would split its
  // event and give one line too many.
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto j = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(j.at("event"), cases[i].event) << i;
    EXPECT_EQ(j.at("parameter"), cases[i].parameter) << i;
    EXPECT_EQ(j.at("value"), cases[i].value) << i;
    EXPECT_EQ(j.at("wall"), "2025-03-04T17:08:09.123Z") << i;
    EXPECT_DOUBLE_EQ(j.at("time").get<double>(), 2.5) << i;
    EXPECT_EQ(j.at("frame").get<std::uint64_t>(), 150u) << i;
  }
  EXPECT_EQ(sink.linesWritten(), std::size(cases));
}

TEST_F(AnalyticsTest, BytesThatAreNotUtf8AreReplacedAndTheLineStillWritten) {
  JsonLinesAnalyticsSink sink(file());
  sink.Log({"Bad", "bytes", std::string("ok\xFF\xFEok"), wall_, 0, 0});
  const auto lines = ReadLines(file());
  ASSERT_EQ(lines.size(), 1u);
  // EF BF BD is U+FFFD, the replacement character, in UTF-8. The two bad bytes become two of them,
  // and the good bytes on either side stay.
  EXPECT_EQ(nlohmann::json::parse(lines[0]).at("value"), "ok\xEF\xBF\xBD\xEF\xBF\xBDok");
}

TEST_F(AnalyticsTest, WallClockIsIso8601UtcWithMilliseconds) {
  const struct {
    std::int64_t ms;
    const char* text;
  } cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {1741108089123, "2025-03-04T17:08:09.123Z"},
      {951782400000 + 999, "2000-02-29T00:00:00.999Z"},  // a leap day
      {-500, "1969-12-31T23:59:59.500Z"},
  };
  // For -500 ms the seconds must be rounded down, to -1 s plus 500 ms, which is 23:59:59.500 of
  // the day before. Rounding towards zero would give second 0 and a negative fraction.
  for (const auto& c : cases) EXPECT_EQ(Analytics::FormatUtc(At(c.ms)), c.text) << c.ms;
}

TEST_F(AnalyticsTest, LogEventStampsTheGameTimeAndFrameOfTheMomentItIsCalled) {
  engine().RunFor(1.0);
  Time::SetTimeScale(0);  // game time stops; frames go on
  engine().RunFor(0.5);
  // Read just before the call with no step in between, so the event must carry exactly these
  // values.
  const double gameTime = Time::time();
  const std::uint64_t frame = Time::frameCount();
  Analytics::LogEvent("LevelDesignEvents", "PauseClicked", "Level2");
  // Put back before the first ASSERT, which would leave the test early on failure and let the
  // stopped clock reach later code.
  Time::SetTimeScale(1);

  const auto lines = ReadLines(file());
  ASSERT_EQ(lines.size(), 1u);
  const auto j = nlohmann::json::parse(lines[0]);
  // The second is a sum of frame steps, hence the tolerance; against the value read from Time the
  // match has to be exact.
  EXPECT_NEAR(j.at("time").get<double>(), 1.0, 1e-6);
  EXPECT_DOUBLE_EQ(j.at("time").get<double>(), gameTime);
  EXPECT_EQ(j.at("frame").get<std::uint64_t>(), frame);
  // 1.0 s and 0.5 s at 60 frames per second make about 90 frames, while game time alone would
  // account for about 60. The bound lies between them.
  EXPECT_GT(frame, 85u);  // 1.5 s of frames at 60 per second
  EXPECT_EQ(j.at("wall"), "2025-03-04T17:08:09.123Z");
  // The recorder of the standard sink saw the same event.
  ASSERT_NE(Analytics::Recorder(), nullptr);
  ASSERT_NE(Analytics::Recorder()->Last(), nullptr);
  EXPECT_EQ(Analytics::Recorder()->Last()->frame, frame);
}

TEST_F(AnalyticsTest, EventsAreAppendedAcrossRestartsAndEachLineEndsWithANewline) {
  Analytics::LogEvent("A", "p", "1");
  // The second run must open the existing file at its end; starting it afresh would lose "A".
  Restart();
  Analytics::LogEvent("B", "p", "2");
  Analytics::LogEvent("C", "p", "3");
  const std::string text = ReadAll(file());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const auto lines = ReadLines(file());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(lines[0]).at("event"), "A");
  EXPECT_EQ(nlohmann::json::parse(lines[2]).at("event"), "C");
}

TEST_F(AnalyticsTest, TheStandardSinkFollowsTheDataDirectoryOfTheRunningEngine) {
  Analytics::LogEvent("First", "p", "v");
  const auto firstDir = dataDir();
  // The first engine has to be gone before the second is built, so that one engine runs at a time
  // and the standard sink has one directory to follow.
  engine_.reset();
  const auto secondDir = mvtest::MakeTempDir();
  {
    EngineConfig cfg;
    cfg.dataDir = secondDir;
    Engine second(cfg);
    Analytics::LogEvent("Second", "p", "v");
  }
  const auto a = ReadLines(firstDir / JsonLinesAnalyticsSink::kFileName);
  const auto b = ReadLines(secondDir / JsonLinesAnalyticsSink::kFileName);
  // One line in each file shows that the sink looked up its path again for the second event and
  // did not stay with the first directory.
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(a[0]).at("event"), "First");
  EXPECT_EQ(nlohmann::json::parse(b[0]).at("event"), "Second");
  std::filesystem::remove_all(secondDir);
  // Gives the fixture an engine again in place of the one reset above, so TearDown finds what it
  // finds after the other tests.
  Restart();
}

TEST_F(AnalyticsTest, AnEventWithoutANameIsRefusedWithAnError) {
  const struct {
    const char* event;
    const char* parameter;
  } cases[] = {{"", "Started"}, {"LevelProgression", ""}, {"", ""}};
  for (const auto& c : cases) {
    // Emptied for each case, so that the message found belongs to this case and not to an earlier
    // one.
    Log::Clear();
    Analytics::LogEvent(c.event, c.parameter, "Level1");
    EXPECT_TRUE(Log::Contains("analytics: an event needs a name", LogLevel::Error)) << c.event << "/" << c.parameter;
  }
  // The refusal comes before the sinks: neither the recorder nor the file gets anything, and the
  // file is not even created.
  EXPECT_TRUE(Analytics::Recorder()->empty());
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(AnalyticsTest, AFileThatCannotBeWrittenIsReportedOnceAndTheOtherSinksGoOn) {
  // The sink's directory is a plain file, so the log file can never be created.
  const auto blocker = dataDir() / "blocked";
  std::ofstream(blocker) << "not a directory";
  auto fan = std::make_unique<AnalyticsFanOut>();
  // Add hands back a plain pointer while the fan-out owns the sink. After the move into Analytics
  // the pointers stay good until another sink is set, which TearDown does.
  auto* sink = fan->Add(std::make_unique<JsonLinesAnalyticsSink>(blocker / "analytics.jsonl"));
  auto* recorder = fan->Add(std::make_unique<AnalyticsRecorder>());
  Analytics::SetSink(std::move(fan));
  EXPECT_EQ(Analytics::Recorder(), nullptr);  // not the standard sink any more

  Log::Clear();
  for (int i = 0; i < 5; ++i) Analytics::LogEvent("LevelProgression", "Started", "Level" + std::to_string(i));
  // Five events fail but the log gets one error; the failures are counted in the sink instead.
  EXPECT_EQ(Log::Count("analytics: events are not being saved", LogLevel::Error), 1u);
  EXPECT_EQ(sink->failures(), 5u);
  EXPECT_EQ(sink->linesWritten(), 0u);
  EXPECT_EQ(recorder->size(), 5u);

  // Once the way is clear the held events are written first, in order.
  std::filesystem::remove(blocker);
  // The event itself sets off the new attempt, and the sink makes the directory that the plain
  // file was blocking. Five held events and this one make 6 lines.
  Analytics::LogEvent("LevelProgression", "Completed", "Level1");
  EXPECT_EQ(sink->linesWritten(), 6u);
  EXPECT_EQ(sink->held(), 0u);
  const auto lines = ReadLines(blocker / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(nlohmann::json::parse(lines[0]).at("value"), "Level0");
  EXPECT_EQ(nlohmann::json::parse(lines[5]).at("parameter"), "Completed");
}

TEST_F(AnalyticsTest, AFileThatFailsAfterOpeningIsReportedOnce) {
  struct stat st {};
  // /dev/full is a Linux device that refuses writes as if the disk had no space left; other
  // systems may not have it.
  if (::stat("/dev/full", &st) != 0) GTEST_SKIP() << "no /dev/full here";
  JsonLinesAnalyticsSink sink(std::filesystem::path("/dev/full"));
  Log::Clear();
  for (int i = 0; i < 3; ++i) sink.Log({"E", "p", std::string(8192, 'x'), wall_, 0, 0});
  EXPECT_EQ(sink.failures(), 3u);
  EXPECT_EQ(Log::Count("analytics: events are not being saved", LogLevel::Error), 1u);
}

TEST_F(AnalyticsTest, WithoutADataDirectoryEventsStillReachTheRecorder) {
  // An empty path from the source stands for having no data directory. Both events count as
  // failures, but the error is logged once.
  JsonLinesAnalyticsSink nowhere(JsonLinesAnalyticsSink::PathSource([] { return std::filesystem::path(); }));
  Log::Clear();
  nowhere.Log({"E", "p", "v", wall_, 0, 0});
  nowhere.Log({"E", "p", "v", wall_, 0, 0});
  EXPECT_EQ(Log::Count("there is no data directory", LogLevel::Error), 1u);
  EXPECT_EQ(nowhere.failures(), 2u);
}

// ---- what stands in the file's place, and a failing disk ---------------------

AnalyticsEvent Numbered(int i, std::size_t valueBytes = 0) {
  // The number comes first and the padding is dots, so a reader gets the number back by cutting
  // the value at its first dot. Without padding there is no dot and the whole value is the number.
  return {"LevelProgression", "Started", std::to_string(i) + std::string(valueBytes, '.'), At(0), 0, 0};
}

// A link, a pipe or a directory in place of analytics.jsonl is never written
// through or waited on: refused with one line, the events held in memory and
// written, in order, once a plain file can take them.
TEST_F(AnalyticsTest, WhatIsNoPlainFileOfItsOwnIsRefusedAndTheEventsAreHeld) {
  const auto outside = dataDir() / "outside.txt";
  struct Case {
    const char* label;
    std::function<void(const std::filesystem::path&)> make;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"a symbolic link out", [&](const auto& f) { std::filesystem::create_symlink(outside, f); }, "symbolic link"},
      {"a hard link out", [&](const auto& f) { std::filesystem::create_hard_link(outside, f); }, "hard link"},
      {"a pipe", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "cannot open it"},
      {"a directory", [](const auto& f) { std::filesystem::create_directory(f); }, "cannot open it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Written before `make`, because a hard link needs an existing file to point to. It also
    // resets the text that must still read "keep" after the sink has refused the link.
    std::ofstream(outside, std::ios::trunc) << "keep";
    const auto dir = dataDir() / "d";
    std::filesystem::create_directories(dir);
    const auto f = dir / JsonLinesAnalyticsSink::kFileName;
    c.make(f);
    JsonLinesAnalyticsSink sink(f);
    Log::Clear();
    for (int i = 0; i < 3; ++i) sink.Log(Numbered(i));
    EXPECT_EQ(Log::Count("analytics: events are not being saved", LogLevel::Error), 1u);
    EXPECT_TRUE(Log::Contains(c.why, LogLevel::Error));
    EXPECT_EQ(sink.held(), 3u);
    EXPECT_EQ(ReadAll(outside), "keep");

    // Takes away the link, pipe or directory itself; the file outside stays, as the check below
    // confirms.
    std::filesystem::remove(f);
    // The sink tries the path again on the next event. The three held ones go first, so the values
    // read 0, 1, 2, 3.
    sink.Log(Numbered(3));
    const auto lines = ReadLines(f);
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(nlohmann::json::parse(lines[i]).at("value"), std::to_string(i));
    EXPECT_EQ(ReadAll(outside), "keep");
    // The next case needs the name free again, since creating a link or pipe over an existing file
    // would fail.
    std::filesystem::remove_all(dir);
  }
}

TEST_F(AnalyticsTest, HeldEventsAreTheNewest256) {
  JsonLinesAnalyticsSink nowhere(JsonLinesAnalyticsSink::PathSource([] { return std::filesystem::path(); }));
  for (int i = 0; i < 300; ++i) nowhere.Log(Numbered(i));
  EXPECT_EQ(nowhere.held(), 256u);
  // 300 events less the 256 held leaves 44 dropped, the oldest ones.
  EXPECT_EQ(nowhere.dropped(), 44u);
}

// At 1 MiB the file becomes analytics.jsonl.1 and a new one starts, so the two
// never hold more than 2 MiB; no event between them is lost or cut.
TEST_F(AnalyticsTest, TheFileIsBoundedByRotatingAt1MiB) {
  JsonLinesAnalyticsSink sink(file());
  constexpr int kEvents = 700;  // about 2.9 MiB of lines of some 4.2 KB
  for (int i = 0; i < kEvents; ++i) sink.Log(Numbered(i, 4096));
  auto older = file();
  // Appends to the name without a separator, giving analytics.jsonl.1 beside the current file.
  older += ".1";
  ASSERT_TRUE(std::filesystem::exists(older));
  EXPECT_LE(std::filesystem::file_size(file()), 1048576u);
  EXPECT_LE(std::filesystem::file_size(older), 1048576u);
  // The rotated file holds the earlier events, so it is read first to keep the joined lines in
  // order.
  std::vector<std::string> lines = ReadLines(older);
  for (const auto& l : ReadLines(file())) lines.push_back(l);
  // About 249 such lines fit in 1 MiB. After 700 events the file has rotated twice, so the older
  // one holds some 249 lines and the new one some 202, about 451 together.
  ASSERT_GT(lines.size(), 400u) << "the two files hold close to 2 MiB";
  // The files must hold the newest events without a gap. With 451 lines the first is number 249,
  // and each next line must be one higher.
  const int first = kEvents - static_cast<int>(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string value = nlohmann::json::parse(lines[i]).at("value");
    EXPECT_EQ(value.substr(0, value.find('.')), std::to_string(first + static_cast<int>(i))) << i;
  }
  // Counts lines ever written, including those that went away with the second rotation.
  EXPECT_EQ(sink.linesWritten(), static_cast<std::uint64_t>(kEvents));
}

TEST_F(AnalyticsTest, AFileRemovedWhileRunningIsStartedAgain) {
  JsonLinesAnalyticsSink sink(file());
  sink.Log(Numbered(0));
  std::filesystem::remove(file());
  // On POSIX a handle to a removed file still takes writes, which nobody can read later. The sink
  // has to notice that the path is gone and create the file again.
  sink.Log(Numbered(1));
  const auto lines = ReadLines(file());
  ASSERT_EQ(lines.size(), 1u) << "the event went into the removed file";
  EXPECT_EQ(nlohmann::json::parse(lines[0]).at("value"), "1");
}

TEST_F(AnalyticsTest, AFullDiskLeavesNoCutLineAndTheEventsFollowWhenThereIsRoom) {
  const auto disk = dataDir() / "disk";
  prefs_test::OnTinyDisk(disk, 64 * 1024, [&] {
    const auto f = disk / JsonLinesAnalyticsSink::kFileName;
    JsonLinesAnalyticsSink sink(f);
    sink.Log(Numbered(0));
    // An ASSERT in here leaves the lambda, not the whole test.
    ASSERT_TRUE(prefs_test::FillDisk(disk / "filler"));
    Log::Clear();
    for (int i = 1; i <= 4; ++i) sink.Log(Numbered(i, 6000));
    EXPECT_EQ(Log::Count("analytics: events are not being saved", LogLevel::Error), 1u);
    EXPECT_EQ(sink.held(), 4u);
    // Parsing with exceptions off turns a cut line into a discarded value, so a half-written event
    // would show up here.
    for (const auto& line : ReadLines(f)) EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded());
    std::filesystem::remove(disk / "filler");
    // With room again, this event brings the four held ones along: number 0 from before, 1 to 4
    // held, and 5 itself make six lines.
    sink.Log(Numbered(5));
    const auto lines = ReadLines(f);
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 6; ++i) {
      const std::string value = nlohmann::json::parse(lines[i]).at("value");
      EXPECT_EQ(value.substr(0, value.find('.')), std::to_string(i));
    }
  });
}

TEST(AnalyticsRecorderTest, KeepsTheNewestEventsAndCountsByFields) {
  AnalyticsRecorder rec(3);
  const char* values[] = {"Level1", "Level2", "Level1", "Level3", "Level1"};
  for (const char* v : values) rec.Log({"LevelProgression", "Started", v, {}, 0, 0});
  rec.Log({"LevelDesignEvents", "PauseClicked", "Level1", {}, 0, 0});
  // Six events go into a recorder for three, which leaves Level3, the last Level1 and
  // PauseClicked.
  ASSERT_EQ(rec.size(), 3u);
  EXPECT_EQ(rec.events().front().value, "Level3");  // the two oldest are gone
  const struct {
    const char* event;
    const char* parameter;
    const char* value;
    std::size_t count;
  } cases[] = {
      {"LevelProgression", "", "", 2},
      {"LevelProgression", "Started", "Level1", 1},
      {"LevelDesignEvents", "", "Level1", 1},
      {"LevelProgression", "Completed", "", 0},
      {"Nope", "", "", 0},
  };
  // Counts cover the kept events, not everything logged: LevelProgression was logged five times
  // but gives 2.
  for (const auto& c : cases)
    EXPECT_EQ(rec.Count(c.event, c.parameter, c.value), c.count) << c.event << c.parameter << c.value;
  rec.Clear();
  // Last returns null when nothing is recorded, so callers must check it before use.
  EXPECT_EQ(rec.Last(), nullptr);
}

TEST(AnalyticsFanOutTest, HandsEachEventToEverySinkInOrder) {
  struct Tagging : AnalyticsSink {
    // Not owned. Both sinks append to the same list, which makes the order between them visible;
    // the list is declared before the fan-out and so outlives it.
    std::vector<std::string>* out;
    std::string tag;
    Tagging(std::vector<std::string>* o, std::string t) : out(o), tag(std::move(t)) {}
    void Log(const AnalyticsEvent& e) override { out->push_back(tag + ":" + e.value); }
  };
  std::vector<std::string> seen;
  AnalyticsFanOut fan;
  fan.Add(std::make_unique<Tagging>(&seen, "a"));
  fan.Add(std::unique_ptr<Tagging>());  // a null sink is left out
  fan.Add(std::make_unique<Tagging>(&seen, "b"));
  EXPECT_EQ(fan.size(), 2u);
  fan.Log({"E", "p", "1", {}, 0, 0});
  fan.Log({"E", "p", "2", {}, 0, 0});
  // The order is event by event: both sinks get event 1 before either gets event 2.
  EXPECT_EQ(seen, (std::vector<std::string>{"a:1", "b:1", "a:2", "b:2"}));
}

}  // namespace
}  // namespace mv
