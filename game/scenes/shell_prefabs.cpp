/*
 * Builds small object trees for the menus and overlays, fills in the public fields of the scripts
 * on them and binds their buttons. The movement itself is left to those scripts, which reach their
 * pictures through the fields set here. Most functions return the root object; the quit popup and
 * the arrows hand back the script as well or instead, so that a scene can bind to it. Decorative
 * pictures let the pointer through, while the fade and the quit veil keep it in order to block the
 * screen below.
 */
#include "game/scenes/shell_prefabs.h"

#include <array>

#include "engine/core/canvas.h"
#include "engine/ui/audio_source.h"
#include "engine/ui/image.h"
#include "game/scenes/prefab_helpers.h"
#include "game/common/constans.h"
#include "game/shell/eye_close_anim.h"
#include "game/shell/fade.h"
#include "game/shell/fill_image_anim.h"
#include "game/shell/item_spawner.h"
#include "game/shell/letters_animation.h"
#include "game/shell/lights_script.h"
#include "game/shell/logo_animation.h"
#include "game/shell/panel_navigation.h"
#include "game/shell/quad_heartbeat_animation.h"
#include "game/shell/quit_btn.h"

namespace medivane::prefab {
namespace {

constexpr mv::Color kNavyVeil = mv::Color::Hex(0x1f2a44, 0.6f);
// The size of one unstretched tile of the heartbeat strip; HeartbeatLine works out its tiling from
// it.
constexpr float kStripWidth = 1024.f, kStripHeight = 128.f;

// The object must already have an Image, as the result is used unchecked. Returning the image lets
// callers go on to set its colour, fill or material.
mv::Image* NoRaycast(mv::GameObject* g) {
  auto* img = g->GetComponent<mv::Image>();
  img->raycastTarget = false;
  return img;
}

mv::Button* PictureButton(mv::GameObject* parent, std::string name, std::string sprite, float x, float y, float w,
                          float h) {
  mv::GameObject* g = Picture(parent, std::move(name), std::move(sprite), x, y, w, h);
  return g->AddComponent<mv::Button>();
}

// A hidden model for the spawner to copy, with its fall speed and spin already set. It is inactive
// so that the model itself neither shows nor falls.
mv::GameObject* Template(mv::GameObject* parent, std::string name, std::string sprite, float speed, float spin) {
  mv::GameObject* g = Picture(parent, std::move(name), std::move(sprite), 0, 0, 80, 80);
  NoRaycast(g);
  auto* fall = g->AddComponent<FallingDecoration>();
  fall->speed = speed;
  fall->spin = spin;
  g->SetActive(false);
  return g;
}

}  // namespace

mv::GameObject* ScreenFade(mv::Scene& scene, bool delayFadeInStart) {
  mv::GameObject* g = scene.CreateObject("Fade");
  // The object is made in the scene and not under a canvas, so it is given the full canvas size
  // explicitly.
  g->transform.SetSize({mv::Canvas::kWidth, mv::Canvas::kHeight});
  g->AddComponent<mv::Image>("ui/fade");  // opaque at first; takes the pointer
  auto* fade = g->AddComponent<Fade>();
  fade->delayFadeInStart = delayFadeInStart;
  return g;
}

QuitPopupParts QuitPopup(mv::GameObject* parent, bool isMenu) {
  QuitPopupParts q;
  q.holder = parent->CreateChild("QuitBtn");
  q.holder->transform.SetSize({mv::Canvas::kWidth, mv::Canvas::kHeight});
  // The script sits on the holder, which stays active while the popup below it is hidden; on the
  // popup itself it would be switched off together with what it has to open.
  q.script = q.holder->AddComponent<QuitBtn>();
  q.script->isMenu = isMenu;

  q.popup = q.holder->CreateChild("QuitPopup");
  q.popup->transform.SetSize({mv::Canvas::kWidth, mv::Canvas::kHeight});
  mv::GameObject* dim = Picture(q.popup, "Dim", "", 0, 0, mv::Canvas::kWidth, mv::Canvas::kHeight);
  dim->GetComponent<mv::Image>()->color = kNavyVeil;
  q.panel = Picture(q.popup, "Panel", "ui/quit_panel", 0, 20, 900, 560);
  // Starts at scale zero so that the panel can grow in on opening. Its three buttons are children
  // and grow with it.
  q.panel->transform.SetLocalScale({0, 0, 0});
  q.yes = PictureButton(q.panel, "Yes", "ui/btn_yes", -170, -165, 260, 120);
  q.no = PictureButton(q.panel, "No", "ui/btn_no", 170, -165, 260, 120);
  q.close = PictureButton(q.panel, "Close", "ui/panel_close", 420, 250, 110, 110);
  q.yes->Bind(q.script, &QuitBtn::QuitYes);
  q.no->Bind(q.script, &QuitBtn::No);
  q.close->Bind(q.script, &QuitBtn::No);
  // Hidden once the whole tree is built and bound, so that the scene starts with the popup closed.
  q.popup->SetActive(false);
  q.script->quitPopup = q.popup;
  return q;
}

mv::GameObject* RoundButton(mv::GameObject* parent, std::string name, std::string sprite, float x, float y) {
  mv::GameObject* g = Picture(parent, std::move(name), std::move(sprite), x, y, 160, 160);
  g->AddComponent<mv::Button>();
  return g;
}

mv::GameObject* HeartbeatLine(mv::GameObject* parent, float x, float y, float width, float scrollSpeed) {
  mv::GameObject* g = Picture(parent, "HeartbeatLine", "menu/heartbeat_line", x, y, width, kStripHeight);
  mv::Image* img = NoRaycast(g);
  img->material.textureScale = {width / kStripWidth, 1};
  g->AddComponent<QuadHeartbeatAnimation>()->scrollSpeed = scrollSpeed;
  return g;
}

mv::GameObject* FallingDecorations(mv::Scene& scene, float spawnY, float layoutUnit, bool plusFirst) {
  mv::GameObject* layer = scene.CreateObject("FallingDecorations");
  // The spawner is lifted to `spawnY` inside the layer and the models sit at its origin. With the
  // default 620 the lower edge of an 80-unit picture is at 580, above the canvas top at 540, so
  // pieces start out of view.
  mv::GameObject* spawnerObj = layer->CreateChild("Spawner");
  spawnerObj->transform.SetLocalPosition({0, spawnY, 0});
  auto* spawner = spawnerObj->AddComponent<ItemSpawner>();
  spawner->layoutUnit = layoutUnit;
  // `plusFirst` swaps just this first model; the heart is the second one either way. The two spins
  // have opposite signs, so the pieces turn in different directions.
  spawner->items.emplace_back(Template(spawnerObj, plusFirst ? "Plus" : "Pill",
                                       plusFirst ? "menu/decoration_plus" : "menu/decoration_pill", 240.f, 70.f));
  spawner->items.emplace_back(Template(spawnerObj, "Heart", "menu/decoration_heart", 200.f, -45.f));
  return layer;
}

mv::GameObject* BlinkingEyes(mv::GameObject* face, float x, float y, float width) {
  // Keeps the 200 x 90 shape of the sprites: a width of 100 gives a height of 45.
  const float height = width * 90.f / 200.f;
  mv::GameObject* lids = Picture(face, "Eyelids", "", x, y, width, height);
  mv::Image* img = NoRaycast(lids);
  auto* blink = lids->AddComponent<EyeCloseAnim>();
  blink->eyeClose = lids;
  blink->eyesLocation1 = "patients/eyelids_";
  blink->eyesLocation2 = "_";
  // FrameSprite is asked after both name parts are set, as it is the script that puts the frame's
  // name together.
  img->sprite = blink->FrameSprite(1);
  // The image is switched off, not the object: the blink script lives on the same object and would
  // stop with it.
  img->SetEnabled(false);
  return lids;
}

mv::GameObject* LogoFlipBook(mv::GameObject* parent, float x, float y, float size) {
  mv::GameObject* g = Picture(parent, "Logo", "menu/logo_1", x, y, size, size);
  NoRaycast(g);
  g->AddComponent<LogoAnimation>()->logo_location = "menu/logo_";
  return g;
}

mv::GameObject* TitleLetters(mv::GameObject* parent, float x, float y, float spacing) {
  // The strings serve as object names and as sprite name endings, so the second E is "E2" to give
  // it a name and a picture of its own.
  static constexpr std::array<const char*, 8> kLetters{"M", "E", "D", "I", "V", "A", "N", "E2"};
  mv::GameObject* title = parent->CreateChild("Title");
  title->transform.SetLocalPosition({x, y, 0});
  title->transform.SetSize({spacing * kLetters.size(), 170});
  auto* hop = title->AddComponent<LettersAnimation>();
  auto* sound = title->AddComponent<mv::AudioSource>();
  sound->clip = "particles_effect";  // a little sparkle as the letters hop
  sound->volume = 0.25f;
  for (std::size_t i = 0; i < kLetters.size(); ++i) {
    // Centres the row on the holder: with eight letters 128 apart, the first is at (0 - 3.5) * 128
    // = -448 and the last at 448. The subtraction is done in float, because an unsigned index
    // would wrap below zero.
    const float lx = (static_cast<float>(i) - (kLetters.size() - 1) / 2.f) * spacing;
    mv::GameObject* letter =
        Picture(title, std::string("Letter_") + kLetters[i], std::string("menu/letter_") + kLetters[i], lx, 0, 140, 170);
    NoRaycast(letter);
    // Added from left to right, so the script's list follows the order of the word.
    hop->letters.emplace_back(letter);
  }
  return title;
}

mv::GameObject* CeilingLights(mv::GameObject* parent, mv::Vec2 side, mv::Vec2 middle, float size) {
  mv::GameObject* holder = parent->CreateChild("Lights");
  mv::GameObject* s = Picture(holder, "SideLight", "menu/light", side.x, side.y, size, size);
  mv::GameObject* m = Picture(holder, "MidLight", "menu/light", middle.x, middle.y, size, size);
  for (mv::GameObject* g : {s, m}) {
    mv::Image* img = NoRaycast(g);
    // White with zero alpha: both glows start invisible and keep the sprite's own colours once the
    // script raises the alpha.
    img->color = {1, 1, 1, 0};
  }
  auto* lights = holder->AddComponent<LightsScript>();
  lights->sideLight = s;
  lights->midLight = m;
  return holder;
}

mv::GameObject* LoadingBar(mv::GameObject* parent, float x, float y, float waitTime, float duration, mv::Ease ease) {
  mv::GameObject* holder = parent->CreateChild("LoadingBar");
  holder->transform.SetLocalPosition({x, y, 0});
  holder->transform.SetSize({800, 60});
  NoRaycast(Picture(holder, "Track", "splash/loading_bar_back", 0, 0, 800, 60));
  // Same place and size as the track and built after it, so the fill covers the track from the
  // left as its amount grows.
  mv::Image* fill = NoRaycast(Picture(holder, "Fill", "splash/loading_bar_fill", 0, 0, 800, 60));
  fill->fillMethod = mv::FillMethod::Horizontal;
  // Empty from the start, so no full bar flashes up before the animation takes over.
  fill->SetFillAmount(0);
  auto* anim = holder->AddComponent<FillImageAnim>();
  anim->bar = fill;
  anim->waitTime = waitTime;
  anim->duration = duration;
  anim->anim = ease;
  return holder;
}

PanelNavigation* ArrowNavigation(mv::GameObject* parent, mv::GameObject* strip, std::vector<int> positions, float y,
                                 float leftX, float rightX, float duration, mv::Ease ease) {
  mv::GameObject* holder = parent->CreateChild("ArrowNavigation");
  auto* nav = holder->AddComponent<PanelNavigation>();
  // The strip is not a child of the holder, so the arrows stay in place while it slides.
  nav->GamePlayPanel = strip;
  nav->positions = std::move(positions);
  nav->duration = duration;
  nav->anim = ease;
  nav->leftArrow = PictureButton(holder, "LeftArrow", "ui/btn_arrow_left", leftX, y, 160, 160);
  nav->rightArrow = PictureButton(holder, "RightArrow", "ui/btn_arrow_right", rightX, y, 160, 160);
  nav->leftArrow->Bind(nav, &PanelNavigation::Left);
  nav->rightArrow->Bind(nav, &PanelNavigation::Right);
  return nav;
}

}  // namespace medivane::prefab
