// The game killed without warning (SIGKILL: a phone's task killer, a flat
// battery) at many moments of an autopilot run of the built program, all on
// one data directory. After every kill the preference file reads back, holds
// only the keys the game writes with values it writes, nothing was put aside
// as damaged, and every unlock stored before is still stored; the next start
// on the same data goes on from there. A last run that is not killed finds
// what the killed ones earned: a patient opened before needs no second video.
//
// The kill moments are drawn from a seeded generator over the time one play
// takes on this machine (measured first); half of them fall in the first
// tenth, where the start-up writes its keys. MEDIVANE_CRASH_KILLS (default
// 100) and MEDIVANE_CRASH_SEED (default 1) make a longer or another run; see
// bench/README.md.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/program_run.h"

namespace {

using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : fallback;
}

// The keys the game stores and the values it stores under them.
const std::map<std::string, std::set<nlohmann::json>>& KnownKeys() {
  static const std::map<std::string, std::set<nlohmann::json>> keys = {
      {"keysound", {0, 1}},       {"SfxKeySound", {0, 1}},    {"isapplaunchedfirsttime", {1}},
      {"setConsent", {0, 1}},     {"ownads", {"quit"}},       {"char_unlock_1", {1}},
      {"char_unlock_2", {1}},     {"char_unlock_3", {1}},     {"char_unlock_4", {1}},
      {"char_unlock_5", {1}},     {"level_1_unlock", {1}},    {"level_3_unlock", {1}},
      {"level_4_unlock", {1}},    {"level_5_unlock", {1}}};
  return keys;
}
// Once stored, these stay: the first launch, the patients and gameplays opened.
bool IsProgress(const std::string& key) { return key != "keysound" && key != "SfxKeySound" && key != "setConsent" && key != "ownads"; }

class CrashConsistency : public mvtest::ProgramRun {
 protected:
  CrashConsistency() : ProgramRun("medivane-crash") {}

  std::vector<std::string> Autoplay(int patient, const std::string& data, int seed) {
    return {"--headless", "--autoplay", "--patient", std::to_string(patient), "--gameplay", "1",
            "--data-dir", data, "--seed", std::to_string(seed), "--quit-after", "200", "--log-level", "info"};
  }

  // The names in a data directory. Opening it failed once in many runs on a
  // loaded machine (the game was already reaped), so a failed open is tried
  // again before it fails the test with the reason.
  static std::vector<std::string> Listing(const std::filesystem::path& data) {
    std::error_code ec;
    for (int attempt = 0; attempt < 5; ++attempt) {
      std::vector<std::string> names;
      std::filesystem::directory_iterator it(data, ec), end;
      for (; !ec && it != end; it.increment(ec)) names.push_back(it->path().filename().string());
      if (!ec) return names;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "cannot list " << data << ": " << ec.message();
    return {};
  }

  // Reads DATA/prefs.json as it is on disk; every problem is a failure. The
  // stored progress keys come back.
  std::set<std::string> CheckPreferences(const std::filesystem::path& data) {
    std::set<std::string> progress;
    if (!std::filesystem::exists(data)) return progress;  // killed before the game made its folder
    for (const std::string& name : Listing(data))
      EXPECT_EQ(name.find("damaged"), std::string::npos) << "a file was put aside: " << name;
    // The reminder schedule is written beside it, as carefully.
    if (const auto reminders = data / "notifications.json"; std::filesystem::exists(reminders)) {
      const std::string text = mvtest::ReadAll(reminders);
      EXPECT_FALSE(nlohmann::json::parse(text, nullptr, false).is_discarded()) << "notifications.json is torn:\n" << text;
    }
    const auto file = data / "prefs.json";
    if (!std::filesystem::exists(file)) return progress;  // killed before the first write
    const std::string text = mvtest::ReadAll(file);
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      ADD_FAILURE() << "prefs.json does not parse:\n" << text;
      return progress;
    }
    EXPECT_EQ(doc.value("format", 0), 1) << text;
    EXPECT_EQ(doc.size(), 2u) << "sections beside format and values:\n" << text;
    if (!doc.contains("values") || !doc["values"].is_object()) {
      ADD_FAILURE() << "prefs.json has no values:\n" << text;
      return progress;
    }
    for (const auto& [key, value] : doc["values"].items()) {
      const auto known = KnownKeys().find(key);
      if (known == KnownKeys().end()) {
        ADD_FAILURE() << "a key the game never writes: " << key << "\n" << text;
        continue;
      }
      EXPECT_TRUE(known->second.count(value)) << key << " holds " << value.dump() << ", never written\n" << text;
      if (IsProgress(key) && value == 1) progress.insert(key);
    }
    return progress;
  }

  // Kills the program `after` its start; true when it was still running then.
  bool KillAfter(pid_t pid, Clock::duration after) {
    const auto until = Clock::now() + after;
    int status = 0;
    while (Clock::now() < until) {
      if (waitpid(pid, &status, WNOHANG) == pid) return false;  // it ended by itself
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
  }
};

TEST_F(CrashConsistency, KilledAtRandomMomentsTheSavedProgressStaysWholeAndCarriesOn) {
  const int kills = EnvInt("MEDIVANE_CRASH_KILLS", 100);
  const int seed = EnvInt("MEDIVANE_CRASH_SEED", 1);
  std::cout << "[ crash ] " << kills << " kills, seed " << seed << "\n";

  // How long a whole run takes here (a play of patient 2, from the start-up
  // screen to the gift, and on until --quit-after).
  const auto t0 = Clock::now();
  const mvtest::Outcome measured = Run(Autoplay(2, Data("measure"), 1));
  const auto play = Clock::now() - t0;
  ASSERT_EQ(measured.code, 0) << measured.err;
  ASSERT_NE(measured.err.find("tapped Reward/Gift"), std::string::npos) << "the measured run did not finish a play";
  ASSERT_EQ(CheckPreferences(Data("measure")).count("level_1_unlock"), 1u);

  std::mt19937 rng(static_cast<unsigned>(seed));
  const std::filesystem::path data = Data();
  std::set<std::string> stored;
  int killed = 0;
  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round + 1));
    const double share = round % 2 ? std::uniform_real_distribution<double>(0, 1)(rng)
                                   : std::uniform_real_distribution<double>(0, 0.1)(rng);
    const auto after = std::chrono::duration_cast<Clock::duration>(play * share);
    const int patient = 1 + round % 5;
    killed += KillAfter(Start(Autoplay(patient, data.string(), round + 1)), after);
    const std::set<std::string> now = CheckPreferences(data);
    for (const std::string& key : stored) EXPECT_TRUE(now.count(key)) << key << " was stored and is gone";
    stored.insert(now.begin(), now.end());
    if (::testing::Test::HasFailure()) break;  // the data directory says the rest
  }
  EXPECT_GT(killed, kills / 2) << "most runs ended before their kill: nothing was tested";
  std::cout << "[ crash ] killed " << killed << " runs; stored: ";
  for (const std::string& key : stored) std::cout << key << " ";
  std::cout << "\n";

  // The player starts the game once more and plays a patient the killed runs
  // opened (else one they did not).
  int patient = 2;
  for (int p = 5; p >= 2; --p)
    if (stored.count("char_unlock_" + std::to_string(p))) patient = p;
  const bool opened = stored.count("char_unlock_" + std::to_string(patient)) > 0;
  const mvtest::Outcome last = Run(Autoplay(patient, data.string(), 99));
  EXPECT_EQ(last.code, 0) << last.err;
  const bool finished = last.err.find("tapped Reward/Gift") != std::string::npos ||
                        last.err.find("tapped WellDone/Done") != std::string::npos;
  EXPECT_TRUE(finished) << "the last run did not finish a play\n" << last.err;
  const std::string unlockTap = "tapped Patients/Unlock" + std::to_string(patient);
  if (opened)
    EXPECT_EQ(last.err.find(unlockTap), std::string::npos) << "patient " << patient << " was open and was opened again";
  else
    EXPECT_NE(last.err.find(unlockTap), std::string::npos);
  const std::set<std::string> after = CheckPreferences(data);
  for (const std::string& key : stored) EXPECT_TRUE(after.count(key)) << key << " was lost by the last run";
  EXPECT_TRUE(after.count("level_1_unlock"));
  EXPECT_TRUE(after.count("char_unlock_" + std::to_string(patient)));

  // Whatever a kill left half made of the preferences or the reminders (a temporary file) is
  // gone after a whole run.
  for (const std::string& name : Listing(data)) {
    EXPECT_TRUE(name.rfind("prefs.json", 0) != 0 || name == "prefs.json") << "left in the data directory: " << name;
    EXPECT_EQ(name.rfind("notifications.json.tmp", 0), std::string::npos) << "left in the data directory: " << name;
  }

  // The log the player would send: there, and within its bound.
  const auto log = data / "medivane.log";
  ASSERT_TRUE(std::filesystem::exists(log));
  EXPECT_LE(std::filesystem::file_size(log), 1024u * 1024u);
  EXPECT_NE(mvtest::ReadAll(log).find("Autopilot: patient " + std::to_string(patient)), std::string::npos)
      << "the last run's lines are not in the log file";
}

}  // namespace
