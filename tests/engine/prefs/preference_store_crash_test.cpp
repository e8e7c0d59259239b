// Kills a writing process at many different moments and checks that the file
// it leaves behind always holds a state the writer actually passed through;
// for a writer whose changes are saved a frame at a time, a frame's end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "prefs_test_support.h"

namespace mv {
namespace {

using prefs_test::CountWithPrefix;
using prefs_test::ReadBytes;
using prefs_test::ScratchDir;
using prefs_test::Snapshot;
namespace fs = std::filesystem;

// The writer goes through steps 1, 2, 3, ...; each step is five writes, one per
// slot, always in this order:
//   a = step, s = a string whose length swings between 32 bytes and 24 KB,
//   odd = step on even steps and deleted on odd ones, b alternates between
//   the ends of the int range, counter = step.
// Write number w (from 1) is slot (w-1) % 5 of step (w-1) / 5 + 1, so the
// state after any number of writes can be computed directly.
constexpr long kSlots = 5;

std::string Text(long step) {
  const std::size_t length = 32 + static_cast<std::size_t>(step * 397 % 24000);
  const std::string unit = std::to_string(step) + " \"é\"\n";
  std::string s;
  while (s.size() < length) s += unit;  // whole units only: never cut a character
  return s;
}
int B(long step) { return step % 2 ? INT_MIN + static_cast<int>(step) : INT_MAX - static_cast<int>(step); }

bool ApplyWrite(PreferenceStore& store, long w) {
  const long step = (w - 1) / kSlots + 1;
  switch ((w - 1) % kSlots) {
    case 0: return store.SetInt("a", static_cast<int>(step));
    case 1: return store.SetString("s", Text(step));
    case 2:
      if (step % 2 == 0) return store.SetInt("odd", static_cast<int>(step));
      return store.DeleteKey("odd") || step == 1;  // nothing to delete on the first step
    case 3: return store.SetInt("b", B(step));
    default: return store.SetInt("counter", static_cast<int>(step));
  }
}

std::map<std::string, std::string> ExpectedAfter(long writes) {
  const long done = writes / kSlots;
  const long partial = writes % kSlots;
  auto stepOf = [&](long slot) { return slot < partial ? done + 1 : done; };
  std::map<std::string, std::string> m;
  if (long k = stepOf(0)) m["a"] = "i:" + std::to_string(k);
  if (long k = stepOf(1)) m["s"] = "s:" + Text(k);
  if (long k = stepOf(2); k > 0 && k % 2 == 0) m["odd"] = "i:" + std::to_string(k);
  if (long k = stepOf(3)) m["b"] = "i:" + std::to_string(B(k));
  if (long k = stepOf(4)) m["counter"] = "i:" + std::to_string(k);
  return m;
}

// How many writes the store's contents reflect, or -1 when they match no state
// the writer ever passed through (a torn or mixed-up file).
long WritesReflected(const PreferenceStore& store) {
  const long counter = store.GetInt("counter", 0);
  const auto seen = Snapshot(store);
  for (long partial = 0; partial < kSlots; ++partial)
    if (seen == ExpectedAfter(counter * kSlots + partial)) return counter * kSlots + partial;
  return -1;
}

// In the child: open the store, tell the parent, then make `count` writes
// (or as many as it gets through before it is killed). With a file size limit,
// the write that would pass it dies of SIGXFSZ halfway through the temporary
// file. A framed writer makes its writes as the game's frames do, one step
// (five writes) a frame, saved once at the frame's end.
[[noreturn]] void RunWriter(const fs::path& dir, long from, long count, rlim_t sizeLimit, int readyFd,
                            bool framed = false) {
  ::prctl(PR_SET_DUMPABLE, 0);  // no core files from the deliberate deaths
  PreferenceStore store(dir);
  if (sizeLimit > 0) {
    const rlimit limit{sizeLimit, sizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
  }
  const char ready = 'r';
  if (::write(readyFd, &ready, 1) != 1) ::_exit(2);
  ::close(readyFd);
  for (long w = from + 1; w <= from + count; ++w) {
    if (framed && (w - from - 1) % kSlots == 0) store.BeginDeferring();
    if (!ApplyWrite(store, w)) ::_exit(3);
    if (framed && (w - from) % kSlots == 0 && !store.EndDeferring()) ::_exit(3);
  }
  ::_exit(0);
}

TEST(PreferenceStoreCrashTest, KilledWriterAlwaysLeavesAConsistentFile) {
  ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  const fs::path dir = scratch.path() / "data";
  // Pauses before the kill, in microseconds: from "barely started" to "a few
  // writes in", so the kill lands in every part of a write over the rounds.
  const int kPauses[] = {0, 3, 8, 17, 30, 55, 90, 140, 220, 350, 500, 800, 1300, 2100};
  // File size limits for the rounds that die mid-write, in bytes.
  const rlim_t kLimits[] = {1, 70, 701, 4096, 9999, 17000, 23500};
  constexpr int kRounds = 112;

  constexpr long kUntilKilled = 100000;

  long writes = 0;  // writes known to be on disk
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + " after " + std::to_string(writes) + " writes");
    const bool limited = round % 4 == 3;
    const bool framed = (round / 2) % 2 == 1;
    const rlim_t limit = limited ? kLimits[(round / 4) % std::size(kLimits)] : 0;
    const std::string fileBefore = ReadBytes(dir / "prefs.json");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(ready[0]);
      RunWriter(dir, writes, kUntilKilled, limit, ready[1], framed);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (!limited) {
      const int pause = kPauses[(round * 5) % std::size(kPauses)];
      if (pause > 0) std::this_thread::sleep_for(std::chrono::microseconds(pause));
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(started) << "the writer died before it began";
    if (limited) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ)
          << "the writer was meant to die at the " << limit << "-byte limit; status " << status;
    } else {
      ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
          << "the writer failed on its own; status " << status;
    }

    const fs::path temp = dir / ("prefs.json.tmp-" + std::to_string(pid));
    struct stat st{};
    const bool tempLeft = ::stat(temp.c_str(), &st) == 0;
    if (limited) {
      ASSERT_TRUE(tempLeft) << "the limit must stop the writer inside a write";
      EXPECT_EQ(static_cast<rlim_t>(st.st_size), limit) << "the temporary file should be cut at the limit";
    }

    Log::Clear();
    PreferenceStore store(dir);
    EXPECT_FALSE(Log::Contains("", LogLevel::Warning)) << Log::Entries().front().text;
    EXPECT_EQ(CountWithPrefix(dir, "prefs.json.damaged-"), 0u);
    EXPECT_EQ(CountWithPrefix(dir, "prefs.json.tmp-"), 0u) << "opening removes what a dead writer left";
    if (writes > 0 || fs::exists(store.File())) {
      const auto doc = nlohmann::json::parse(ReadBytes(store.File()), nullptr, false);
      ASSERT_FALSE(doc.is_discarded()) << "the file does not parse";
      EXPECT_EQ(doc.value("format", 0), 1);
      const std::string fileAfter = ReadBytes(store.File());
      if (limited && fileAfter != fileBefore) {
        EXPECT_LE(fileAfter.size(), limit) << "only writes that fit can have been renamed in";
      }
    }
    const long now = WritesReflected(store);
    ASSERT_GE(now, 0) << "the file holds a state the writer never passed through";
    ASSERT_GE(now, writes) << "a completed write was lost";
    if (framed) {
      EXPECT_EQ((now - writes) % kSlots, 0) << "a framed writer left part of a frame in the file";
    }
    writes = now;
  }

  // Whatever the kills left, a writer left alone carries on from there.
  constexpr long kLast = 12;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int sink[2];
    if (::pipe(sink) != 0) ::_exit(2);
    RunWriter(dir, writes, kLast, 0, sink[1]);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(WritesReflected(PreferenceStore(dir)), writes + kLast);
}

}  // namespace
}  // namespace mv
