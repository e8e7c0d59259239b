#pragma once
// The gameplay selection ("GPSelectionScreen"): five gameplays in a
// horizontally scrolling list. Gameplay 1 is always open; gameplays 2 to 5
// open with their saved keys, which are global (the list looks the same for
// every patient): "level_1_unlock" (gameplay 2's key keeps that name),
// "level_3_unlock", "level_4_unlock", "level_5_unlock". A second after the
// screen starts, the list slides to the newest open gameplay.
//
// Picking a gameplay stores it in Constans::GP_NO and runs the load sequence:
// a fade, the loading picture, an interstitial, a second fade, then the
// gameplay's first scene 4.4 s after the tap: "Angina_Char<patient>" for
// gameplay 1, "SurgeryPreperation_<patient>" for gameplays 2 to 5, where
// <patient> is Constans::CHAR_NO.
//
// Scene data: `levels` holds the five entries in gameplay order; each entry
// carries its Button, and its child 0 is its lock picture (hidden in the scene).
#include <array>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class SelectionManager : public mv::Behaviour {
  MV_SCRIPT(SelectionManager)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<SelectionManager>& m) {
    m.Add("CheckLevelLock", &SelectionManager::CheckLevelLock)
        .Add("SetScrollerPosition", &SelectionManager::SetScrollerPosition)
        .Add("GamePlayClicked", &SelectionManager::GamePlayClicked)
        .Add("LoadGameplay", &SelectionManager::LoadGameplay);
  }

  static constexpr int kGameplays = 5;
  // The saved key of gameplays 2..5, in that order.
  static const std::array<const char*, 4> kLevelKeys;
  // Local x of the list that brings gameplays 2..5 forward, in that order.
  static constexpr std::array<float, 4> kScrollTargets{473.f, 11.f, -451.f, -913.f};
  static constexpr double kScrollDelay = 1.0;
  static constexpr double kScrollTime = 0.2;
  // The load sequence: fade, loading picture, interstitial, fade.
  static constexpr double kFadeWait = 0.7;
  static constexpr double kLoadingWait = 1.5;
  static constexpr double kInterstitialWait = 1.5;
  static constexpr double kLoadDelay = kFadeWait + kLoadingWait + kInterstitialWait + kFadeWait;  // 4.4 s

  // Scene data.
  std::vector<mv::Ref<mv::GameObject>> levels;
  mv::Ref<mv::GameObject> Scroller;
  mv::Ref<mv::GameObject> loading_screen;

  // Set at start.
  mv::Ref<SoundController> _sc;

  void Start() override;

  // Locks, in place, every gameplay 2..5 whose key reads false.
  void CheckLevelLock();
  mv::Routine SetScrollerPosition();
  // Handler of the gameplay entries; `tag` is the gameplay number 1..5.
  void GamePlayClicked(int tag);
  mv::Routine LoadGameplay(int tag);

  // Whether gameplay `g` (1..5) is open by the saved keys.
  static bool IsOpen(int g);
  // The first scene of gameplay `gameplay` for patient `patient`.
  static std::string FirstSceneOf(int gameplay, int patient);
};

}  // namespace medivane
