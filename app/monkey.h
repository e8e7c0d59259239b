#pragma once
// The monkey (--monkey EVENTS --seed N): a seeded storm of everything a
// careless player and a busy phone can do to the game, over every scene.
//
//   medivane --headless --monkey 500000 --seed 7 --data-dir /tmp/monkey --log-level warning
//
// Events, one frame's worth at a time, decided at the end of each frame and
// fed before the next:
//   down, move, up   the one pointer: taps (sometimes down and up in the same
//                    frame), presses held for a while, drags of up to 45
//                    frames (now and then several samples in one frame), at
//                    random canvas points, a little beyond the canvas (the
//                    window's letterbox bars), or on something that takes the
//                    pointer (a button, a tool, often one tagged as usable
//                    now) and onto something with a collider (a tool's target);
//   pause            2 frames to 4 s of the 60-per-second game clock with no input;
//   focus lost       the application pause the platform reports, a held
//                    pointer released first as the desktop does; focus
//                    regained 1 frame to 3 s later;
//   scene load       a random registered scene, sometimes in the middle of a drag.
// Only the seed decides, so the same seed gives the same storm: the same
// events on the same frames and, headless, the same log. In the window the
// frames follow the real clock and a real click still reaches the game (it
// joins the storm), so a windowed run shows the storm but does not repeat it. When the game quits
// itself (its quit buttons) it is started again on the same data, as a player
// would, and the storm goes on; each start is a launch.
//
// Every error line the game logs is an unexpected one, except the few listed
// in monkey.cpp, each with the reason the game logs it. At the end a summary
// goes to stdout; the exit code is 0 when every event was sent and nothing
// unexpected was logged, 1 otherwise.
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/cli.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace medivane::app {

class Monkey {
 public:
  enum class Kind { Down, Move, Up, Pause, FocusLost, FocusRegained, LoadScene };
  struct Action {
    Kind kind = Kind::Pause;
    mv::Vec2 at{};        // pointer actions
    int frames = 0;       // a pause: frames without input
    std::string scene;    // a scene load

    static Action Pointer(Kind k, mv::Vec2 p) {
      Action a;
      a.kind = k;
      a.at = p;
      return a;
    }
    static Action Wait(int frames) {
      Action a;
      a.frames = frames;
      return a;
    }
    static Action Focus(Kind k) {
      Action a;
      a.kind = k;
      return a;
    }
    static Action Load(std::string scene) {
      Action a;
      a.kind = Kind::LoadScene;
      a.scene = std::move(scene);
      return a;
    }
  };

  Monkey(std::uint64_t events, std::uint64_t seed);

  // Hooks the storm into one launch of the game (its frames end in EndOfFrame).
  void Attach(mv::Engine& engine);
  // The end of a frame: counts what the frame showed and logged, then sends
  // what is due before the next frame.
  void EndOfFrame(mv::Engine& engine);
  // Reads the error lines logged since the last look.
  void ScanLog();

  bool finished() const { return finished_; }
  // The game asked to quit in the launch that just ended (not the monkey).
  bool gameQuit() const { return gameQuit_; }
  void StartLaunch() {
    gameQuit_ = false;
    ++launches_;
    plan_.clear();
  }

  std::uint64_t sent() const { return sent_; }
  std::uint64_t unexpectedErrors() const { return unexpected_; }
  std::uint64_t expectedErrors() const;
  const std::set<std::string>& visited() const { return visited_; }
  void PrintSummary(std::ostream& out, const std::vector<std::string>& scenes) const;

  // Whether an error line is one the game is known to log during play, and
  // why (null when it is unexpected).
  static const char* ExpectedBecause(const std::string& text);
  static std::string Describe(const Action& a);

  // The frames after the last event in which the game is left to settle
  // before the monkey quits it.
  static constexpr int kSettleFrames = 120;

 private:
  using Frame = std::vector<Action>;
  double Unit();
  int Int(int lo, int hi);
  int LogFrames(int lo, int hi);
  mv::Vec2 AnyPoint();
  std::string AnyScene();
  mv::Vec2 PressPoint(mv::Engine& engine);
  mv::Vec2 DropPoint(mv::Engine& engine);
  void PlanNext(mv::Engine& engine);
  void PlanTap(mv::Engine& engine);
  void PlanDrag(mv::Engine& engine);
  // The app goes away at frame `f` from now and comes back a while later.
  void PlanFocusAt(std::size_t f);
  void Apply(mv::Engine& engine, const Action& a);
  Frame& At(std::size_t frameFromNow);

  std::uint64_t target_, seed_;
  std::mt19937_64 rng_;
  std::deque<Frame> plan_;
  std::vector<std::string> scenes_;
  bool finished_ = false, quitting_ = false, gameQuit_ = false;
  int settled_ = 0;
  std::uint64_t sent_ = 0, frames_ = 0, launches_ = 0;
  std::map<Kind, std::uint64_t> byKind_;
  std::set<std::string> visited_;
  std::size_t seenLog_ = 0;
  std::uint64_t unexpected_ = 0;
  std::map<std::string, std::uint64_t> expected_;  // by reason
  std::vector<std::string> firstUnexpected_;
};

// Runs the storm the options ask for, launch after launch; the exit code.
int RunMonkey(const mv::EngineConfig& config, const Options& options);

}  // namespace medivane::app
