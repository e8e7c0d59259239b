#pragma once
// The autopilot: plays the game from wherever it stands through the pointer
// alone, as a careful player would (demo mode, --autoplay, end-to-end tests).
//
// On the menus it waits until the screen takes taps, answers the consent
// question, closes the own ad of a returning player, presses Play and picks
// the patient and the gameplay it was asked for. A locked patient is opened
// as a player opens it: its unlock button, then the rewarded video, watched
// to its end. A locked gameplay opens only by finishing the one before it,
// which is not what it was asked to play: it says so and gives up. A card
// that the gameplay list has scrolled out of view is brought back with the
// list's arrows. In a gameplay it finds the tool that may be used now and
// works it as the tool table says (game/autopilot/tool_table.h); popups that
// must be tapped (the well-done button, the gift, an ad's close button) are
// tapped. It acts only through an mv::PointerDriver and only reads the scene
// to decide; it never calls a script or sets any state.
//
// It does not wait for ever. kIdleSeconds without a step that got anywhere
// (a failed drop or a tap that leads nowhere does not count) make it give
// up: it logs an error naming the scene and what it looked for, quits the
// game, and gaveUp() turns true (the app then exits non-zero). While a
// full-screen ad or something the table lists as a wait (the nurse's story,
// the capsule's timer) is on show, that patience is up to kLongestWait.
//
// It is a Behaviour on its own DontDestroyOnLoad object, so it lives across
// every scene load and is updated in the frame loop like any script: each
// Update looks at the scene as it is this frame and queues the next gesture
// (the driver feeds it at the start of the coming frames). Its pacing runs
// on the real clock, so a paused game, or one held behind a full-screen ad,
// does not stall it. What it looks for by name, and the drag tools, it finds
// through an index of the scenes (scene_index.h) that is walked again only
// when the scene tree has changed, so looking costs far less than the frame.
//
//   medivane::Autopilot::Install(engine, {.patient = 1, .gameplay = 2});
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/input/pointer_driver.h"
#include "game/autopilot/scene_index.h"
#include "game/autopilot/tool_table.h"

namespace medivane {

class Autopilot : public mv::Behaviour {
  MV_SCRIPT(Autopilot)
 public:
  struct Options {
    int patient = 1;   // 1..5
    int gameplay = 1;  // 1..5 (patient 1 and gameplay 1 are open on a fresh install)
    // The whole campaign instead: every gameplay for every patient, in an
    // order a player can reach from a fresh install (see CampaignOrder), and
    // the game is closed after the 25th completion.
    bool campaign = false;
  };

  // The campaign's plays (patient, gameplay): patient 1's angina; patient
  // 2's angina, opened early through the rewarded unlock; patient 1's four
  // surgeries (each opening the next gameplay, the transplant opening
  // patient 2, already open); patient 2's surgeries (the transplant opens
  // patient 3); then patients 3, 4 and 5 all through.
  struct CampaignPlay {
    int patient, gameplay;
  };
  static std::vector<CampaignPlay> CampaignOrder();
  // Plays finished so far in campaign mode.
  int completions() const { return completions_; }
  bool campaignOver() const { return campaignOver_; }

  // Puts the autopilot on a DontDestroyOnLoad object "Autopilot" of `engine`.
  // Numbers out of range are logged and replaced by 1.
  static Autopilot* Install(mv::Engine& engine, Options options);

  Autopilot();

  void Update() override;

  const Options& options() const { return options_; }
  // Steps taken so far (each logged as one line).
  int steps() const { return steps_; }
  const std::string& lastStep() const { return lastStep_; }
  // Whether it gave up, and why (the scene and what it looked for).
  bool gaveUp() const { return gaveUp_; }
  const std::string& whyItGaveUp() const { return whyItGaveUp_; }
  // Full walks over the scenes its lookups took so far (one per change of the
  // scene tree it looked at).
  std::uint64_t sceneWalks() const { return index_.walks(); }

  // Game objects stand still this long before the autopilot touches them.
  static constexpr double kSettleSeconds = 0.3;
  // How far a tool is lifted before it is carried to its target.
  static constexpr float kLift = 80;
  static constexpr int kCarryFrames = 20;
  // A downward stroke: this many frames of this many canvas units each.
  static constexpr int kStrokeFrames = 45;
  static constexpr float kStrokeStep = 4;
  static constexpr double kStrokeStepSeconds = 1.0 / 60;
  // How far a rub leaves its target, and in how many frames each way.
  static constexpr float kRubAway = 230;
  static constexpr int kRubFrames = 4;
  // Taps on a menu choice (or on a patient's unlock button) before the
  // autopilot takes it as leading nowhere.
  static constexpr int kMenuTries = 3;
  // How long a tap on an unlock button may stay without a video before it is
  // tapped again (an ad network that found no video tries again after 8 s).
  static constexpr double kVideoPatience = 10.0;
  // Arrow taps on the gameplay list before the autopilot stops trying to
  // bring a card into view.
  static constexpr int kMostScrolls = 10;
  // Real seconds with nothing to do that it recognises before it gives up.
  static constexpr double kIdleSeconds = 20.0;
  // The longest it watches a wait (a video, a story, a timer) with nothing else to do.
  static constexpr double kLongestWait = 60.0;

 private:
  enum class Phase { Idle, Lifted, OnTarget, Pressing, PressingPart, Stroking, Sweeping };

  // Logs a step; a step that got somewhere (`progress`) restarts the idle clock.
  void Step(const std::string& what, bool progress = true);
  void GiveUp(const std::string& why);
  void Reset();
  void Decide();
  void Continue();
  // What the autopilot watches now ("" for nothing): a full-screen ad, or a
  // part of a Wait row that shows.
  std::string KnownWait();
  void Watching(const std::string& what);
  // The menus.
  void TapMenuChoice(mv::GameObject& g, const std::string& what);
  void ChoosePatient();
  void ChooseGameplay();
  // Taps `g` now if it shows and takes taps (for parts that never move).
  bool TapNow(mv::GameObject& g, const std::string& what);
  // Taps `g` once it takes taps and has stood still; true when it was tapped.
  bool TapWhenReady(mv::GameObject& g, const std::string& what);
  bool Settled(mv::GameObject& g);
  bool TakesTaps(const mv::GameObject& g) const;
  mv::GameObject* FindPath(const std::string& path) const;
  // The target of a row: a name, names joined by '|', or '#' and a tag.
  mv::GameObject* FindTarget(const char* target);
  // Whether a part of a CarryPart row without a tag may be used now.
  bool ReadyUntagged(const autopilot::ToolRow& row, mv::GameObject& part);
  // Whether the tool has been taken by (or has done its work on) `target`.
  bool TakenBy(const mv::GameObject& tool, const mv::GameObject& target) const;
  // What follows a take, by the row's `then`.
  void AfterTake(mv::GameObject& tool, double now);
  void Sweep(mv::GameObject& tool, double now);
  bool TapARow();
  bool StartPressing();
  bool StartCarrying();

  Options options_;
  mv::PointerDriver finger_;
  // The objects it looks up by name, and the drag tools (gathered again
  // whenever the scene tree has changed).
  autopilot::SceneIndex index_;
  // Its slots for the names asked about every frame: each row's key, the
  // parts a wait shows as, the parts to press.
  std::vector<std::size_t> rowSlots_, waitSlots_, pressSlots_;
  std::string scene_;
  int steps_ = 0;
  int menuTaps_ = 0;    // menu choices tapped in this scene
  int unlockTaps_ = 0;  // unlock buttons tapped in this scene
  int scrolls_ = 0;     // list arrows tapped in this scene
  double unlockAgainAt_ = 0;  // real time before which an unlock button is not tapped again
  std::vector<mv::Ref<mv::GameObject>> tapped_;  // popup controls tapped while they show
  std::string lastStep_;

  // What stands still: the object watched, where and since when.
  mv::Ref<mv::GameObject> watched_;
  mv::Vec2 watchedAt_{};
  double watchedSince_ = 0;

  // The task under way.
  Phase phase_ = Phase::Idle;
  const autopilot::ToolRow* row_ = nullptr;
  mv::Ref<mv::GameObject> tool_;
  mv::Ref<mv::GameObject> target_;
  mv::Ref<mv::GameObject> part_;  // the part a row's `then` works (found when the tool is picked up)
  int rubs_ = 0;                  // Rub: rubs so far; StrokeDown: steps of this stroke
  mv::Vec2 strokeFrom_{};
  bool laidOnward_ = false;       // Sweep: the tool has been laid where it goes on to
  bool away_ = false;             // Rub: the tool is out of the target now
  double phaseSince_ = 0;
  double nextAt_ = 0;  // real time of the next action
  int presses_ = 0;

  // Patience.
  double idleSince_ = 0;      // real time of the last step that got somewhere
  std::string lookingFor_;    // what the last look searched for
  std::string watching_;      // the wait on show ("" for none)
  double watchingSince_ = 0;
  bool gaveUp_ = false;
  std::string whyItGaveUp_;
  int completions_ = 0;
  bool campaignOver_ = false;
};

}  // namespace medivane
