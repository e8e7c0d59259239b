#pragma once
// Every analytics event of the game, one call per event, named after the
// screen operation that logs it. Each call builds its value from the shared
// selection at the moment of the call and logs at once (no queue, no retry;
// the outcome is not looked at).
//
// Three event names are used: "LevelProgression" (start, completion and the
// "next" button of a gameplay), "LevelDesignEvents" (entering and leaving the
// menu screens, taps on menu items and pause controls) and "MainMenuEvents"
// (the main menu's buttons and the quit confirmation). Note the two spellings
// of the tap parameter: "ButtonClick" on the main menu, the quit confirmation
// and cross-promotion, "ButtonClicked" on the patient and gameplay buttons.
//
// Each call below is listed as: caller, moment -> event / parameter / value.
#include <string>
#include <string_view>

namespace medivane {

struct AnalyticsEvents {
  // Event names as they are reported.
  static constexpr const char* kLevelProgression = "LevelProgression";
  static constexpr const char* kLevelDesignEvents = "LevelDesignEvents";
  static constexpr const char* kMainMenuEvents = "MainMenuEvents";

  // The analytics SDK's one operation: an event with one string parameter.
  static void LogEvent(std::string_view event, std::string_view parameter, std::string_view value);

  // Values built at run time: "Level" + GP_NO, "Level" + GP_NO + "ButtonClick",
  // "Character" + CHAR_NO + "ButtonClick".
  static std::string LevelValue();
  static std::string LevelButtonValue();
  static std::string CharacterButtonValue();

  // ---- main menu (MainScreen, QuitBtn) ----
  // MainScreen at start -> LevelDesignEvents / MainMenu / MainMenuStart
  static void MainMenuStart();
  // MainScreen.PlayClicked, first tap only -> MainMenuEvents / ButtonClick / Play
  static void PlayClicked();
  // MainScreen.PlayClickedDelay, just before "CharacterSelection" loads -> LevelDesignEvents / MainMenu / MainMenuEnd
  static void PlayClickedDelay();
  // MainScreen.RateClicked -> MainMenuEvents / ButtonClick / RateUs
  static void RateClicked();
  // MainScreen.MoreClicked -> MainMenuEvents / ButtonClick / MoreApps
  static void MoreClicked();
  // MainScreen.PrivacyPolicyClicked, after the page is opened -> MainMenuEvents / ButtonClick / Privacy-Policy
  static void PrivacyPolicyClicked();
  // QuitBtn.QuitBtnMethod, as the quit confirmation opens -> MainMenuEvents / ButtonClick / Quit
  static void QuitBtnMethod();

  // ---- patient selection (CharacterSelManager) ----
  // At start -> LevelDesignEvents / CharacterSelection / CharacterSelectionStart
  static void CharacterSelectionStart();
  // CharacterClicked, after CHAR_NO is set -> LevelDesignEvents / ButtonClicked / Character<CHAR_NO>ButtonClick
  static void CharacterClicked();
  // Changescene, just before "GPSelectionScreen" loads
  //   -> LevelDesignEvents / CharacterSelection / CharacterSelectionEnd
  static void Changescene();

  // ---- gameplay selection (SelectionManager) ----
  // At start -> LevelDesignEvents / LevelSelection / LevelSelectionStart
  static void LevelSelectionStart();
  // GamePlayClicked, after GP_NO is set -> LevelDesignEvents / ButtonClicked / Level<GP_NO>ButtonClick
  static void GamePlayClicked();
  // LoadGameplay, just before the gameplay scene loads -> LevelDesignEvents / LevelSelection / LevelSelectionEnd
  static void LoadGameplay();

  // ---- gameplays (SP_Manager, ANG_rod, HS_Tools) ----
  // SP_Manager at start (preparation and angina scenes) -> LevelProgression / Started / Level<GP_NO>
  static void LevelStarted();
  // ANG_rod.MoveBackPopup and HS_Tools.ShowWellDonePopup, as the well-done popup opens
  //   -> LevelProgression / Completed / Level<GP_NO>
  static void LevelCompleted();
  // ANG_rod.DoneClick and HS_Tools.DoneClick -> LevelProgression / Next / Level<GP_NO>
  static void LevelNext();

  // ---- pause and settings (SettingsButton) ----
  // PauseClicked -> LevelDesignEvents / PauseClicked / Level<GP_NO>
  static void PauseClicked();
  // ResumeClicked -> LevelDesignEvents / ResumeClicked / Level<GP_NO>
  static void ResumeClicked();
  // Mainmenu, before "MainMenu" loads -> LevelDesignEvents / MainMenuClicked / Level<GP_NO>
  static void Mainmenu();

  // ---- cross-promotion (CrossPromoScript) ----
  // GoToLink -> LevelDesignEvents / ButtonClick / CrossPromo
  static void GoToLink();
};

}  // namespace medivane
