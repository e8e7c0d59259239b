#pragma once
// The main menu: the background music, the top banner, the play button's
// entrance and the menu buttons. Play works once per visit: it leads through
// a fade, the loading screen, the bottom medium rectangle and a second fade
// to "CharacterSelection", 4.4 s after the tap.
//
// The menu sets game time running when it starts: a way home from a paused
// gameplay leaves it stopped, and the menu's fade, play button and taps all
// wait on it. The music button is the same switch as the settings' music
// button: it turns the music off or on ("keysound") and shows which with
// its two icons.
#include <string>

#include "engine/core/game_object.h"
#include "game/common/singleton.h"
#include "game/shell/sound_controller.h"
#include "game/common/scene_names.h"

namespace medivane {

class MainScreen : public Singleton<MainScreen> {
  MV_SCRIPT(MainScreen)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<MainScreen>& m) {
    m.Add("CallAd", &MainScreen::CallAd)
        .Add("AnimationAndSound", &MainScreen::AnimationAndSound)
        .Add("PlayClicked", &MainScreen::PlayClicked)
        .Add("PlayClickedDelay", &MainScreen::PlayClickedDelay)
        .Add("RateClicked", &MainScreen::RateClicked)
        .Add("RateUs", &MainScreen::RateUs)
        .Add("MoreClicked", &MainScreen::MoreClicked)
        .Add("MoreClickedDelay", &MainScreen::MoreClickedDelay)
        .Add("MoreGames", &MainScreen::MoreGames)
        .Add("PrivacyPolicyClicked", &MainScreen::PrivacyPolicyClicked)
        .Add("MusicClicked", &MainScreen::MusicClicked)
        .Add("QuitClicked", &MainScreen::QuitClicked)
        .Add("QuitYesClicked", &MainScreen::QuitYesClicked)
        .Add("QuitNoClicked", &MainScreen::QuitNoClicked);
  }

  // Scene data.
  mv::Ref<mv::GameObject> playButton;     // carries PlayButtonScaling, switched off at first
  mv::Ref<mv::GameObject> QuitPopupGO;    // the menu's own quit popup
  mv::Ref<mv::GameObject> loading_screen; // hidden at first
  mv::Ref<mv::GameObject> musicButton;    // its image shows the music icon
  std::string musicOnLocation;            // resource names of the two icons
  std::string musicOffLocation;
  // Set at start.
  mv::Ref<SoundController> _soundcontroller;
  bool pressedOnce = false;

  void Start() override;

  void CallAd();
  mv::Routine AnimationAndSound();

  // Button handlers; those with an object get the pressed button's object.
  void PlayClicked(mv::GameObject* pressed);
  mv::Routine PlayClickedDelay();
  void RateClicked(mv::GameObject* pressed);
  void RateUs();
  void MoreClicked(mv::GameObject* pressed);
  mv::Routine MoreClickedDelay();
  void MoreGames();
  void PrivacyPolicyClicked();
  void MusicClicked(mv::GameObject* pressed);
  void QuitClicked();
  void QuitYesClicked();
  void QuitNoClicked();

  // The music icon for the switch as it stands now.
  void ShowMusicState();

  static constexpr double kCallAdDelay = 0.7;
  static constexpr double kPlayEntrance = 2.0;
  static constexpr double kPulseAfterSlide = 0.2;
  static constexpr double kFadeCover = 0.7;
  static constexpr double kLoadingHold = 1.5;
  static constexpr const char* kNextScene = scene_names::kCharacterSelection;
};

}  // namespace medivane
