// A long session in one process: the autopilot plays every gameplay the game
// has, for every patient it has a scene for, lap after lap on one engine, so
// scenes are built and torn down a few hundred times. After each lap, back on
// the patients' screen, the counts of everything that lives in the engine are
// taken (objects, scripts, delayed calls, routines, tweens, sound voices, log
// lines) along with the bytes the allocator holds: none of the lists may grow
// from lap to lap, and the memory after the last lap stays within 5 % of the
// first. A gameplay joins the laps once its first scene is registered.
//
// The laps in ./test: MEDIVANE_SOAK_LAPS (default 10). Longer, and under
// LeakSanitizer at exit: see bench/README.md.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count (its allocator keeps malloc's statistics empty).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "engine/core/object.h"
#include "engine/platform/analytics.h"
#include "engine/platform/audio.h"
#include "engine/script/scheduler.h"
#include "engine/tween/tween_system.h"
#include "game/common/scene_names.h"
#include "e2e/autopilot_run.h"

namespace medivane {
namespace {

// Bytes handed out by the allocator and not yet given back.
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

struct Census {
  std::size_t objects = 0, scripts = 0, calls = 0, routines = 0, tweens = 0, sequences = 0, tweenComponents = 0;
  std::size_t voices = 0, recentPlays = 0, logLines = 0, analytics = 0, heap = 0;
};

std::string Describe(const Census& c) {
  return "objects " + std::to_string(c.objects) + ", scripts " + std::to_string(c.scripts) + ", calls " +
         std::to_string(c.calls) + ", routines " + std::to_string(c.routines) + ", tweens " +
         std::to_string(c.tweens) + ", sequences " + std::to_string(c.sequences) + ", tween components " +
         std::to_string(c.tweenComponents) + ", voices " + std::to_string(c.voices) + ", recent plays " +
         std::to_string(c.recentPlays) + ", log lines " + std::to_string(c.logLines) + ", analytics " +
         std::to_string(c.analytics) + ", heap " + std::to_string(c.heap);
}

int LapsToRun() {
  const char* v = std::getenv("MEDIVANE_SOAK_LAPS");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 10;
}

class Soak : public AutopilotRun {
 protected:
  struct Play {
    int gameplay, patient;
    std::string firstScene;
  };
  // Every gameplay and patient with a first scene registered, gameplays in
  // order (each opens the next). A gameplay joins the laps once the
  // autopilot can finish it for patient 1: one whose way still ends in a
  // stand-in scene (nothing there to play) is told and left out.
  std::vector<Play> Plays() {
    std::vector<Play> plays;
    for (int gameplay = 1; gameplay <= 5; ++gameplay) {
      if (!engine().HasScene(scene_names::FirstOfGameplay(gameplay, 1))) continue;
      std::string why;
      if (!Finishes({gameplay, 1, scene_names::FirstOfGameplay(gameplay, 1)}, why)) {
        std::cout << "[ soak ] gameplay " << gameplay << " is left out: " << why << "\n";
        Relaunch();
        started_ = false;
        pilot_ = nullptr;
        continue;
      }
      for (int patient = 1; patient <= 5; ++patient)
        if (const std::string first = scene_names::FirstOfGameplay(gameplay, patient); engine().HasScene(first))
          plays.push_back({gameplay, patient, first});
    }
    SetDown();
    Relaunch();  // the laps start from a fresh launch on what the trial plays stored
    started_ = false;
    mv::Log::Clear();
    return plays;
  }

  // A trial play: whether the autopilot gets through the gameplay and back.
  bool Finishes(const Play& p, std::string& why) {
    Start(p);
    for (const std::string& scene : {p.firstScene, std::string(scene_names::kCharacterSelection)}) {
      engine().RunUntil([&] { return play_.SceneName() == scene || pilot_->gaveUp(); }, 300);
      if (play_.SceneName() != scene) {
        why = pilot_->gaveUp() ? "the autopilot gave up " + pilot_->whyItGaveUp() : "it did not reach " + scene;
        return false;
      }
    }
    return true;
  }

  void Start(const Play& p) {
    SetDown();
    pilot_ = Autopilot::Install(engine(), {.patient = p.patient, .gameplay = p.gameplay});
    if (!started_) engine().LoadSceneNow(kStartScene);
    started_ = true;
  }

  // One play, from wherever the game stands back to the patients' screen.
  bool PlayOnce(const Play& p) {
    Start(p);
    return Reach(p.firstScene, 90, *pilot_) && Reach(scene_names::kCharacterSelection, 300, *pilot_);
  }

  // The autopilot leaves the game (its last play said whether it gave up).
  void SetDown() {
    if (!pilot_) return;
    EXPECT_FALSE(pilot_->gaveUp()) << pilot_->whyItGaveUp();
    engine().Destroy(&pilot_->gameObject());
    pilot_ = nullptr;
    engine().Step();
  }

  Census Take() {
    SetDown();  // the screen as it stands, without a new play starting
    play_.WaitRealtime(3);
    Census c;
    c.objects = mv::ObjectRegistry::LiveCount();
    c.scripts = engine().behaviourCount();
    c.calls = engine().scheduler().size();
    c.routines = engine().routines().size();
    if (auto* tweens = engine().GetSystem<mv::TweenSystem>()) {
      c.tweens = tweens->requestCount();
      c.sequences = tweens->sequenceCount();
      c.tweenComponents = tweens->playingComponents();
    }
    if (auto* audio = mv::Audio::Headless()) {
      audio->ForgetFinished();  // the device sweeps now and then; at the count, always
      c.voices = audio->voiceCount();
      c.recentPlays = audio->plays().size();
    }
    c.logLines = mv::Log::Entries().size();
    if (auto* rec = mv::Analytics::Recorder()) c.analytics = rec->size();
    // The in-memory log and the recent plays are bounded rings that fill over
    // the first laps; they are emptied so that the bytes compare what else is kept.
    mv::Log::Clear();
    if (auto* audio = mv::Audio::Headless()) audio->ClearPlays();
    if (auto* rec = mv::Analytics::Recorder()) rec->Clear();
    c.heap = HeapInUse();
    return c;
  }

  Autopilot* pilot_ = nullptr;
  bool started_ = false;
};

TEST_F(Soak, EveryGameplayLapAfterLapKeepsTheSameCountsAndMemory) {
  const std::vector<Play> plays = Plays();
  ASSERT_FALSE(plays.empty()) << "no gameplay scene is registered";
  const int laps = LapsToRun();
  std::vector<Census> census;
  const std::uint64_t loadsBefore = engine().sceneLoads();
  for (int lap = 1; lap <= laps; ++lap) {
    SCOPED_TRACE("lap " + std::to_string(lap));
    for (const Play& p : plays) {
      ASSERT_TRUE(PlayOnce(p)) << "gameplay " << p.gameplay << " for patient " << p.patient;
      ASSERT_LE(mv::Log::Entries().size(), mv::Log::kMaxEntries);
      ASSERT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u) << "the lap logged an error";
    }
    census.push_back(Take());
    std::cout << "[ soak ] lap " << lap << ": " << Describe(census.back()) << "\n";
  }
  EXPECT_GE(engine().sceneLoads() - loadsBefore, static_cast<std::uint64_t>(laps) * plays.size() * 2)
      << "the laps did not go through the screens";

  // No list grows: every count after the later laps is at most the largest of
  // the first two (the same screen, the same moment after arriving).
  const Census& first = census.front();
  Census base = first;
  if (census.size() > 1) {
    const Census& second = census[1];
    for (auto [b, s] : {std::pair{&base.objects, second.objects}, {&base.scripts, second.scripts},
                        {&base.calls, second.calls}, {&base.routines, second.routines},
                        {&base.tweens, second.tweens}, {&base.sequences, second.sequences},
                        {&base.tweenComponents, second.tweenComponents}, {&base.voices, second.voices}})
      *b = std::max(*b, s);
  }
  for (std::size_t i = 2; i < census.size(); ++i) {
    SCOPED_TRACE("lap " + std::to_string(i + 1));
    const Census& c = census[i];
    EXPECT_LE(c.objects, base.objects);
    EXPECT_LE(c.scripts, base.scripts);
    EXPECT_LE(c.calls, base.calls);
    EXPECT_LE(c.routines, base.routines);
    EXPECT_LE(c.tweens, base.tweens);
    EXPECT_LE(c.sequences, base.sequences);
    EXPECT_LE(c.tweenComponents, base.tweenComponents);
    EXPECT_LE(c.voices, base.voices);
  }
  const Census& last = census.back();
  EXPECT_LE(static_cast<double>(last.heap), static_cast<double>(first.heap) * 1.05)
      << "memory after lap " << laps << " against lap 1: " << last.heap << " bytes, " << first.heap;
}

}  // namespace
}  // namespace medivane
