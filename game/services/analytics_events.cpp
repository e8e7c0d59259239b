/*
 * Sends each analytics event through LogEvent, the one place that calls the engine's analytics.
 * Menu events carry fixed strings, while level and patient events read GP_NO or CHAR_NO from
 * Constans at the moment of the call, so callers must set the number first. The strings are
 * reported as written, so editing one changes the reported data.
 */
#include "game/services/analytics_events.h"

#include "engine/platform/analytics.h"
#include "game/common/constans.h"

namespace medivane {

// The views may point into temporary strings built by the callers below, which live only until the
// call returns.
void AnalyticsEvents::LogEvent(std::string_view event, std::string_view parameter, std::string_view value) {
  mv::Analytics::LogEvent(event, parameter, value);
}

// With GP_NO at 3 this gives "Level3" and the button form below "Level3ButtonClick"; the number is
// used as it stands, without a range check.
std::string AnalyticsEvents::LevelValue() { return "Level" + std::to_string(Constans::GP_NO); }
std::string AnalyticsEvents::LevelButtonValue() { return "Level" + std::to_string(Constans::GP_NO) + "ButtonClick"; }
std::string AnalyticsEvents::CharacterButtonValue() {
  return "Character" + std::to_string(Constans::CHAR_NO) + "ButtonClick";
}

void AnalyticsEvents::MainMenuStart() { LogEvent(kLevelDesignEvents, "MainMenu", "MainMenuStart"); }
void AnalyticsEvents::PlayClicked() { LogEvent(kMainMenuEvents, "ButtonClick", "Play"); }
// Pairs with MainMenuStart under the same event and parameter; only the value tells entering from
// leaving. The two selection screens follow the same pattern.
void AnalyticsEvents::PlayClickedDelay() { LogEvent(kLevelDesignEvents, "MainMenu", "MainMenuEnd"); }
void AnalyticsEvents::RateClicked() { LogEvent(kMainMenuEvents, "ButtonClick", "RateUs"); }
void AnalyticsEvents::MoreClicked() { LogEvent(kMainMenuEvents, "ButtonClick", "MoreApps"); }
void AnalyticsEvents::PrivacyPolicyClicked() { LogEvent(kMainMenuEvents, "ButtonClick", "Privacy-Policy"); }
void AnalyticsEvents::QuitBtnMethod() { LogEvent(kMainMenuEvents, "ButtonClick", "Quit"); }

void AnalyticsEvents::CharacterSelectionStart() {
  LogEvent(kLevelDesignEvents, "CharacterSelection", "CharacterSelectionStart");
}
void AnalyticsEvents::CharacterClicked() { LogEvent(kLevelDesignEvents, "ButtonClicked", CharacterButtonValue()); }
void AnalyticsEvents::Changescene() { LogEvent(kLevelDesignEvents, "CharacterSelection", "CharacterSelectionEnd"); }

void AnalyticsEvents::LevelSelectionStart() { LogEvent(kLevelDesignEvents, "LevelSelection", "LevelSelectionStart"); }
void AnalyticsEvents::GamePlayClicked() { LogEvent(kLevelDesignEvents, "ButtonClicked", LevelButtonValue()); }
void AnalyticsEvents::LoadGameplay() { LogEvent(kLevelDesignEvents, "LevelSelection", "LevelSelectionEnd"); }

void AnalyticsEvents::LevelStarted() { LogEvent(kLevelProgression, "Started", LevelValue()); }
void AnalyticsEvents::LevelCompleted() { LogEvent(kLevelProgression, "Completed", LevelValue()); }
void AnalyticsEvents::LevelNext() { LogEvent(kLevelProgression, "Next", LevelValue()); }

void AnalyticsEvents::PauseClicked() { LogEvent(kLevelDesignEvents, "PauseClicked", LevelValue()); }
void AnalyticsEvents::ResumeClicked() { LogEvent(kLevelDesignEvents, "ResumeClicked", LevelValue()); }
// Carries the number of the gameplay being left, so it has to be logged before GP_NO changes.
void AnalyticsEvents::Mainmenu() { LogEvent(kLevelDesignEvents, "MainMenuClicked", LevelValue()); }

void AnalyticsEvents::GoToLink() { LogEvent(kLevelDesignEvents, "ButtonClick", "CrossPromo"); }

}  // namespace medivane
