// The engine's frame and the preferences: what scripts store while a frame
// runs is one save at the frame's end; outside a frame every change is saved
// at once; going away, quitting and the store's end save what is pending.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "prefs_test_support.h"
#include "support/engine_fixture.h"

namespace mv {
namespace {

using prefs_test::ReadBytes;
using prefs_test::ScratchDir;
using prefs_test::Snapshot;
using prefs_test::WriteBytes;
namespace fs = std::filesystem;
using Held = std::map<std::string, std::string>;

// A script that runs what a test gives it in its Update (once per frame, for
// the frames it is given) and hears the app's pause and quit.
struct Script : Behaviour {
  MV_SCRIPT(Script)
 public:
  std::vector<std::function<void()>> frames;  // one per frame, in order
  std::function<void(bool)> onPause;
  std::function<void()> onQuit;
  std::function<void()> onStart;
  std::size_t next = 0;
  void Start() override {
    if (onStart) onStart();
  }
  void Update() override {
    if (next < frames.size()) frames[next++]();
  }
  void OnApplicationPause(bool paused) override {
    if (onPause) onPause(paused);
  }
  void OnApplicationQuit() override {
    if (onQuit) onQuit();
  }
};

class DeferredSavesTest : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine().RegisterScene("Play", [this](Scene& s) { script_ = s.CreateObject("script")->AddComponent<Script>(); });
    engine().LoadSceneNow("Play");
  }
  PreferenceStore& prefs() { return engine().prefs(); }
  fs::path file() const { return dataDir() / "prefs.json"; }
  // What another reader (the next launch) finds in the file now.
  Held OnDisk() const { return Snapshot(PreferenceStore(dataDir())); }

  Script* script_ = nullptr;
};

TEST_F(DeferredSavesTest, AFramesBurstOfChangesIsOneSaveAtItsEnd) {
  ASSERT_TRUE(prefs().SetInt("old", 1));
  const std::size_t before = prefs().saves();
  const std::string fileBefore = ReadBytes(file());
  std::vector<bool> accepted;
  std::string fileMidFrame;
  bool unsavedMidFrame = false;
  script_->frames = {[&] {
    accepted.push_back(prefs().SetInt("level_1_unlock", 1));
    accepted.push_back(prefs().SetInt("keysound", 0));
    accepted.push_back(prefs().SetString("ownads", "quit"));
    accepted.push_back(prefs().SetInt("keysound", 1));  // a key changed twice in the frame
    accepted.push_back(prefs().DeleteKey("old"));
    fileMidFrame = ReadBytes(file());
    unsavedMidFrame = prefs().Unsaved();
  }};
  engine().Step();
  EXPECT_EQ(accepted, std::vector<bool>(5, true)) << "a change in a frame is accepted";
  EXPECT_EQ(fileMidFrame, fileBefore) << "nothing is written while the frame runs";
  EXPECT_TRUE(unsavedMidFrame);
  EXPECT_EQ(prefs().saves(), before + 1);
  EXPECT_FALSE(prefs().Unsaved());
  EXPECT_EQ(OnDisk(), (Held{{"keysound", "i:1"}, {"level_1_unlock", "i:1"}, {"ownads", "s:quit"}}));

  // Frames that change nothing save nothing.
  for (int i = 0; i < 10; ++i) engine().Step();
  EXPECT_EQ(prefs().saves(), before + 1);
}

TEST_F(DeferredSavesTest, ValuesAKeyAlreadyHoldsSaveNothingInAFrameOrOutside) {
  ASSERT_TRUE(prefs().SetInt("char_unlock_1", 1));
  ASSERT_TRUE(prefs().SetString("ownads", "quit"));
  const std::size_t before = prefs().saves();
  struct stat st {};
  ASSERT_EQ(::stat(file().c_str(), &st), 0);
  const ino_t inode = st.st_ino;
  auto same = [&] {
    EXPECT_TRUE(prefs().SetInt("char_unlock_1", 1));
    EXPECT_TRUE(prefs().SetString("ownads", "quit"));
    EXPECT_FALSE(prefs().DeleteKey("never_set"));
  };
  script_->frames = {same, same};
  engine().Step();
  engine().Step();
  same();
  EXPECT_EQ(prefs().saves(), before);
  EXPECT_FALSE(prefs().Unsaved());
  ASSERT_EQ(::stat(file().c_str(), &st), 0);
  EXPECT_EQ(st.st_ino, inode) << "an unchanged value replaced the file";
}

TEST_F(DeferredSavesTest, OutsideAFrameEveryChangeIsSavedAtOnce) {
  const std::size_t before = prefs().saves();
  ASSERT_TRUE(prefs().SetInt("a", 1));
  EXPECT_EQ(OnDisk(), (Held{{"a", "i:1"}}));
  ASSERT_TRUE(prefs().SetString("b", "two"));
  EXPECT_EQ(OnDisk(), (Held{{"a", "i:1"}, {"b", "s:two"}}));
  ASSERT_TRUE(prefs().DeleteKey("a"));
  EXPECT_EQ(OnDisk(), (Held{{"b", "s:two"}}));
  EXPECT_EQ(prefs().saves(), before + 3);
  EXPECT_FALSE(prefs().Deferring());
}

// The start-up scene is built before the first frame: what its scripts store
// on their way in is one save, done when the load returns.
TEST_F(DeferredSavesTest, TheStartUpScenesFirstWritesAreOneSave) {
  const std::size_t before = prefs().saves();
  engine().RegisterScene("Splash", [](Scene& s) {
    s.CreateObject("splash")->AddComponent<Script>()->onStart = [] {
      PreferenceStore& p = Engine::Get().prefs();
      p.SetInt("keysound", 1);
      p.SetInt("SfxKeySound", 1);
      p.SetInt("isapplaunchedfirsttime", 1);
      p.SetInt("char_unlock_1", 1);
    };
  });
  ASSERT_TRUE(engine().LoadSceneNow("Splash"));
  EXPECT_EQ(prefs().saves(), before + 1);
  EXPECT_EQ(OnDisk(), (Held{{"SfxKeySound", "i:1"}, {"char_unlock_1", "i:1"}, {"isapplaunchedfirsttime", "i:1"},
                            {"keysound", "i:1"}}));
  EXPECT_FALSE(prefs().Deferring()) << "after the load, changes are saved at once again";
  ASSERT_TRUE(prefs().SetInt("later", 1));
  EXPECT_EQ(prefs().saves(), before + 2);
}

// A store the game first opens in the middle of a frame waits for the frame's end too.
TEST(DeferredSavesFirstOpen, AStoreOpenedInAFrameSavesAtItsEnd) {
  ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  Log::SetPrintLevel(LogLevel::Off);
  {
    EngineConfig cfg;
    cfg.dataDir = scratch.path();
    Engine engine(cfg);
    std::size_t savesMidFrame = 99;
    engine.RegisterScene("Play", [&](Scene& s) {
      s.CreateObject("script")->AddComponent<Script>()->frames = {[&] {
        PreferenceStore& p = Engine::Get().prefs();
        p.SetInt("a", 1);
        p.SetInt("b", 2);
        savesMidFrame = p.saves();
      }};
    });
    engine.LoadSceneNow("Play");
    engine.Step();
    EXPECT_EQ(savesMidFrame, 0u);
    EXPECT_EQ(engine.prefs().saves(), 1u);
    EXPECT_EQ(Snapshot(PreferenceStore(scratch.path())), (Held{{"a", "i:1"}, {"b", "i:2"}}));
  }
  Log::SetPrintLevel(LogLevel::Info);
}

// ---- leaving the game -----------------------------------------------------------

// Going away in the middle of a frame saves at once what the frame stored so
// far and what the scripts store on hearing it; so does going away while a
// full-screen ad holds the game (the scripts hear nothing then).
TEST_F(DeferredSavesTest, GoingAwayMidFrameSavesAtOnce) {
  script_->onPause = [&](bool paused) {
    if (paused) prefs().SetInt("heard_pause", 1);
  };
  Held midFrame, heldMidFrame;
  const int holder = 0;
  script_->frames = {
      [&] {
        prefs().SetInt("level_2_unlock", 1);
        engine().ApplicationPause(true);
        midFrame = OnDisk();
        engine().ApplicationPause(false);
      },
      [&] {
        engine().HoldGame(&holder);
        prefs().SetInt("char_unlock_2", 1);
        engine().ApplicationPause(true);
        heldMidFrame = OnDisk();
        engine().ApplicationPause(false);
        engine().ReleaseGame(&holder);
      },
  };
  engine().Step();
  EXPECT_EQ(midFrame, (Held{{"heard_pause", "i:1"}, {"level_2_unlock", "i:1"}}));
  prefs().DeleteKey("heard_pause");
  engine().Step();
  // The hold told the scripts of a pause of its own, before the change.
  EXPECT_EQ(heldMidFrame, (Held{{"char_unlock_2", "i:1"}, {"heard_pause", "i:1"}, {"level_2_unlock", "i:1"}}));

  // Going away with nothing pending writes nothing.
  const std::size_t before = prefs().saves();
  script_->onPause = nullptr;
  engine().ApplicationPause(true);
  engine().ApplicationPause(false);
  EXPECT_EQ(prefs().saves(), before);
}

TEST_F(DeferredSavesTest, QuittingMidFrameSavesAtOnceWithWhatTheScriptsStoreOnQuit) {
  script_->onQuit = [&] { prefs().SetString("ownads", "quit"); };
  Held midFrame;
  script_->frames = {[&] {
    prefs().SetInt("level_3_unlock", 1);
    engine().Quit();
    midFrame = OnDisk();
  }};
  engine().Step();
  EXPECT_EQ(midFrame, (Held{{"level_3_unlock", "i:1"}, {"ownads", "s:quit"}}));
  EXPECT_FALSE(prefs().Unsaved());
}

TEST(DeferredSavesStoreEnd, TheStoresEndSavesWhatAFrameLeftPending) {
  ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  {
    PreferenceStore store(scratch.path());
    store.BeginDeferring();
    ASSERT_TRUE(store.SetInt("a", 1));
    ASSERT_TRUE(store.SetString("b", "x"));
    EXPECT_FALSE(fs::exists(store.File()));
  }  // a frame that never reached its end (the engine torn down in the middle)
  EXPECT_EQ(Snapshot(PreferenceStore(scratch.path())), (Held{{"a", "i:1"}, {"b", "s:x"}}));
}

// ---- a failing disk ---------------------------------------------------------

// The data directory replaced by a file: the frame's changes are accepted, the
// frame's end says once that it cannot save, frames without a change do not
// try again, the next frame with a change does, and once the disk is back the
// next save has everything.
TEST_F(DeferredSavesTest, AFailedSaveAtTheFramesEndIsSaidOnceAndTriedAgainWithTheNextChange) {
  ASSERT_TRUE(prefs().SetInt("volume", 80));
  const fs::path away = dataDir().parent_path() / (dataDir().filename().string() + "-away");
  fs::rename(dataDir(), away);
  WriteBytes(dataDir(), "in the way");
  Log::Clear();

  bool accepted = false;
  script_->frames = {[&] { accepted = prefs().SetInt("volume", 20) && prefs().DeleteKey("volume"); },
                     [] {},
                     [] {},
                     [&] { prefs().SetInt("level", 4); },
                     [&] { prefs().SetInt("level", 5); }};
  engine().Step();
  EXPECT_TRUE(accepted);
  EXPECT_EQ(Log::Count("cannot save", LogLevel::Error), 1u);
  EXPECT_TRUE(prefs().Unsaved());
  const std::size_t linesAfterFirst = Log::Count("cannot save");
  engine().Step();
  engine().Step();
  EXPECT_EQ(Log::Count("cannot save"), linesAfterFirst) << "a frame without a change does not write";
  engine().Step();
  EXPECT_EQ(Log::Count("cannot save", LogLevel::Error), 1u) << "said once, not once per frame";
  EXPECT_EQ(Log::Count("still not saved: cannot save"), 1u) << "the next frame with a change tried again";
  EXPECT_EQ(prefs().GetInt("level"), 4);
  EXPECT_FALSE(prefs().HasKey("volume"));

  fs::remove(dataDir());
  fs::rename(away, dataDir());
  Log::Clear();
  engine().Step();
  EXPECT_FALSE(prefs().Unsaved());
  EXPECT_EQ(Log::Count("works again", LogLevel::Info), 1u);
  EXPECT_EQ(OnDisk(), (Held{{"level", "i:5"}}));
}

// ---- a kill ----------------------------------------------------------------------

// Killed in the middle of a frame (after its changes, before its end): the
// file holds everything up to the last frame's end and nothing of the frame
// that was cut.
TEST(DeferredSavesKill, AKillMidFrameLosesOnlyThatFramesChanges) {
  ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  const fs::path dir = scratch.path();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Log::SetPrintLevel(LogLevel::Off);
    EngineConfig cfg;
    cfg.dataDir = dir;
    Engine engine(cfg);
    engine.RegisterScene("Play", [](Scene& s) {
      s.CreateObject("script")->AddComponent<Script>()->frames = {
          [] {
            PreferenceStore& p = Engine::Get().prefs();
            p.SetInt("level_1_unlock", 1);
            p.SetInt("char_unlock_1", 1);
          },
          [] {
            PreferenceStore& p = Engine::Get().prefs();
            p.SetInt("level_3_unlock", 1);
            p.SetInt("char_unlock_1", 0);
            p.DeleteKey("level_1_unlock");
            ::raise(SIGKILL);
          }};
    });
    engine.LoadSceneNow("Play");
    engine.Step();
    engine.Step();
    ::_exit(3);  // never reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  Log::Clear();
  const PreferenceStore after(dir);
  EXPECT_EQ(Snapshot(after), (Held{{"char_unlock_1", "i:1"}, {"level_1_unlock", "i:1"}}));
  EXPECT_FALSE(Log::Contains("", LogLevel::Warning));
}

}  // namespace
}  // namespace mv
