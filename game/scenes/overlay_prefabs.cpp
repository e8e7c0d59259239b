/*
 * Builds the overlays that lie over a scene: the settings control with its pause panel, a simpler
 * pause popup, the count-down with its time-out and game-over panels, the gift and the well-done
 * card. A builder hangs its objects under the caller's parent, adds the script that will drive
 * them before the buttons that call it, and returns the pieces in a parts struct. Whatever opens
 * later is left inactive, scaled to 0 or with its image off, and the scripts bring it up from
 * there. Pictures that are only decoration give up their raycasts, so that taps reach the button
 * or backdrop meant to have them.
 */
#include "game/scenes/overlay_prefabs.h"

#include "engine/core/log.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/animation_player.h"
#include "engine/ui/image.h"
#include "engine/ui/open_close.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/services/rewarded_ad_button.h"
#include "game/shell/gameover.h"
#include "game/shell/gp_timer.h"
#include "game/shell/panel_animation.h"
#include "game/shell/pause_btn.h"
#include "game/shell/quit_btn.h"
#include "game/shell/reward_pop_up.h"
#include "game/shell/settings_button.h"
#include "game/shell/sfx_button.h"

namespace medivane::prefab {
namespace {

constexpr mv::Color kDim{1, 1, 1, 0.55f};  // ui/dim is navy; this is its opacity

// A picture that takes taps and calls `fn` of `script` (with `args`).
template <class T, class... P, class... A>
mv::GameObject* ButtonPicture(mv::GameObject* parent, std::string name, std::string sprite, mv::Vec2 at, float size,
                              T* script, void (T::*fn)(P...), A&&... args) {
  // One size serves as both width and height, so wide buttons such as the time-out panel's 260 x
  // 120 pair are built by hand instead.
  mv::GameObject* g = Picture(parent, std::move(name), std::move(sprite), at.x, at.y, size, size);
  // The extra arguments are bound now and handed to the method at the click; this is how one
  // handler can serve several buttons, as PauseBtn::Home does with two different scenes.
  g->AddComponent<mv::Button>()->Bind(script, fn, std::forward<A>(args)...);
  return g;
}

// A full-canvas backdrop that takes every tap, so nothing below a popup can
// be pressed while it is up.
mv::GameObject* Backdrop(mv::GameObject* parent, std::string name, float opacity = kDim.a) {
  mv::GameObject* g = Picture(parent, std::move(name), "ui/dim", 0, 0, 1920, 1080);
  // White leaves the sprite's own navy alone and changes only its opacity: 0.55 unless the caller
  // asks otherwise, 0.6 for the gift and well-done popups. Raycasts are left on, since they are
  // what blocks the taps.
  g->GetComponent<mv::Image>()->color = {1, 1, 1, opacity};
  return g;
}

// Calls the quit popup of the scene that is loaded at the click.
void BindQuitPopup(mv::Button& button) {
  // The popup is looked up at the click, not captured here, so the settings control can be built
  // before the scene's quit popup exists. A scene without one logs an error and the click does
  // nothing else. The method is called by its name as text, so a rename of QuitClicked would not
  // be caught by the compiler here.
  button.listeners.emplace_back([] {
    if (QuitBtn* quit = QuitBtn::Instance())
      quit->CallMethod("QuitClicked");
    else
      mv::Log::Error("Pause panel: the scene has no quit popup (QuitBtn)");
  });
}

}  // namespace

// ---- settings control ------------------------------------------------------------

SettingsControlParts SettingsControl(mv::GameObject* parent, const SettingsControlOptions& o) {
  SettingsControlParts p;
  p.root = parent->CreateChild("SettingsControl");
  p.root->transform.SetSize({1920, 1080});
  p.script = p.root->AddComponent<SettingsButton>();
  mv::GameObject* r = p.root;

  // The fan: home and music rest behind the gear, drawn under it.
  mv::GameObject* fan = r->CreateChild("Fan");
  // Placing the fan at the gear's position lets its three buttons sit at (0, 0) and coincide; the
  // gear is created last so that it covers the other two.
  fan->transform.SetLocalPosition({o.gear.x, o.gear.y, 0});
  p.home = ButtonPicture(fan, "Home", "ui/btn_home", {0, 0}, 130, p.script, &SettingsButton::HomeButtonClick, o.homeScene);
  p.music = ButtonPicture(fan, "Music", kMusicOnIcon, {0, 0}, 130, p.script, &SettingsButton::MusicBtnClick);
  p.gear = ButtonPicture(fan, "Gear", "ui/btn_settings", {0, 0}, 150, p.script, &SettingsButton::SettingButtonClick);

  p.pauseButton = ButtonPicture(r, "PauseButton", "ui/btn_pause", o.pauseButton, 140, p.script, &SettingsButton::PauseClicked);

  // The pause panel.
  p.resumeGO = Backdrop(r, "PausePanel");
  mv::GameObject* card = Picture(p.resumeGO, "Card", "ui/pause_panel", 0, 40, 900, 560);
  // Taps that miss the card's buttons pass through it to the backdrop, which swallows them.
  card->GetComponent<mv::Image>()->raycastTarget = false;
  p.panelHome = ButtonPicture(card, "Home", "ui/btn_home", {-240, 30}, 140, p.script, &SettingsButton::HomeButtonClick, o.homeScene);
  p.resume = ButtonPicture(card, "Resume", "ui/btn_resume", {0, 30}, 180, p.script, &SettingsButton::ResumeClicked);
  // Built from a plain picture because its click goes to the scene's quit popup and not to a
  // method of SettingsButton.
  p.quit = Picture(card, "Quit", "menu/btn_quit", 240, 30, 140, 140);
  BindQuitPopup(*p.quit->AddComponent<mv::Button>());

  p.effects = Picture(card, "Effects", kSfxOnIcon, -160, -150, 110, 110);
  auto* sfx = p.effects->AddComponent<SfxButton>();
  sfx->sfxOnLocation = kSfxOnIcon;
  sfx->sfxOffLocation = kSfxOffIcon;
  p.effects->AddComponent<mv::Button>()->Bind(sfx, &SfxButton::SfxBtnClick);
  p.rate = ButtonPicture(card, "Rate", "menu/btn_rate", {0, -150}, 110, p.script, &SettingsButton::RateButtonClick);
  p.consent = Picture(card, "Consent", "menu/btn_privacy", 160, -150, 110, 110);
  auto* consentButton = p.consent->AddComponent<mv::Button>();
  BindSoundCue(*consentButton, &SoundController::PlayButtonTapSound);
  BindConsentDialog(*consentButton);
  // Hidden only after its content is built; the script sits on the root, which stays active, so it
  // can still bring the panel up.
  p.resumeGO->SetActive(false);

  // The script was added before these objects existed, so its references and offsets are filled in
  // only now.
  SettingsButton& s = *p.script;
  s.setting = p.gear;
  s.home = p.home;
  s.music = p.music;
  s.resumeGO = p.resumeGO;
  s.musicOnLocation = kMusicOnIcon;
  s.musicOffLocation = kMusicOffIcon;
  s.home_offset = o.homeOffset;
  s.music_offset = o.musicOffset;
  return p;
}

// ---- simple pause popup -----------------------------------------------------------

PausePopupParts PausePopup(mv::GameObject* parent, const PausePopupOptions& o) {
  PausePopupParts p;
  p.pauseButton = Picture(parent, "PauseBtn", "ui/btn_pause", o.pauseButton.x, o.pauseButton.y, 140, 140);
  // The script lives on the pause button, outside the popup, so it stays active while the popup is
  // hidden.
  p.script = p.pauseButton->AddComponent<PauseBtn>();
  p.pauseButton->AddComponent<mv::Button>()->Bind(p.script, &PauseBtn::PauseBtnMethod);

  p.popup = parent->CreateChild("PausePopup");
  p.popup->transform.SetSize({1920, 1080});
  Backdrop(p.popup, "Backdrop");
  p.panel = Picture(p.popup, "Panel", "ui/pause_panel", 0, 40, 900, 560);
  p.panel->GetComponent<mv::Image>()->raycastTarget = false;
  // Activating the popup by itself shows just the backdrop; the panel also has to be scaled up
  // from 0.
  p.panel->transform.SetLocalScale({0, 0, 0});
  // An empty restart scene means no restart button, and the row is spaced to stay centred either
  // way. With restart the four buttons stand at x -285, -95, 95 and 285; without it the three
  // stand at -240, 0 and 240.
  const bool restart = !o.restartScene.empty();
  const float step = restart ? 190.f : 240.f;
  float x = restart ? -285.f : -240.f;
  p.home = ButtonPicture(p.panel, "Home", "ui/btn_home", {x, -60}, 140, p.script, &PauseBtn::Home, o.homeScene);
  x += step;
  if (restart) {
    // Restarting is the Home handler given another scene to load.
    p.restart =
        ButtonPicture(p.panel, "Restart", "ui/btn_restart", {x, -60}, 140, p.script, &PauseBtn::Home, o.restartScene);
    x += step;
  }
  p.resume = ButtonPicture(p.panel, "Resume", "ui/btn_resume", {x, -60}, 180, p.script, &PauseBtn::Resume);
  x += step;
  p.quit = ButtonPicture(p.panel, "Quit", "menu/btn_quit", {x, -60}, 140, p.script, &PauseBtn::Quit);
  // The restart entry is null when that button was left out, hence the check.
  for (mv::GameObject* b : {p.home, p.restart, p.resume, p.quit})
    if (b) BindSoundCue(*b->GetComponent<mv::Button>(), &SoundController::PlayButtonTapSound);
  p.popup->SetActive(false);
  p.script->pausePopup = p.popup;
  return p;
}

// ---- count-down -------------------------------------------------------------------

GameplayTimerParts GameplayTimer(mv::GameObject* parent, int seconds) {
  GameplayTimerParts p;
  // A negative length is not fatal: -5 logs a warning and the timer is built with 0 seconds.
  if (seconds < 0) {
    mv::Log::Warning("GameplayTimer: a count-down of " + std::to_string(seconds) + " s is taken as none");
    seconds = 0;
  }
  p.anchor = parent->CreateChild("TimerAnchor");
  // Shown, the bar sits just under the top banner; parked 200 higher, it is
  // off the canvas.
  p.anchor->transform.SetLocalPosition({0, 385, 0});

  p.bar = Picture(p.anchor, "GpTimer", "ui/timer_bar_back", 0, 0, 560, 72);
  // Replaces the (0, 0) given to Picture, so the bar starts out of view. The position is local to
  // the anchor, whose own place is where the bar rests when shown.
  p.bar->transform.SetLocalPosition(GpTimer::kParkedPosition);
  p.bar->GetComponent<mv::Image>()->raycastTarget = false;
  mv::GameObject* fill = Picture(p.bar, "Fill", "ui/timer_bar_fill", 0, 0, 560, 72);
  auto* fillImg = fill->GetComponent<mv::Image>();
  fillImg->fillMethod = mv::FillMethod::Horizontal;
  fillImg->raycastTarget = false;
  mv::GameObject* text = Label(p.bar, "TimerText", "00 : 00", 20, 8, 320, 48, 34, mv::Color::White());
  text->GetComponent<mv::Text>()->bold = true;
  Picture(p.bar, "Clock", "ui/timer_clock", -276, 4, 96, 96)->GetComponent<mv::Image>()->raycastTarget = false;
  p.timer = p.bar->AddComponent<GpTimer>();
  p.timer->TotalTime(seconds);

  // The time-out panel: scaled to 0 (and so out of reach) until time is up.
  p.timeOutPanel = Backdrop(parent, "TimeOutPanel");
  p.timeOutPanel->transform.SetLocalScale({0, 0, 0});
  mv::GameObject* card = Picture(p.timeOutPanel, "Card", "ui/timeout_panel", 0, 40, 900, 560);
  card->GetComponent<mv::Image>()->raycastTarget = false;
  p.extraTime = Picture(card, "ExtraTime", "ui/btn_extra_time", -170, -175, 260, 120);
  auto* pay = p.extraTime->AddComponent<RewardedAdButton>();
  // The reward is addressed by object and method name: the bar is the target because it carries
  // the GpTimer. Moving the timer to another object means changing this target too.
  pay->rewardTarget = p.bar;
  pay->rewardMethod = "RewardCallBackTimeIncrease";
  auto* payButton = p.extraTime->AddComponent<mv::Button>();
  BindSoundCue(*payButton, &SoundController::PlayButtonTapSound);
  payButton->Bind(pay, &RewardedAdButton::ShowRewardedVideo);
  p.giveUp = Picture(card, "GiveUp", "ui/btn_no", 170, -175, 260, 120);
  auto* giveUpButton = p.giveUp->AddComponent<mv::Button>();
  BindSoundCue(*giveUpButton, &SoundController::PlayButtonTapSound);
  giveUpButton->Bind(p.timer, &GpTimer::ClickCancel);
  p.timer->GameOverPanel = p.timeOutPanel;

  // The game-over popup: a red alarm tint that blinks over the play, the
  // title card and the way home. Its image is off until the popup shows.
  p.gameOver = Picture(parent, "GameOver", "ui/alarm_red", 0, 0, 1920, 1080);
  auto* tint = p.gameOver->GetComponent<mv::Image>();
  tint->color = {1, 1, 1, 0.45f};
  // Only the image is switched off; the object stays active with its Gameover script, and the
  // title below is hidden separately by its scale of 0.
  tint->SetEnabled(false);
  mv::GameObject* title = Picture(p.gameOver, "Title", "ui/gameover_panel", 0, 40, 900, 560);
  title->GetComponent<mv::Image>()->raycastTarget = false;
  title->transform.SetLocalScale({0, 0, 0});
  p.gameover = p.gameOver->AddComponent<Gameover>();
  p.gameOverHome = ButtonPicture(title, "Home", "ui/btn_home", {0, -185}, 150, p.gameover, &Gameover::HomeClick);
  BindSoundCue(*p.gameOverHome->GetComponent<mv::Button>(), &SoundController::PlayButtonTapSound);
  // The home button has its own switch besides the title's scale, so showing the title does not
  // yet offer the way out.
  p.gameOverHome->SetActive(false);
  p.gameover->home = p.gameOverHome;
  return p;
}

// ---- gift -------------------------------------------------------------------------

RewardPopupParts RewardPopup(mv::GameObject* parent) {
  RewardPopupParts p;
  p.root = Backdrop(parent, "Reward", 0.6f);

  p.gift = p.root->CreateChild("Gift");
  p.gift->transform.SetLocalPosition({0, -30, 0});
  p.gift->transform.SetSize({400, 400});
  p.gift->transform.SetLocalScale({0, 0, 0});

  mv::GameObject* rays = Picture(p.gift, "Rays", "ui/gift_rays", 0, 20, 640, 640);
  rays->GetComponent<mv::Image>()->raycastTarget = false;
  // One turn in 12 seconds is 30 degrees a second, and since 0 and -360 look the same the loop has
  // no visible jump.
  auto* spin =
      rays->AddComponent<mv::RotationTween>(mv::Vec3{0, 0, 0}, mv::Vec3{0, 0, -360}, 12.0, mv::TweenStyle::Loop);
  // Runs on unscaled time, so the rays keep turning while game time is stopped.
  spin->unscaled = true;

  // The box keeps its raycasts while the rays and the caption give theirs up, so it is the picture
  // that catches taps for the gift's button. It starts on the clip's first frame, so playing the
  // clip begins without a change of picture.
  p.box = Picture(p.gift, "Box", "ui/gift_1", 0, 0, 400, 400);
  auto* clip = p.box->AddComponent<mv::AnimationPlayer>();
  clip->AddClip({kGiftClip, 0.8, false, {"ui/gift_1", "ui/gift_2", "ui/gift_3", "ui/gift_4", "ui/gift_5"}});

  p.caption = Picture(p.gift, "RewardText", "ui/reward_caption", 0, 0, 640, 150);
  p.caption->GetComponent<mv::Image>()->raycastTarget = false;
  p.caption->transform.SetLocalScale({0, 0, 0});
  // Both caption tweens are added switched off and have to be enabled to play. Started together,
  // the caption reaches full size at 0.5 s and goes on rising until 0.8 s, from y 40 to 290.
  auto* grow = p.caption->AddComponent<mv::ScaleTween>(mv::Vec3{0, 0, 1}, mv::Vec3{1, 1, 1}, 0.5);
  grow->ease = mv::Ease::OutBack;
  grow->SetEnabled(false);
  auto* rise = p.caption->AddComponent<mv::PositionTween>(mv::Vec3{0, 40, 0}, mv::Vec3{0, 290, 0}, 0.8);
  rise->ease = mv::Ease::OutExpo;
  rise->SetEnabled(false);

  // The gift's own parts: its throb (off until it has popped in), its button.
  auto* throb = p.gift->AddComponent<mv::ScaleTween>(mv::Vec3{1, 1, 1}, mv::Vec3{1.08f, 1.08f, 1}, 0.45,
                                                     mv::TweenStyle::PingPong);
  throb->ease = mv::Ease::InOutSine;
  // This tween and the pop-in both set the gift's scale; left on, it would overwrite the starting
  // 0 and show the gift at once.
  throb->SetEnabled(false);
  p.script = p.gift->AddComponent<RewardPopUp>();
  auto* button = p.gift->AddComponent<mv::Button>();
  button->Bind(p.script, &RewardPopUp::GiftClick);
  BindSoundCue(*button, &SoundController::PlayButtonTapSound);

  p.root->SetActive(false);
  return p;
}

// ---- well done --------------------------------------------------------------------

WellDonePopupParts WellDonePopup(mv::GameObject* parent) {
  WellDonePopupParts p;
  p.root = Backdrop(parent, "WellDone", 0.6f);
  p.script = p.root->AddComponent<PanelAnimation>();

  struct Part {
    const char* name;
    const char* sprite;
    float x, y, w, h;
    double open;
  };
  // Positions are middles, measured from the backdrop's middle. The card's bottom edge is 10 - 300
  // = -290, and the middle star's top is 360 + 70 = 430, so moving or enlarging either one brings
  // it into an ad's space. The last column is the opening time in seconds; the differing values
  // make the parts finish one after another when they open together.
  const Part parts[] = {
      // The whole card sits above the bottom medium rectangle that shows with it.
      {"Card", "ui/welldone_panel", 0, 10, 900, 600, 0.35},
      {"Ribbon", "ui/welldone_ribbon", 0, 245, 760, 170, 0.45},
      {"StarLeft", "ui/star", -200, 340, 100, 100, 0.55},
      {"StarMiddle", "ui/star", 0, 360, 140, 140, 0.6},  // under the top banner's band
      {"StarRight", "ui/star", 200, 340, 100, 100, 0.65},
      {"Done", "ui/btn_yes", 0, -175, 260, 120, 0.5},
  };
  for (const Part& part : parts) {
    mv::GameObject* g = Picture(p.root, part.name, part.sprite, part.x, part.y, part.w, part.h);
    // The name is compared as text and picks out the one part that takes taps. The same name fills
    // p.done below, which is used right after the loop, so the table must keep an entry called
    // exactly "Done".
    if (std::string_view(part.name) != "Done") g->GetComponent<mv::Image>()->raycastTarget = false;
    auto* anim = g->AddComponent<mv::OpenClose>();
    anim->openDuration = part.open;
    // Closed at first: hidden now, and closed for Animate to open.
    anim->Close();
    g->SetActive(false);
    p.script->anims.emplace_back(anim);
    if (std::string_view(part.name) == "Done") p.done = g;
  }
  auto* done = p.done->AddComponent<mv::Button>();
  // Only the sound is bound here; the button is returned in p.done, where the caller can bind what
  // it should do.
  BindSoundCue(*done, &SoundController::PlayWeldoneButtonTapSound);
  p.root->SetActive(false);
  return p;
}

}  // namespace medivane::prefab
