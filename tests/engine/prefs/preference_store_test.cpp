/*
 * Exercises a preference store that keeps integers and strings in memory and in a prefs.json file
 * inside a data directory. The tests mostly plant or save a file, act on a store, then check it
 * from several sides: return values, log lines, directory listing, raw bytes and a second store
 * opened on the same directory. That second store matters because it can learn values from disk
 * alone. Log entries are shared by the process, so a test clears them just before the step whose
 * messages it counts. One helper runs the whole fail, repair and retry sequence, and several disk
 * tests hand it their own way to break and mend the directory.
 */
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "prefs_test_support.h"

namespace mv {
namespace {

// "prefs.json.damaged-YYYYMMDDTHHMMSS", optionally followed by "-N".
bool IsDamagedName(const std::string& name, bool counterAllowed) {
  const std::string prefix = "prefs.json.damaged-";
  if (name.rfind(prefix, 0) != 0) return false;
  std::string rest = name.substr(prefix.size());
  // The empty check is needed because all_of is true for an empty range, so a bare "-" with no
  // number after it would otherwise pass as a counter.
  auto digits = [](const std::string& t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // The stamp is 8 digits, a 'T' and 6 digits, 15 characters in all. Testing the length first
  // keeps rest[8] and both substr calls in range, and "20240131T235959" passes while
  // "20240131235959" fails.
  if (rest.size() < 15 || !digits(rest.substr(0, 8)) || rest[8] != 'T' || !digits(rest.substr(9, 6))) return false;
  rest = rest.substr(15);
  if (rest.empty()) return true;
  // With the stamp cut off, "-12" passes if a counter is allowed, while "-", "-1x" and "12" do
  // not. Tests that start in a fresh directory pass false, since no earlier name can force a
  // counter there.
  return counterAllowed && rest[0] == '-' && digits(rest.substr(1));
}

using prefs_test::CountWithPrefix;
using prefs_test::FillDisk;
using prefs_test::Names;
using prefs_test::OnTinyDisk;
using prefs_test::RemountTiny;
using prefs_test::ReadBytes;
using prefs_test::ScratchDir;
using prefs_test::Snapshot;
using prefs_test::WriteBytes;
namespace fs = std::filesystem;
using nlohmann::json;

// Counts the entries since the last Log::Clear, because each comparison adds 0 or 1. Tests compare
// the result with an exact number, so one additional line at that level makes them fail.
std::size_t Logged(LogLevel level) {
  std::size_t n = 0;
  for (const auto& e : Log::Entries()) n += e.level == level;
  return n;
}

// The bounds come from int32_t, the range the file format accepts: -2147483648 and 2147483647
// load, and one step past either end is skipped.
constexpr int kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr int kIntMax = std::numeric_limits<std::int32_t>::max();

// Privileged users write into read-only directories anyway; find out by trying.
bool CanWriteInto(const fs::path& dir) {
  const fs::path probe = dir / "probe";
  FILE* f = std::fopen(probe.c_str(), "w");
  if (!f) return false;
  std::fclose(f);
  // The probe has to go again, since the callers later compare the directory listing or count its
  // entries.
  fs::remove(probe);
  return true;
}

// Gives each test a scratch directory and a path below it, data_, which is deliberately not
// created here. A test that plants files creates data_ first, while the others rely on the first
// successful save to make it.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal assertion here keeps the test body from running, so no test works on a path from a
    // scratch directory that could not be made.
    ASSERT_TRUE(scratch_.ok());
    data_ = scratch_.path() / "data";
    Log::Clear();
  }
  // Reserved keys are static and outlive the store. Without this reset, a later test of the key
  // limit would run with the reservations of an earlier one.
  void TearDown() override { PreferenceStore::ReserveKeys({}); }

  ScratchDir scratch_;
  fs::path data_;
};

// ---- values survive a reopen ------------------------------------------------

TEST_F(PreferenceStoreTest, ValuesSurviveReopenAndFileHasTheDocumentedShape) {
  using Value = std::variant<int, std::string>;
  const std::string longKey(PreferenceStore::kMaxKeyBytes, 'k');
  std::string longText;
  while (longText.size() < PreferenceStore::kMaxStringBytes) longText += "é";  // two bytes each: ends exactly at the limit
  // The loop adds two bytes at a time, so an odd limit would be overshot by one and the long value
  // refused. This stops the test at once if the limit ever becomes odd.
  ASSERT_EQ(longText.size(), PreferenceStore::kMaxStringBytes);
  // Each row covers an edge of what can be stored: both integer bounds, an empty string, multibyte
  // text, characters JSON must escape, and a key and a text at their greatest length. "a\0b"
  // carries an explicit length of 3 because a plain literal would end at the NUL.
  const std::vector<std::pair<std::string, Value>> table = {
      {"zero", 0},
      {"minus_one", -1},
      {"int_min", kIntMin},
      {"int_max", kIntMax},
      {"empty", std::string()},
      {"utf8", std::string("Dr. Müller — 診療所 🩺")},
      {"quoted", std::string("say \"hi\" \\ back\nsecond line\ttab\r")},
      {"nul_inside", std::string("a\0b", 3)},
      {"audio.music volume", 73},
      {"ключ", std::string("значение")},
      {longKey, longText},
  };

  // A data directory that does not exist yet, two levels deep.
  const fs::path dir = data_ / "nested" / "deeper";
  {
    // The inner scope ends this store before the next one opens, so what the second store reports
    // has gone through the file.
    PreferenceStore store(dir);
    for (const auto& [key, value] : table) {
      const bool ok = std::holds_alternative<int>(value) ? store.SetInt(key, std::get<int>(value))
                                                         : store.SetString(key, std::get<std::string>(value));
      EXPECT_TRUE(ok) << key.substr(0, 40);
    }
  }
  EXPECT_EQ(Logged(LogLevel::Error) + Logged(LogLevel::Warning), 0u);

  // Expectations are kept in two forms: tagged text to compare with Snapshot, and JSON to compare
  // with the file. The "i:" and "s:" tags keep the integer 5 and the text "5" apart.
  std::map<std::string, std::string> expected;
  json expectedValues = json::object();
  for (const auto& [key, value] : table) {
    if (std::holds_alternative<int>(value)) {
      expected[key] = "i:" + std::to_string(std::get<int>(value));
      expectedValues[key] = std::get<int>(value);
    } else {
      expected[key] = "s:" + std::get<std::string>(value);
      expectedValues[key] = std::get<std::string>(value);
    }
  }

  PreferenceStore reopened(dir);
  EXPECT_EQ(reopened.File(), dir / "prefs.json");
  EXPECT_EQ(Snapshot(reopened), expected);
  // std::map iterates in byte order of its keys, so this list also pins the order in which Keys()
  // must return them.
  std::vector<std::string> sortedKeys;
  for (const auto& entry : expected) sortedKeys.push_back(entry.first);
  EXPECT_EQ(reopened.Keys(), sortedKeys);
  EXPECT_EQ(Logged(LogLevel::Error) + Logged(LogLevel::Warning), 0u);

  // Parsing the file without the store catches a format change that the store itself would write
  // and read back consistently.
  const json doc = json::parse(ReadBytes(dir / "prefs.json"));
  EXPECT_EQ(doc.at("format"), 1);
  EXPECT_EQ(doc.at("values"), expectedValues);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferenceStoreTest, ValueOfTheOtherTypeReadsAsDefaultAndRetypingPersists) {
  {
    PreferenceStore store(data_);
    ASSERT_TRUE(store.SetInt("count", 5));
    ASSERT_TRUE(store.SetString("name", "Ada"));
    // The key is set as an integer and then as a string. The second call must replace the first
    // value, so after the reopen the integer getter falls back to its default of -7 and the string
    // getter finds the text.
    ASSERT_TRUE(store.SetInt("retyped", 9));
    ASSERT_TRUE(store.SetString("retyped", "now text"));
  }
  PreferenceStore store(data_);
  EXPECT_EQ(store.GetString("count", "dflt"), "dflt");
  EXPECT_EQ(store.GetInt("name", 42), 42);
  EXPECT_EQ(store.GetInt("retyped", -7), -7);
  EXPECT_EQ(store.GetString("retyped"), "now text");
  EXPECT_EQ(store.GetInt("missing", 11), 11);
  EXPECT_EQ(store.GetString("missing", "none"), "none");
  EXPECT_TRUE(store.HasKey("name"));
  EXPECT_FALSE(store.HasKey("missing"));
}

TEST_F(PreferenceStoreTest, DeletePersistsAndDeletingNothingWritesNothing) {
  {
    PreferenceStore store(data_);
    EXPECT_FALSE(store.DeleteKey("never_set"));
    EXPECT_FALSE(fs::exists(data_)) << "deleting a missing key must not create files";
    ASSERT_TRUE(store.SetInt("a", 1));
    ASSERT_TRUE(store.SetString("b", "two"));
    EXPECT_TRUE(store.DeleteKey("a"));
    EXPECT_FALSE(store.HasKey("a"));
    // The same call succeeded two lines earlier, so the result tells whether something was
    // removed, not whether the key is absent afterwards.
    EXPECT_FALSE(store.DeleteKey("a"));
  }
  PreferenceStore store(data_);
  EXPECT_EQ(store.Keys(), std::vector<std::string>{"b"});
  EXPECT_EQ(store.GetInt("a", 3), 3);
}

TEST_F(PreferenceStoreTest, StoringTheValueAKeyAlreadyHoldsWritesNothing) {
  PreferenceStore store(data_);
  ASSERT_TRUE(store.SetInt("char_unlock_1", 1));
  ASSERT_TRUE(store.SetString("ownads", "quit"));
  const fs::path file = data_ / "prefs.json";
  struct stat before {};
  // The inode number serves as the file's identity. A save writes a new file beside the old one
  // and renames it into place, and two files that exist at the same time cannot share an inode.
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  EXPECT_EQ(store.saves(), 2u);
  EXPECT_TRUE(store.SetInt("char_unlock_1", 1));
  EXPECT_TRUE(store.SetString("ownads", "quit"));
  EXPECT_FALSE(store.DeleteKey("never_set"));
  EXPECT_TRUE(store.Flush());
  // The count stays at 2 through two equal sets, a delete that finds nothing and a flush with
  // nothing pending.
  EXPECT_EQ(store.saves(), 2u);
  struct stat same {};
  ASSERT_EQ(::stat(file.c_str(), &same), 0);
  EXPECT_EQ(same.st_ino, before.st_ino) << "an unchanged value replaced the file";
  // A changed value is written (a save replaces the file by a new one).
  EXPECT_TRUE(store.SetInt("char_unlock_1", 0));
  EXPECT_EQ(store.saves(), 3u);
  struct stat changed {};
  ASSERT_EQ(::stat(file.c_str(), &changed), 0);
  EXPECT_NE(changed.st_ino, before.st_ino);
  // The default of 7 differs from the stored 0, so a key missing from the file would show up here.
  EXPECT_EQ(PreferenceStore(data_).GetInt("char_unlock_1", 7), 0);
}

// ---- damaged files ----------------------------------------------------------

TEST_F(PreferenceStoreTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* label;
    std::string bytes;
  };
  // The cases fail at different depths: bytes that do not parse, valid JSON of the wrong shape,
  // and a format field that is absent, of the wrong type or unknown. In the UTF-8 case, C3
  // announces a second byte but 28 is a plain parenthesis. The garbage case has an explicit length
  // because it begins with a NUL.
  const std::vector<Case> cases = {
      {"truncated JSON", R"({"format": 1, "values": {"a": 1, "b": "te)"},
      {"binary garbage", std::string("\x00\xFF\xFEPK\x03\x04\x89PNG\r\n\x1A\n\x00\x01", 16)},
      {"JSON array", R"([{"format": 1, "values": {"a": 1}}])"},
      {"future format", R"({"format": 99, "values": {"a": 1}})"},
      {"format as text", R"({"format": "1", "values": {"a": 1}})"},
      {"no format", R"({"values": {"a": 1}})"},
      {"values not an object", R"({"format": 1, "values": [["a", 1]]})"},
      {"no values", R"({"format": 1})"},
      {"bare string", R"("a")"},
      {"invalid UTF-8", "{\"format\": 1, \"values\": {\"a\": \"\xC3\x28\"}}"},
      {"empty file", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A new directory per case keeps the file moved aside in one case from being counted in the
    // next.
    ScratchDir scratch;
    ASSERT_TRUE(scratch.ok());
    const fs::path file = scratch.path() / "prefs.json";
    WriteBytes(file, c.bytes);
    Log::Clear();

    PreferenceStore store(scratch.path());
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(store.GetInt("a", 7), 7);
    const auto names = Names(scratch.path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(IsDamagedName(names[0], false)) << names[0];
    // Moving aside must keep the bytes exactly, so that whatever was in the file can still be
    // recovered by hand.
    EXPECT_EQ(ReadBytes(scratch.path() / names[0]), c.bytes);
    EXPECT_TRUE(Log::Contains(file.string(), LogLevel::Warning));
    EXPECT_TRUE(Log::Contains(names[0], LogLevel::Warning));

    ASSERT_TRUE(store.SetInt("a", 1));
    const json doc = json::parse(ReadBytes(file));
    EXPECT_EQ(doc, json::parse(R"({"format": 1, "values": {"a": 1}})"));
    // Checked again after a save, because the save creates a new prefs.json and must leave the
    // file kept aside untouched.
    EXPECT_EQ(ReadBytes(scratch.path() / names[0]), c.bytes);

    Log::Clear();
    PreferenceStore reopened(scratch.path());
    EXPECT_EQ(reopened.GetInt("a"), 1);
    // A silent second opening shows that the replacement is sound and that a leftover damaged file
    // is not reported at each start.
    EXPECT_EQ(Logged(LogLevel::Warning) + Logged(LogLevel::Error), 0u);
  }
}

TEST_F(PreferenceStoreTest, DamagedFileNeverReplacesAnEarlierOne) {
  // Occupy the names for the next few seconds, with and without a counter,
  // so the store has to pick a free variant whenever it runs.
  ASSERT_TRUE(fs::create_directories(data_));
  std::map<std::string, std::string> earlier;
  const std::time_t now = std::time(nullptr);
  // Five seconds with two names each make ten occupied names. A store that runs at now + 1 finds
  // both the plain stamp and its "-1" form taken and has to choose another counter.
  for (int s = 0; s < 5; ++s) {
    const std::time_t t = now + s;
    std::tm utc{};
    // The stamps are built in UTC. They collide with the store's choice only while the store names
    // its files in UTC too, so the two must change together.
    ASSERT_NE(gmtime_r(&t, &utc), nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
    for (const char* suffix : {"", "-1"}) {
      const std::string name = std::string("prefs.json.damaged-") + stamp + suffix;
      earlier[name] = "earlier " + name;
      WriteBytes(data_ / name, earlier[name]);
    }
  }
  WriteBytes(data_ / "prefs.json", "{not json");

  PreferenceStore store(data_);
  std::vector<std::string> added;
  for (const auto& name : Names(data_)) {
    if (earlier.count(name))
      EXPECT_EQ(ReadBytes(data_ / name), earlier[name]) << name << " was overwritten";
    else
      added.push_back(name);
  }
  // Exactly one unknown name must remain. It also shows that prefs.json itself is gone, since that
  // name would have landed in this list as well.
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(IsDamagedName(added[0], true)) << added[0];
  EXPECT_EQ(ReadBytes(data_ / added[0]), "{not json");
}

TEST_F(PreferenceStoreTest, DamagedFileThatCannotBeMovedIsNeverOverwritten) {
  ASSERT_TRUE(fs::create_directories(data_));
  WriteBytes(data_ / "prefs.json", "{\"format\": 1, \"values\": {\"a\": 1");
  // Mode 0500 still lets the file be read but forbids adding, renaming or removing names, so the
  // store can see the damage and cannot move the file. The file has to be written before this
  // call.
  ASSERT_EQ(::chmod(data_.c_str(), 0500), 0);
  if (CanWriteInto(data_)) GTEST_SKIP() << "this user can write into a read-only directory";
  {
    PreferenceStore store(data_);
    EXPECT_TRUE(Log::Contains("is not valid JSON", LogLevel::Warning));
    EXPECT_TRUE(Log::Contains("could not be moved aside", LogLevel::Error));
    EXPECT_EQ(store.GetInt("a", 5), 5);
    ASSERT_EQ(::chmod(data_.c_str(), 0700), 0);
    // Even with the directory writable again, this session must not replace it.
    EXPECT_FALSE(store.SetInt("a", 2));
    // The failed save does not undo the change: the running program sees 2 while the file keeps
    // its old bytes.
    EXPECT_EQ(store.GetInt("a"), 2);
    EXPECT_EQ(ReadBytes(data_ / "prefs.json"), "{\"format\": 1, \"values\": {\"a\": 1");
  }
  PreferenceStore next(data_);  // the next start can move it aside
  EXPECT_EQ(CountWithPrefix(data_, "prefs.json.damaged-"), 1u);
  EXPECT_TRUE(next.SetInt("a", 3));
}

TEST_F(PreferenceStoreTest, DirectoryInPlaceOfTheFileIsMovedAsideWithItsContents) {
  ASSERT_TRUE(fs::create_directories(data_ / "prefs.json"));
  WriteBytes(data_ / "prefs.json" / "inner", "keep me");

  PreferenceStore store(data_);
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_TRUE(Log::Contains("prefs.json.damaged-", LogLevel::Warning));
  ASSERT_TRUE(store.SetInt("a", 1));
  // The indices below rely on a sorted listing, in which "prefs.json" comes before the longer name
  // that begins with it.
  const auto names = Names(data_);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "prefs.json");
  EXPECT_EQ(ReadBytes(data_ / names[1] / "inner"), "keep me");
}

TEST_F(PreferenceStoreTest, UnusableEntriesAreSkippedWithWarningsAndTheRestLoads) {
  const std::vector<std::pair<const char*, const char*>> skipped = {
      {"above_int32", "2147483648"},
      {"below_int32", "-2147483649"},
      {"huge_unsigned", "18446744073709551615"},
      {"fraction", "1.5"},
      {"whole_float", "2.0"},
      {"flag", "true"},
      {"nothing", "null"},
      {"list", "[1, 2]"},
      {"nested", "{\"a\": 1}"},
      {"", "1"},
      {"ctl\\u0001key", "2"},
  };
  // The known good entries sit among the bad ones, so the test shows that loading goes on past an
  // entry that was skipped.
  std::string text = R"({"format": 1, "future_field": {"x": 1}, "values": {)"
                     R"("ok_min": -2147483648, "ok_max": 2147483647, "ok_text": "fine",)"
                     R"("too_long": ")" + std::string(PreferenceStore::kMaxStringBytes + 1, 'x') + "\"";
  for (const auto& [key, value] : skipped) text += std::string(", \"") + key + "\": " + value;
  text += "}}";
  ASSERT_TRUE(fs::create_directories(data_));
  WriteBytes(data_ / "prefs.json", text);

  PreferenceStore store(data_);
  EXPECT_EQ(Snapshot(store), (std::map<std::string, std::string>{
                                 {"ok_max", "i:2147483647"}, {"ok_min", "i:-2147483648"}, {"ok_text", "s:fine"}}));
  for (const char* key : {"above_int32", "below_int32", "huge_unsigned", "fraction", "whole_float", "flag",
                          "nothing", "list", "nested", "too_long"})
    EXPECT_TRUE(Log::Contains(std::string("'") + key + "'", LogLevel::Warning)) << key;
  EXPECT_TRUE(Log::Contains("''", LogLevel::Warning));
  EXPECT_TRUE(Log::Contains("'ctl\\x01key'", LogLevel::Warning));
  EXPECT_TRUE(Log::Contains("the section 'future_field'", LogLevel::Warning));
  // There are 11 rows in the table, plus the overlong string and the unknown section, which makes
  // 13 warnings: one for each thing left out.
  EXPECT_EQ(Logged(LogLevel::Warning), skipped.size() + 2);
  EXPECT_EQ(Logged(LogLevel::Error), 0u);
  EXPECT_EQ(Names(data_), std::vector<std::string>{"prefs.json"}) << "a readable file is not moved aside";
}

// What the store cannot carry over is not lost: before the first save
// replaces the file, the file as it was is kept under a damaged name.
TEST_F(PreferenceStoreTest, AFileReadInPartIsKeptAsItWasBeforeItIsReplaced) {
  // The key "a" and the 4096 keys added below make 4097, one more than the store holds. "a" sorts
  // before the "k" names, so it is among those kept and can be read below.
  std::string crowded = R"({"format": 1, "values": {"a": 1)";
  for (int i = 0; i < 4096; ++i) crowded += ", \"k" + std::to_string(i) + "\": 0";
  crowded += "}}";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"a section it does not know", R"({"format": 1, "values": {"a": 1}, "cloud": {"slot": 2}})"},
      {"a value it cannot hold", R"({"format": 1, "values": {"a": 1, "ratio": 0.5}})"},
      {"a key it refuses", R"({"format": 1, "values": {"a": 1, "": 3}})"},
      {"keys beyond the limit", crowded},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    ScratchDir scratch;
    ASSERT_TRUE(scratch.ok());
    WriteBytes(scratch.path() / "prefs.json", bytes);
    PreferenceStore store(scratch.path());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(Names(scratch.path()), std::vector<std::string>{"prefs.json"}) << "nothing is written before a save";
    // Loading has already logged warnings about what it skipped. Clearing them makes the check
    // below see just the warning that comes with the first save.
    Log::Clear();
    ASSERT_TRUE(store.SetInt("a", 2));
    auto names = Names(scratch.path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "prefs.json");
    EXPECT_TRUE(IsDamagedName(names[1], false)) << names[1];
    EXPECT_EQ(ReadBytes(scratch.path() / names[1]), bytes);
    EXPECT_TRUE(Log::Contains(names[1], LogLevel::Warning));
    // The store has to remember that the copy was made. By the second save prefs.json is its own
    // output and needs no further copy.
    ASSERT_TRUE(store.SetInt("a", 3));
    EXPECT_EQ(Names(scratch.path()).size(), 2u) << "one copy, not one per save";
    Log::Clear();
    PreferenceStore reopened(scratch.path());
    EXPECT_EQ(reopened.GetInt("a"), 3);
    EXPECT_EQ(Logged(LogLevel::Warning), 0u);
  }
}

TEST_F(PreferenceStoreTest, KeyLimitHoldsForFilesAndForNewKeys) {
  json values = json::object();
  char name[16];
  for (std::size_t i = 0; i <= PreferenceStore::kMaxKeys; ++i) {  // one too many
    // Zero padding makes text order match number order, so k4096 is the last key and the one that
    // must be dropped. Without it, "k999" would sort after "k4096".
    std::snprintf(name, sizeof name, "k%04zu", i);
    values[name] = static_cast<int>(i);
  }
  ASSERT_TRUE(fs::create_directories(data_));
  WriteBytes(data_ / "prefs.json", json{{"format", 1}, {"values", values}}.dump());

  PreferenceStore store(data_);
  ASSERT_EQ(store.Keys().size(), PreferenceStore::kMaxKeys);
  EXPECT_FALSE(store.HasKey("k4096"));
  EXPECT_TRUE(Log::Contains("skipped 1 keys", LogLevel::Warning));

  Log::Clear();
  // The store is full at this point. A new key is refused, an existing key may change, and
  // deleting k0002 frees the one place that "extra" then takes, so the reopened store is back at
  // the limit.
  EXPECT_FALSE(store.SetInt("extra", 1));
  EXPECT_TRUE(Log::Contains("'extra'", LogLevel::Error));
  EXPECT_FALSE(store.HasKey("extra"));
  EXPECT_TRUE(store.SetInt("k0001", -1)) << "changing an existing key is always allowed";
  EXPECT_TRUE(store.DeleteKey("k0002"));
  EXPECT_TRUE(store.SetString("extra", "fits now"));

  PreferenceStore reopened(data_);
  EXPECT_EQ(reopened.Keys().size(), PreferenceStore::kMaxKeys);
  EXPECT_EQ(reopened.GetInt("k0001"), -1);
  EXPECT_EQ(reopened.GetString("extra"), "fits now");
}

// ---- refused input ----------------------------------------------------------

TEST_F(PreferenceStoreTest, BadKeysAndValuesAreRefusedAndChangeNothing) {
  struct Case {
    const char* label;
    std::string key;
    std::optional<std::string> text;  // SetString when set, else SetInt
  };
  // Lengths go one byte past each limit, the nearest refused size. C2 85 is valid UTF-8 for a
  // control character, C0 AF spells '/' in two bytes where one is required, ED A0 80 encodes a
  // surrogate, and a final C3 lacks its second byte. The NUL case states its length of 7 so that
  // the part after the NUL is kept.
  const std::vector<Case> cases = {
      {"empty key", "", std::nullopt},
      {"key one byte too long", std::string(PreferenceStore::kMaxKeyBytes + 1, 'k'), std::nullopt},
      {"key with newline", "volume\n", std::string("x")},
      {"key with NUL", std::string("vol\0ume", 7), std::nullopt},
      {"key with tab", "a\tb", std::nullopt},
      {"key with DEL", "a\x7F", std::nullopt},
      {"key with C1 control", "a\xC2\x85", std::nullopt},
      {"key not UTF-8", "name\xFF", std::nullopt},
      {"key with overlong slash", "a\xC0\xAF", std::nullopt},
      {"key with surrogate", "a\xED\xA0\x80", std::nullopt},
      {"key cut mid-character", "caf\xC3", std::nullopt},
      {"string one byte too long", "name", std::string(PreferenceStore::kMaxStringBytes + 1, 'x')},
      {"string not UTF-8", "name", std::string("Ad\xE9")},
      {"string not UTF-8 under new key", "fresh", std::string("\x80")},
  };
  PreferenceStore store(data_);
  // These two values give the refusals something to spoil: a rejected string for "name" must leave
  // "Ada" in place, both in memory and in the file.
  ASSERT_TRUE(store.SetString("name", "Ada"));
  ASSERT_TRUE(store.SetInt("volume", 80));
  const auto before = Snapshot(store);
  const std::string bytesBefore = ReadBytes(store.File());

  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Log::Clear();
    const bool ok = c.text ? store.SetString(c.key, *c.text) : store.SetInt(c.key, 1);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Log::Contains("refused", LogLevel::Error));
    EXPECT_EQ(Snapshot(store), before);
    EXPECT_EQ(ReadBytes(store.File()), bytesBefore);
    EXPECT_EQ(Names(data_), std::vector<std::string>{"prefs.json"});
  }
  // A fresh store confirms the refusals left nothing behind that would surface at the next start.
  EXPECT_EQ(Snapshot(PreferenceStore(data_)), before);
}

TEST_F(PreferenceStoreTest, RelativeDataDirectoryIsNeverWritten) {
  // Run from inside the scratch directory so a stray write would land there.
  const fs::path previous = fs::current_path();
  fs::current_path(scratch_.path());
  for (const char* dir : {"", "relative/dir", "."}) {
    SCOPED_TRACE(dir);
    Log::Clear();
    // Braces are needed here. With parentheses, this line would declare a function taking a path
    // named dir instead of creating a store.
    PreferenceStore store{fs::path(dir)};
    EXPECT_TRUE(Log::Contains("not an absolute path", LogLevel::Error));
    EXPECT_FALSE(store.SetInt("a", 1));
    EXPECT_EQ(store.GetInt("a"), 1) << "the value still lives in memory";
  }
  EXPECT_TRUE(Names(scratch_.path()).empty());
  // The working directory belongs to the whole process, so it goes back before other tests run.
  fs::current_path(previous);
}

// ---- where the data lives ---------------------------------------------------

class DefaultDataDirTest : public ::testing::Test {
 protected:
  // The environment is shared by the process and the test overwrites both variables, so their
  // values are recorded here and put back in TearDown.
  void SetUp() override {
    Save("XDG_DATA_HOME", xdg_);
    Save("HOME", home_);
  }
  void TearDown() override {
    Restore("XDG_DATA_HOME", xdg_);
    Restore("HOME", home_);
  }
  // No value removes the variable, whereas an empty string sets it to empty. The cases need both,
  // because the two states are distinct to getenv.
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }

 private:
  static void Save(const char* name, std::optional<std::string>& slot) {
    const char* v = std::getenv(name);
    // The text is copied because a later setenv may invalidate the pointer from getenv. If the
    // variable is unset the slot stays empty, and Restore then unsets it again.
    if (v) slot = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) { Set(name, slot); }
  std::optional<std::string> xdg_, home_;
};

TEST_F(DefaultDataDirTest, FollowsOverrideThenXdgThenHome) {
  using Env = std::optional<std::string>;
  struct Case {
    std::string overrideDir;
    Env xdg, home;
    std::string expected;
  };
  // The first usable source wins: the override, then an absolute XDG_DATA_HOME, then an absolute
  // HOME with .local/share added. Relative and empty values count as absent, so "relative/xdg"
  // with HOME "/home/ada" gives "/home/ada/.local/share/medivane". When nothing is usable the
  // result is an empty path, which a store reports as not absolute and does not write to.
  const std::vector<Case> cases = {
      {"/opt/medivane-data", Env("/xdg"), Env("/home/ada"), "/opt/medivane-data"},
      {"", Env("/xdg"), Env("/home/ada"), "/xdg/medivane"},
      {"", Env("/xdg/"), Env("/home/ada"), "/xdg/medivane"},
      {"", Env("relative/xdg"), Env("/home/ada"), "/home/ada/.local/share/medivane"},
      {"", Env(""), Env("/home/ada"), "/home/ada/.local/share/medivane"},
      {"", std::nullopt, Env("/home/ada"), "/home/ada/.local/share/medivane"},
      {"", Env("relative/xdg"), std::nullopt, ""},
      {"", std::nullopt, Env(""), ""},
      {"", std::nullopt, Env("home/ada"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("override='" + c.overrideDir + "' XDG_DATA_HOME=" + c.xdg.value_or("<unset>") +
                 " HOME=" + c.home.value_or("<unset>"));
    Set("XDG_DATA_HOME", c.xdg);
    Set("HOME", c.home);
    EXPECT_EQ(PreferenceStore::DefaultDataDir(c.overrideDir, "medivane"), fs::path(c.expected));
  }
}

// ---- failing disks ----------------------------------------------------------

// Saves two values, breaks the disk, and checks that writes then fail with one
// error between them while the game keeps the values; once the disk is back,
// the old file is intact, a retry saves everything held in memory, and one
// line says so.
void ExpectFailedWriteKeepsGoing(const fs::path& dir, const std::function<void()>& breakDisk,
                                 const std::function<void()>& repairDisk) {
  PreferenceStore store(dir);
  ASSERT_TRUE(store.SetString("name", "Ada"));
  ASSERT_TRUE(store.SetInt("volume", 80));
  // These bytes, taken while the disk still works, are the reference for the old file after the
  // failures.
  const std::string bytesBefore = ReadBytes(store.File());

  breakDisk();
  // A fatal assertion or a skip inside breakDisk returns from that callable alone. Without this
  // check the helper would go on with a disk that was never broken.
  if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
  Log::Clear();
  EXPECT_FALSE(store.SetInt("volume", 20));
  EXPECT_FALSE(store.DeleteKey("name"));
  // Leaves "level" at 4, its last value, although none of the five saves reached the disk.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(store.SetInt("level", i));
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(Log::Count("cannot save", LogLevel::Error), 1u) << "one line, not one per save";
  EXPECT_EQ(Logged(LogLevel::Error), 1u);
  EXPECT_EQ(store.GetInt("volume"), 20);
  EXPECT_EQ(store.GetInt("level"), 4);
  EXPECT_FALSE(store.HasKey("name"));
  EXPECT_TRUE(store.Unsaved());
  repairDisk();

  // Compared after the repair because some of the breakages move the file or its directory away,
  // and it cannot be read at its usual path until then.
  EXPECT_EQ(ReadBytes(store.File()), bytesBefore) << "the file must never be left damaged";
  EXPECT_EQ(Names(dir), std::vector<std::string>{"prefs.json"}) << "no temporary file may be left behind";
  Log::Clear();
  ASSERT_TRUE(store.Flush()) << "a retry without a change saves what is in memory";
  EXPECT_FALSE(store.Unsaved());
  EXPECT_EQ(Log::Count("works again", LogLevel::Info), 1u);
  // Memory, not the old file, decides what is saved: "name" stays deleted, "volume" is 20 and
  // "level" is 4.
  const std::map<std::string, std::string> held{{"level", "i:4"}, {"volume", "i:20"}};
  EXPECT_EQ(Snapshot(PreferenceStore(dir)), held);

  // It fails again: that is said again, once; the next change saves it all.
  breakDisk();
  Log::Clear();
  EXPECT_FALSE(store.SetInt("volume", 30));
  EXPECT_FALSE(store.SetInt("volume", 40));
  // The successful flush must have rearmed the message. A store that logged its failure once per
  // lifetime would give 0 here, and one that logged each failure would give 2.
  EXPECT_EQ(Log::Count("cannot save", LogLevel::Error), 1u);
  repairDisk();
  // Setting one new key writes the whole set of values, so the volume of 40 that failed to save
  // reaches the disk with it.
  ASSERT_TRUE(store.SetInt("later", 1));
  EXPECT_EQ(Snapshot(PreferenceStore(dir)),
            (std::map<std::string, std::string>{{"later", "i:1"}, {"level", "i:4"}, {"volume", "i:40"}}));
}

TEST_F(PreferenceStoreTest, ReadOnlyDirectory) {
  ExpectFailedWriteKeepsGoing(
      data_,
      [&] {
        // The directory exists by now, since the helper saves twice before it calls this. Removing
        // write permission stops the store from creating the temporary file that a save begins
        // with.
        ASSERT_EQ(::chmod(data_.c_str(), 0500), 0);
        if (CanWriteInto(data_)) GTEST_SKIP() << "this user can write into a read-only directory";
      },
      [&] { ::chmod(data_.c_str(), 0700); });
}

TEST_F(PreferenceStoreTest, DataDirectoryReplacedByAFile) {
  const fs::path away = scratch_.path() / "away";
  ExpectFailedWriteKeepsGoing(
      data_,
      [&] {
        // With a plain file at the directory's path, nothing below that path can be opened or
        // created. The real directory waits under another name, so the repair brings the old
        // prefs.json back unchanged.
        fs::rename(data_, away);
        WriteBytes(data_, "in the way");
      },
      [&] {
        fs::remove(data_);
        fs::rename(away, data_);
      });
}

TEST_F(PreferenceStoreTest, TheStoresEndSavesWhatAFailedSaveLeftInMemory) {
  const fs::path away = scratch_.path() / "away";
  {
    PreferenceStore store(data_);
    ASSERT_TRUE(store.SetInt("volume", 80));
    fs::rename(data_, away);
    WriteBytes(data_, "in the way");
    EXPECT_FALSE(store.SetInt("volume", 20));
    // The directory is mended without another call to the store. Only the end of the scope remains
    // to write the 20, and without a save there the file would still say 80.
    fs::remove(data_);
    fs::rename(away, data_);
  }
  EXPECT_EQ(PreferenceStore(data_).GetInt("volume"), 20);
}

TEST_F(PreferenceStoreTest, DirectoryInTheWayOfTheRename) {
  const fs::path file = data_ / "prefs.json";
  const fs::path away = scratch_.path() / "away.json";
  ExpectFailedWriteKeepsGoing(
      data_,
      [&] {
        fs::rename(file, away);
        // A file cannot be renamed over a directory, so the save gets as far as its last step and
        // fails there. A complete temporary file exists by then, and the helper's check of the
        // directory listing shows that it was cleaned up.
        fs::create_directory(file);
        WriteBytes(file / "inner", "x");
      },
      [&] {
        fs::remove_all(file);
        fs::rename(away, file);
      });
}

TEST_F(PreferenceStoreTest, FullDiskFailsTheWriteAndKeepsTheOldFile) {
  // The file size limit makes every write past a few bytes fail as on a full
  // disk. It runs in a child so nothing else in the test run is limited.
  PreferenceStore store(data_);
  ASSERT_TRUE(store.SetInt("volume", 80));
  const std::string bytesBefore = ReadBytes(store.File());
  // Empties the output buffers before the fork, so the child does not inherit pending text that it
  // could print a second time.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Going past the file size limit raises SIGXFSZ, which ends the process by default. Ignoring
    // it turns the event into a failed write that the store can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    // 16 bytes is less than even an empty document with its "format" and "values" fields, so no
    // complete save fits.
    const rlimit limit{16, 16};
    // 100 lies outside the fault bits, whose sum is at most 7, so a failed setup cannot be
    // mistaken for a test result.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(100);
    Log::Clear();
    // The child reports through its exit status because assertions recorded in its copy of memory
    // would not reach the parent. A status of 6 means 2 + 4: the value was lost and no error was
    // logged. Leaving by _exit skips destructors, so the inherited store does not try another
    // save.
    int faults = 0;
    if (store.SetInt("volume", 20)) faults |= 1;
    if (store.GetInt("volume") != 20) faults |= 2;
    if (!Log::Contains("cannot save", LogLevel::Error)) faults |= 4;
    ::_exit(faults);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "fault bits: 1 write reported success, 2 value lost, 4 no error logged";
  EXPECT_EQ(ReadBytes(store.File()), bytesBefore);
  // Matching by prefix finds a leftover temporary file whichever process number its name ends in.
  EXPECT_EQ(CountWithPrefix(data_, "prefs.json.tmp-"), 0u);
}

TEST_F(PreferenceStoreTest, StaleTemporaryFilesAreIgnoredAndRemoved) {
  {
    PreferenceStore store(data_);
    ASSERT_TRUE(store.SetInt("a", 1));
  }
  // Left by crashed writers: a dead pid, a mangled name, and this very process
  // (an earlier life of the same pid). None of them holds the truth.
  WriteBytes(data_ / "prefs.json.tmp-999999999", R"({"format": 1, "values": {"a": 2}})");
  WriteBytes(data_ / "prefs.json.tmp-oops", "{\"format\": 1, \"val");
  WriteBytes(data_ / ("prefs.json.tmp-" + std::to_string(::getpid())), "garbage");
  // One from a writer that is alive right now (another instance of the game,
  // played here by a child that waits on a pipe) is left alone.
  int hold[2];
  // The child blocks reading this pipe until the parent closes the write end, which keeps it alive
  // for as long as the store is being opened. The child closes its own copy of that end, or it
  // would never see the end of input.
  ASSERT_EQ(::pipe(hold), 0);
  std::fflush(nullptr);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    ::close(hold[1]);
    char c;
    // A negative result, such as a read interrupted by a signal, is tried again. The end of input
    // returns 0 and lets the child leave.
    while (::read(hold[0], &c, 1) < 0) {
    }
    ::_exit(0);
  }
  ::close(hold[0]);
  const std::string live = "prefs.json.tmp-" + std::to_string(writer);
  // Written after the fork because the name contains the child's process number.
  WriteBytes(data_ / live, "being written");

  // Opening the store is what triggers the cleanup, since no save follows. It has to happen before
  // the pipe is closed, while the process named in the live file still runs.
  PreferenceStore store(data_);
  ::close(hold[1]);
  ::waitpid(writer, nullptr, 0);
  // A result of 2 would mean the leftover of a dead writer had been taken for the real file.
  EXPECT_EQ(Snapshot(store), (std::map<std::string, std::string>{{"a", "i:1"}}));
  EXPECT_EQ(Names(data_), (std::vector<std::string>{"prefs.json", live}));
  EXPECT_EQ(Logged(LogLevel::Warning) + Logged(LogLevel::Error), 0u);
}

// ---- files that are not the store's own ----------------------------------

// A pipe, a device or a link in place of prefs.json, or a file past the size
// limit, is never read: it is moved aside as it is and the store starts
// empty, without waiting, and without touching anything outside the directory.
TEST_F(PreferenceStoreTest, WhatIsNoRegularFileOrTooLargeIsMovedAsideUnread) {
  // A valid document of 33 bytes, so a store that did read through the link or past the size limit
  // would load "a" and fail the check for no keys.
  const std::string small = R"({"format": 1, "values": {"a": 1}})";
  struct Case {
    const char* label;
    std::function<void(const fs::path& file, const fs::path& outside)> make;
    const char* why;
  };
  // Reading a pipe without a writer could wait forever and /dev/zero has no end, so the kind of
  // file must be settled before its contents are read. The large file is the 33-byte document and
  // 1048544 spaces, 1048577 bytes in all. Trailing spaces are valid JSON, which leaves size as the
  // one reason to reject it.
  const std::vector<Case> cases = {
      {"a pipe", [](const fs::path& f, const fs::path&) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
       "is not a regular file"},
      {"a link to a file outside",
       [&](const fs::path& f, const fs::path& out) {
         WriteBytes(out, small);
         fs::create_symlink(out, f);
       },
       "is a symbolic link"},
      {"a link to /dev/zero", [](const fs::path& f, const fs::path&) { fs::create_symlink("/dev/zero", f); },
       "is a symbolic link"},
      {"a dangling link", [](const fs::path& f, const fs::path& out) { fs::create_symlink(out / "gone", f); },
       "is a symbolic link"},
      {"one byte past 1 MiB",
       [&](const fs::path& f, const fs::path&) { WriteBytes(f, small + std::string(1048577 - small.size(), ' ')); },
       "is larger than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDir scratch;
    ASSERT_TRUE(scratch.ok());
    const fs::path dir = scratch.path() / "data", outside = scratch.path() / "outside.json";
    ASSERT_TRUE(fs::create_directories(dir));
    c.make(dir / "prefs.json", outside);
    // The assertion inside make leaves just that function, so the loop has to check for it before
    // going on.
    if (HasFatalFailure()) return;
    // symlink_status looks at the link itself. A call that followed links would report the
    // target's type and could not show that the link was moved as a link.
    const auto kindBefore = fs::symlink_status(dir / "prefs.json").type();
    const std::string outsideBefore = ReadBytes(outside);
    Log::Clear();

    PreferenceStore store(dir);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_TRUE(Log::Contains(c.why, LogLevel::Warning));
    auto names = Names(dir);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(IsDamagedName(names[0], false)) << names[0];
    EXPECT_EQ(fs::symlink_status(dir / names[0]).type(), kindBefore) << "moved aside as it was";
    ASSERT_TRUE(store.SetInt("b", 2));
    EXPECT_EQ(fs::symlink_status(store.File()).type(), fs::file_type::regular);
    EXPECT_EQ(ReadBytes(outside), outsideBefore) << "nothing outside the data directory is written";
    EXPECT_EQ(Snapshot(PreferenceStore(dir)), (std::map<std::string, std::string>{{"b", "i:2"}}));
  }
  // Exactly at the limit the file is read.
  WriteBytes((fs::create_directories(data_), data_ / "prefs.json"), small + std::string(1048576 - small.size(), ' '));
  // The padding for this file is one space shorter than in the case above, and the document now
  // loads, which fixes the limit as inclusive.
  EXPECT_EQ(PreferenceStore(data_).GetInt("a"), 1);
}

// Names in the data directory that lead elsewhere are replaced, never written
// through: prefs.json and the store's temporary file as links (symbolic or
// hard) to a file outside.
TEST_F(PreferenceStoreTest, NothingOutsideTheDataDirectoryIsEverWritten) {
  // The store names its temporary file after its process number, so the test can work out the name
  // in advance and occupy it.
  const std::string temp = "prefs.json.tmp-" + std::to_string(::getpid());
  struct Case {
    const char* label;
    std::string name;
    bool hard;
  };
  const std::vector<Case> cases = {
      {"temporary name as a symbolic link", temp, false},
      {"temporary name as a hard link", temp, true},
      {"prefs.json as a hard link", "prefs.json", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDir scratch;
    ASSERT_TRUE(scratch.ok());
    const fs::path dir = scratch.path() / "data", outside = scratch.path() / "outside.json";
    const std::string keep = R"({"format": 1, "values": {"outside": 1}})";
    WriteBytes(outside, keep);
    PreferenceStore store(dir);
    ASSERT_TRUE(store.SetInt("a", 1));
    // The name is planted after the store has opened, because opening removes leftover temporary
    // files of this process and the link would be gone before the save. Removing the name first
    // makes room for the link, and does nothing if it is not there.
    fs::remove(dir / c.name);
    if (c.hard)
      fs::create_hard_link(outside, dir / c.name);
    else
      fs::create_symlink(outside, dir / c.name);

    // The first save meets the planted link and the second runs after it was dealt with. Both must
    // leave the outside file with its own contents.
    ASSERT_TRUE(store.SetInt("a", 2));
    ASSERT_TRUE(store.SetInt("a", 3));
    EXPECT_EQ(ReadBytes(outside), keep);
    EXPECT_EQ(fs::symlink_status(store.File()).type(), fs::file_type::regular);
    EXPECT_EQ(PreferenceStore(dir).GetInt("a"), 3);
  }
}

// ---- the game's own keys always have room ---------------------------------

TEST_F(PreferenceStoreTest, ReservedKeysHaveRoomInACrowdedStore) {
  // Reserved before the store opens, because loading needs to know which keys to admit ahead of
  // the ordinary ones.
  PreferenceStore::ReserveKeys({"level_1_unlock", "keysound"});
  json values = json::object();
  char name[16];
  for (int i = 0; i < 5000; ++i) {  // sorts before the game's keys
    std::snprintf(name, sizeof name, "a%04d", i);
    values[name] = i;
  }
  values["level_1_unlock"] = 1;
  ASSERT_TRUE(fs::create_directories(data_));
  WriteBytes(data_ / "prefs.json", json{{"format", 1}, {"values", values}}.dump());

  PreferenceStore store(data_);
  EXPECT_EQ(store.GetInt("level_1_unlock"), 1) << "loaded before the crowd";
  // 4096 ordinary keys plus the one reserved key found in the file. Reserved keys do not count
  // against the limit, and 5000 - 4096 gives the 904 that were dropped.
  EXPECT_EQ(store.Keys().size(), 4097u);
  EXPECT_TRUE(store.SetInt("keysound", 1));
  EXPECT_FALSE(store.SetInt("zzz", 1)) << "other keys still meet the limit";
  EXPECT_EQ(CountWithPrefix(data_, "prefs.json.damaged-"), 1u) << "the 904 keys it dropped are kept aside";

  PreferenceStore reopened(data_);
  EXPECT_EQ(reopened.GetInt("level_1_unlock"), 1);
  EXPECT_EQ(reopened.GetInt("keysound"), 1);
  // The 4097 loaded keys and "keysound", which was added although the ordinary places were full.
  EXPECT_EQ(reopened.Keys().size(), 4098u);
}

TEST_F(PreferenceStoreTest, TheFileNeverGrowsPastWhatTheStoreCanReadBack) {
  PreferenceStore::ReserveKeys({"player_name"});
  const std::string big(60 * 1024, 'x');
  PreferenceStore store(data_);
  // The bound of 40 ends the loop even if the store never refuses. Sixteen notes of 61440 bytes
  // are exactly 960 KiB before the keys, quotes and braces are added, so the sixteenth, "note15",
  // does not fit.
  int stored = 0;
  while (stored < 40 && store.SetString("note" + std::to_string(stored), big)) ++stored;
  EXPECT_EQ(stored, 15) << "15 notes of 60 KiB fit in the 960 KiB left to ordinary keys";
  EXPECT_TRUE(Log::Contains("refused to set 'note15'", LogLevel::Error));
  EXPECT_FALSE(store.HasKey("note15"));
  EXPECT_TRUE(store.SetString("note0", "shorter")) << "a change that shrinks the file always fits";
  EXPECT_TRUE(store.SetString("note0", big)) << "and one back to the size it had";
  EXPECT_TRUE(store.SetString("player_name", big)) << "a reserved key may use the last 64 KiB";
  EXPECT_LE(fs::file_size(store.File()), 1048576u);
  // The 15 notes and "player_name" load again, so what was accepted close to the limit can also be
  // read back.
  EXPECT_EQ(PreferenceStore(data_).Keys().size(), 16u);
}

// ---- a disk that fails under the running game ------------------------------

TEST_F(PreferenceStoreTest, ReadOnlyDisk) {
  OnTinyDisk(data_, 64 * 1024, [&] {
    // The disk is remounted read-only while the store is open and made writable again for the
    // repair. A remount that fails is a fatal assertion, which the helper checks for after the
    // first break.
    ExpectFailedWriteKeepsGoing(
        data_, [&] { ASSERT_TRUE(RemountTiny(data_, true)); }, [&] { ASSERT_TRUE(RemountTiny(data_, false)); });
  });
}

TEST_F(PreferenceStoreTest, FullDisk) {
  OnTinyDisk(data_, 64 * 1024, [&] {
    // The filler has to be on the small disk itself to use up its space. The repair deletes it,
    // which the helper also needs because it expects prefs.json to be the sole entry.
    const fs::path filler = data_ / "filler";
    ExpectFailedWriteKeepsGoing(
        data_, [&] { ASSERT_TRUE(FillDisk(filler)); }, [&] { fs::remove(filler); });
  });
}

TEST_F(PreferenceStoreTest, DataDirectoryRemovedWhileRunning) {
  PreferenceStore store(data_);
  ASSERT_TRUE(store.SetInt("volume", 80));
  // This removes the saved file along with its directory. The next save must therefore write
  // "volume" from memory as well as the new "level", or the reopened store would lack it.
  fs::remove_all(data_);
  Log::Clear();
  ASSERT_TRUE(store.SetInt("level", 2)) << "the directory is made again";
  EXPECT_EQ(Logged(LogLevel::Error), 0u);
  EXPECT_EQ(Snapshot(PreferenceStore(data_)), (std::map<std::string, std::string>{{"level", "i:2"}, {"volume", "i:80"}}));
}

}  // namespace
}  // namespace mv
