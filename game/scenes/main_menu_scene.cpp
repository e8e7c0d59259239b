// "MainMenu": the title screen. The room with its lamps and falling
// decorations, the beating emblem over the hopping MEDIVANE title, the
// waving doctor, a heartbeat trace, the Play button that slides in at 2 s
// and then beats, the round buttons (quit, the music switch, rate, more
// games, privacy) with the throbbing cross-promotion icon beside them, the
// loading screen that Play brings up, the quit popup and the fade.
#include "engine/ui/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/scenes.h"
#include "game/scenes/services_prefab.h"
#include "game/scenes/shell_prefabs.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/services/cross_promo_script.h"
#include "game/shell/activate_on_enable.h"
#include "game/shell/main_screen.h"
#include "game/shell/play_button_moving_in.h"
#include "game/shell/play_button_scaling.h"
#include "game/shell/quit_btn.h"
#include "game/shell/ui_animation.h"

namespace medivane::scenes {
namespace {

// Layout (canvas units, origin at the centre, y up). The top 110 units are
// kept for the smart banner.
constexpr mv::Vec2 kLogo{0, 262};
constexpr float kLogoScale = 0.78f;
constexpr mv::Vec2 kTitle{0, 30};
constexpr float kHeartbeatY = -118;
constexpr mv::Vec2 kPlay{0, -300};
constexpr float kPlayOffstage = -1250;  // where the play button waits, left of its place
constexpr double kPlayShownAt = 1.9;    // it zips in 0.1 s later, with the slide cue
constexpr mv::Vec2 kDoctor{-715, -90};
constexpr float kDoctorScale = 0.88f;
constexpr mv::Vec2 kQuit{-820, 340}, kMusic{820, 340};
constexpr mv::Vec2 kCrossPromo{296, -420}, kRate{470, -420}, kMore{640, -420}, kPrivacy{810, -420};
constexpr const char* kMusicOnIcon = "menu/btn_music";
constexpr const char* kMusicOffIcon = "menu/btn_music_off";
constexpr mv::Vec2 kLampLeft{-340, 392}, kLampRight{340, 392};

DoTweenAnim PopIn(const char* name, mv::GameObject* g, float to, float wait) {
  DoTweenAnim e;
  e.name = name;
  e.objectToAnimate = g;
  e.initval = 0;
  e.endval = to;
  e.anim = mv::Ease::OutBack;
  e.wait = wait;
  e.duration = 0.35f;
  return e;
}

mv::Image* NoRaycast(mv::GameObject* g) {
  auto* img = g->GetComponent<mv::Image>();
  img->raycastTarget = false;
  return img;
}

}  // namespace

void BuildMainMenu(mv::Scene& scene) {
  prefab::SoundControllerObject(scene);
  prefab::AdsLayer(scene);

  // The room, its lamps, and the decorations falling in front of the wall.
  mv::GameObject* room = prefab::Canvas(scene, "Room");
  NoRaycast(prefab::Picture(room, "Background", "menu/background", 0, 0, 1920, 1080));
  prefab::CeilingLights(room, kLampLeft, kLampRight, 240);
  prefab::FallingDecorations(scene, 620, 330);

  mv::GameObject* canvas = prefab::Canvas(scene);
  auto* entrance = canvas->AddComponent<UIAnimation>();

  prefab::HeartbeatLine(canvas, 0, kHeartbeatY, 1920);
  mv::GameObject* doctor = prefab::Picture(canvas, "Doctor", "menu/doctor", kDoctor.x, kDoctor.y, 500, 800);
  NoRaycast(doctor);
  doctor->transform.SetLocalScale({kDoctorScale, kDoctorScale, 1});

  mv::GameObject* logo = prefab::LogoFlipBook(canvas, kLogo.x, kLogo.y, 400);
  mv::GameObject* title = prefab::TitleLetters(canvas, kTitle.x, kTitle.y);

  // Play: waits off to the left, is shown at 1.9 s and zips onto its place
  // (PlayButtonMovingIn); the main menu then starts its heartbeat.
  mv::GameObject* playSlot = canvas->CreateChild("PlaySlot");
  playSlot->transform.SetLocalPosition({kPlay.x, kPlay.y, 0});
  playSlot->transform.SetSize({420, 170});
  mv::GameObject* play = prefab::Picture(playSlot, "PlayButton", "menu/btn_play", kPlayOffstage, 0, 420, 170);
  auto* playButton = play->AddComponent<mv::Button>();
  auto* whoosh = play->AddComponent<mv::AudioSource>();
  whoosh->clip = "play_tap";
  whoosh->volume = 0.4f;
  auto* pulse = play->AddComponent<PlayButtonScaling>();
  pulse->SetEnabled(false);
  play->AddComponent<PlayButtonMovingIn>();
  play->SetActive(false);
  auto* reveal = playSlot->AddComponent<ActivateOnEnable>();
  reveal->objects.emplace_back(play);
  reveal->delay = kPlayShownAt;

  mv::GameObject* quit = prefab::RoundButton(canvas, "QuitButton", "menu/btn_quit", kQuit.x, kQuit.y);
  mv::GameObject* music = prefab::RoundButton(canvas, "MusicButton", kMusicOnIcon, kMusic.x, kMusic.y);
  mv::GameObject* rate = prefab::RoundButton(canvas, "RateButton", "menu/btn_rate", kRate.x, kRate.y);
  mv::GameObject* more = prefab::RoundButton(canvas, "MoreButton", "menu/btn_more", kMore.x, kMore.y);
  mv::GameObject* privacy = prefab::RoundButton(canvas, "PrivacyButton", "menu/btn_privacy", kPrivacy.x, kPrivacy.y);
  // The other game's icon throbs twice every six seconds, paused or not.
  mv::GameObject* crossPromo =
      prefab::RoundButton(canvas, "CrossPromoIcon", "menu/btn_cross_promo", kCrossPromo.x, kCrossPromo.y);
  auto* throb = crossPromo->AddComponent<CrossPromoScript>();
  throb->defaultScale = 1.0f;
  throb->enlargedScale = 1.15f;
  throb->anim = mv::Ease::OutQuad;

  // The loading picture Play brings up, with a bar that fills while it shows.
  mv::GameObject* loading = prefab::Picture(canvas, "LoadingScreen", "menu/loading_screen", 0, 0, 1920, 1080);
  // Under the word, clear of the medium rectangle that comes up at the bottom.
  prefab::LoadingBar(loading, 0, -258, 0.2f, 3.2f)->transform.SetLocalScale({0.8f, 0.8f, 1});
  loading->SetActive(false);

  // The script of the screen and the menu's own quit popup.
  mv::GameObject* screenObj = canvas->CreateChild("MainScreen");
  auto* screen = screenObj->AddComponent<MainScreen>();
  prefab::QuitPopupParts quitPopup = prefab::QuitPopup(canvas, /*isMenu=*/true);
  screen->playButton = play;
  screen->loading_screen = loading;
  screen->QuitPopupGO = quitPopup.popup;
  screen->musicButton = music;
  screen->musicOnLocation = kMusicOnIcon;
  screen->musicOffLocation = kMusicOffIcon;

  playButton->Bind(screen, &MainScreen::PlayClicked, play);
  auto* rateButton = rate->GetComponent<mv::Button>();
  rateButton->Bind(screen, &MainScreen::RateClicked, rate);
  rateButton->Bind(screen, &MainScreen::RateUs);
  auto* moreButton = more->GetComponent<mv::Button>();
  moreButton->Bind(screen, &MainScreen::MoreClicked, more);
  moreButton->Bind(screen, &MainScreen::MoreGames);
  auto* privacyButton = privacy->GetComponent<mv::Button>();
  privacyButton->Bind(screen, &MainScreen::PrivacyPolicyClicked);
  prefab::BindSoundCue(*privacyButton, &SoundController::PlayButtonTapSound);
  // The music button cues its own tap.
  music->GetComponent<mv::Button>()->Bind(screen, &MainScreen::MusicClicked, music);
  auto* crossPromoButton = crossPromo->GetComponent<mv::Button>();
  prefab::BindSoundCue(*crossPromoButton, &SoundController::PlayButtonTapSound);
  crossPromoButton->Bind(throb, &CrossPromoScript::GoToLink);
  // Quit opens the animated popup (with its ad, and game time stopped);
  // the menu's own handlers ride along on the same buttons.
  auto* quitButton = quit->GetComponent<mv::Button>();
  prefab::BindSoundCue(*quitButton, &SoundController::PlayButtonTapSound);
  quitButton->Bind(screen, &MainScreen::QuitClicked);
  quitButton->Bind(quitPopup.script, &QuitBtn::QuitClicked);
  quitPopup.yes->Bind(screen, &MainScreen::QuitYesClicked);
  quitPopup.no->Bind(screen, &MainScreen::QuitNoClicked);
  quitPopup.close->Bind(screen, &MainScreen::QuitNoClicked);

  // Entrance, while the fade clears: the emblem, the title, then the buttons.
  entrance->doTweenAnim.push_back(PopIn("Logo", logo, kLogoScale, 0.25f));
  entrance->doTweenAnim.push_back(PopIn("Title", title, 1, 0.5f));
  entrance->doTweenAnim.push_back(PopIn("Quit", quit, 1, 0.9f));
  entrance->doTweenAnim.push_back(PopIn("Music", music, 1, 1.0f));
  entrance->doTweenAnim.push_back(PopIn("CrossPromo", crossPromo, 1, 1.05f));
  entrance->doTweenAnim.push_back(PopIn("Rate", rate, 1, 1.1f));
  entrance->doTweenAnim.push_back(PopIn("More", more, 1, 1.2f));
  entrance->doTweenAnim.push_back(PopIn("Privacy", privacy, 1, 1.3f));

  // The own-ads panel (shown when the last session ended with a quit) draws
  // above the menu; the fade above everything.
  prefab::OwnAdsPanel(canvas);
  prefab::ScreenFade(scene);
}

}  // namespace medivane::scenes
