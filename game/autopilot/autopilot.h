#pragma once
// The autopilot: plays the game from wherever it stands through the pointer
// alone, as a careful player would (demo mode, --autoplay, end-to-end tests).
//
// On the menus it waits until the screen takes taps, answers the consent
// question, presses Play and picks the patient and the gameplay it was asked
// for. In a gameplay it finds the tool that may be used now and works it as
// the tool table says (game/autopilot/tool_table.h); popups that must be
// tapped (the well-done button, the gift, an ad's close button) are tapped.
// It acts only through an mv::PointerDriver and only reads the scene to
// decide; it never calls a script or sets any state.
//
// It is a Behaviour on its own DontDestroyOnLoad object, so it lives across
// every scene load and is updated in the frame loop like any script: each
// Update looks at the scene as it is this frame and queues the next gesture
// (the driver feeds it at the start of the coming frames). Its pacing runs
// on the unscaled clock, so a paused game does not stall it.
//
//   medivane::Autopilot::Install(engine, {.patient = 1, .gameplay = 2});
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/input/pointer_driver.h"
#include "game/autopilot/tool_table.h"

namespace medivane {

class Autopilot : public mv::Behaviour {
  MV_SCRIPT(Autopilot)
 public:
  struct Options {
    int patient = 1;   // 1..5
    int gameplay = 1;  // 1..5 (patient 1 and gameplay 1 are open on a fresh install)
  };

  // Puts the autopilot on a DontDestroyOnLoad object "Autopilot" of `engine`.
  // Numbers out of range are logged and replaced by 1.
  static Autopilot* Install(mv::Engine& engine, Options options);

  void Update() override;

  const Options& options() const { return options_; }
  // Steps taken so far (each logged as one line).
  int steps() const { return steps_; }
  const std::string& lastStep() const { return lastStep_; }

  // Game objects stand still this long before the autopilot touches them.
  static constexpr double kSettleSeconds = 0.3;
  // How far a tool is lifted before it is carried to its target.
  static constexpr float kLift = 80;
  static constexpr int kCarryFrames = 20;
  // Taps on a menu choice before the autopilot takes it as locked.
  static constexpr int kMenuTries = 3;

 private:
  enum class Phase { Idle, Lifted, OnTarget, Pressing };

  void Step(const std::string& what);
  void Reset();
  void Decide();
  void Continue();
  // Taps `g` once it takes taps and has stood still; true when it was tapped.
  bool TapWhenReady(mv::GameObject& g, const std::string& what);
  bool Settled(mv::GameObject& g);
  bool TakesTaps(const mv::GameObject& g) const;
  mv::GameObject* FindPath(const std::string& path) const;
  mv::GameObject* FindTarget(const char* name) const;
  bool TapARow();
  bool StartPressing();
  bool StartCarrying();

  Options options_;
  mv::PointerDriver finger_;
  std::string scene_;
  int steps_ = 0;
  int menuTaps_ = 0;  // menu choices tapped in this scene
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
  double phaseSince_ = 0;
  double nextAt_ = 0;  // unscaled time of the next action
  int presses_ = 0;
};

}  // namespace medivane
