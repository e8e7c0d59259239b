#pragma once
// The overlays the gameplay scenes place over their play: the settings
// control with its pause panel, the simple pause popup, the count-down bar
// with its time-out panel and game-over popup, the gift and the well-done
// popup. Each builder lays out its pictures, wires its buttons to the
// operations of its scripts by name and returns the parts a scene (or a test)
// goes on with.
//
// Build them after the play area so that they are drawn above it, and the
// scene's quit popup and screen fade after them. A scene with the settings
// control must also carry a quit popup (QuitBtn) and the ads layer.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "game/common/scene_names.h"

namespace medivane {
class GpTimer;
class Gameover;
class PanelAnimation;
class PauseBtn;
class RewardPopUp;
class SettingsButton;
class SfxButton;
}  // namespace medivane

namespace medivane::prefab {

// ---- settings control (SettingsButton) --------------------------------------

struct SettingsControlOptions {
  std::string homeScene = scene_names::kCharacterSelection;  // where the home buttons lead
  mv::Vec2 gear{840, 345};        // the gear, top right under the top banner
  mv::Vec2 pauseButton{-840, 345};
  float homeOffset = -170;        // the fan: home slides left, music slides down
  float musicOffset = -170;
};

struct SettingsControlParts {
  mv::GameObject* root = nullptr;  // carries SettingsButton
  SettingsButton* script = nullptr;
  mv::GameObject* gear = nullptr;
  mv::GameObject* home = nullptr;
  mv::GameObject* music = nullptr;
  mv::GameObject* pauseButton = nullptr;
  mv::GameObject* resumeGO = nullptr;  // the pause panel (hidden)
  // On the pause panel.
  mv::GameObject* resume = nullptr;
  mv::GameObject* panelHome = nullptr;
  mv::GameObject* quit = nullptr;      // opens the scene's quit popup
  mv::GameObject* effects = nullptr;   // SfxButton
  mv::GameObject* rate = nullptr;
  mv::GameObject* consent = nullptr;   // asks for ad consent again
};

// Under `parent` (a full-canvas object).
SettingsControlParts SettingsControl(mv::GameObject* parent, const SettingsControlOptions& options = {});

// ---- simple pause popup (PauseBtn) ------------------------------------------

struct PausePopupOptions {
  std::string homeScene = scene_names::kCharacterSelection;
  std::string restartScene;       // empty: no restart button
  mv::Vec2 pauseButton{-840, 180};
};

struct PausePopupParts {
  mv::GameObject* pauseButton = nullptr;  // carries PauseBtn
  PauseBtn* script = nullptr;
  mv::GameObject* popup = nullptr;        // hidden; child 0 the backdrop, child 1 the panel
  mv::GameObject* panel = nullptr;
  mv::GameObject* resume = nullptr;
  mv::GameObject* restart = nullptr;      // null without a restart scene
  mv::GameObject* home = nullptr;
  mv::GameObject* quit = nullptr;
};

PausePopupParts PausePopup(mv::GameObject* parent, const PausePopupOptions& options = {});

// ---- count-down (GpTimer, Gameover) -----------------------------------------

struct GameplayTimerParts {
  mv::GameObject* anchor = nullptr;       // top centre; the bar parks 200 above it
  mv::GameObject* bar = nullptr;          // carries GpTimer; child 0 fill, child 1 read-out
  GpTimer* timer = nullptr;
  mv::GameObject* timeOutPanel = nullptr; // GameOverPanel, scaled to 0
  mv::GameObject* extraTime = nullptr;    // a rewarded video, then RewardCallBackTimeIncrease
  mv::GameObject* giveUp = nullptr;       // ClickCancel
  mv::GameObject* gameOver = nullptr;     // carries Gameover (its image off until shown)
  Gameover* gameover = nullptr;
  mv::GameObject* gameOverHome = nullptr; // HomeClick, hidden
};

// `seconds` is the count-down of the gameplays that have none of their own
// (1 and 2); gameplays 3, 4 and 5 use theirs (200, 250, 220 s).
GameplayTimerParts GameplayTimer(mv::GameObject* parent, int seconds = 0);

// ---- gift (RewardPopUp) ------------------------------------------------------

struct RewardPopupParts {
  mv::GameObject* root = nullptr;   // "Reward": hidden; show it to pop the gift in
  mv::GameObject* gift = nullptr;   // carries RewardPopUp, its Button and its throb
  RewardPopUp* script = nullptr;
  mv::GameObject* box = nullptr;    // child 1: the opening clip
  mv::GameObject* caption = nullptr;  // child 2
};

RewardPopupParts RewardPopup(mv::GameObject* parent);

// ---- well done (PanelAnimation) ----------------------------------------------

struct WellDonePopupParts {
  mv::GameObject* root = nullptr;  // hidden; show it and call Animate
  PanelAnimation* script = nullptr;
  mv::GameObject* done = nullptr;  // the done button: the scene binds it
};

WellDonePopupParts WellDonePopup(mv::GameObject* parent);

// Resource names of the switch icons.
inline constexpr const char* kMusicOnIcon = "ui/btn_music_on";
inline constexpr const char* kMusicOffIcon = "ui/btn_music_off";
inline constexpr const char* kSfxOnIcon = "ui/btn_sfx_on";
inline constexpr const char* kSfxOffIcon = "ui/btn_sfx_off";
inline constexpr const char* kGiftClip = "GiftAnimation";

}  // namespace medivane::prefab
