#pragma once
// Shell pieces that several scenes place: the screen fade, the quit popup and
// the decorations of the menus (logo flip-book, hopping title, ceiling
// lights, heartbeat line, falling decorations, blinking eyes, loading bar,
// arrow navigation).
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/tween/easing.h"
#include "engine/ui/button.h"

namespace medivane {
class QuitBtn;
class PanelNavigation;
}  // namespace medivane

namespace medivane::prefab {

// The scene's Fade overlay: a top-level object at the end of the scene (the
// overlay moves itself to the end again when it starts, so build order does
// not matter) with a full-screen black image that starts opaque. The scene
// fades in from it (after 1 s with delayFadeInStart). Its image takes the
// pointer while it is on, so nothing can be tapped during a fade.
mv::GameObject* ScreenFade(mv::Scene& scene, bool delayFadeInStart = false);

// The quit confirmation under `parent`:
//   QuitBtn              QuitBtn script (isMenu as given)
//     QuitPopup          hidden at first; `quitPopup`
//       Dim              full-screen navy veil (takes the pointer)
//       Panel            ui/quit_panel, grows in when the popup opens
//         Yes, No, Close
// Yes -> QuitBtn.QuitYes; No and Close -> QuitBtn.No. A scene opens it by
// binding its quit button to QuitBtn.QuitClicked on `holder`.
struct QuitPopupParts {
  mv::GameObject* holder = nullptr;
  QuitBtn* script = nullptr;
  mv::GameObject* popup = nullptr;
  mv::GameObject* panel = nullptr;
  mv::Button* yes = nullptr;
  mv::Button* no = nullptr;
  mv::Button* close = nullptr;
};
QuitPopupParts QuitPopup(mv::GameObject* parent, bool isMenu);

// A round 160 x 160 menu button with `sprite`, at (x, y) in `parent`.
mv::GameObject* RoundButton(mv::GameObject* parent, std::string name, std::string sprite, float x, float y);

// The heartbeat strip (menu/heartbeat_line), `width` wide and tiled along
// it, scrolling with QuadHeartbeatAnimation.
mv::GameObject* HeartbeatLine(mv::GameObject* parent, float x, float y, float width, float scrollSpeed = -0.5f);

// A top-level layer of falling decorations: an ItemSpawner at height
// `spawnY` dropping a pill and a heart (then a plus and a heart when
// `plusFirst`). The copies are drawn just above this layer, so build it where
// they belong (after the background, before the buttons). `layoutUnit` sets
// the width of the rain: x within +-2.5 layout units.
mv::GameObject* FallingDecorations(mv::Scene& scene, float spawnY = 620.f, float layoutUnit = 108.f,
                                   bool plusFirst = false);

// Blinking eyelids on a patient's face: an eyelid picture at (x, y) in
// `face`, `width` wide (the sprites are 200 x 90 with the eyes 80 apart, so
// scale the width to the face's eye spacing), hidden but for the blinks.
// The frames are patients/eyelids_<CHAR_NO>_<frame>, frames 1 (half shut)
// and 2 (shut), in the selected patient's skin tone.
mv::GameObject* BlinkingEyes(mv::GameObject* face, float x, float y, float width = 200.f);

// The menu emblem (menu/logo_1..7) beating with LogoAnimation.
mv::GameObject* LogoFlipBook(mv::GameObject* parent, float x, float y, float size = 400.f);

// "MEDIVANE" in the hopping title letters, `spacing` apart, centred on (x, y).
// The letters sit at local y = 0 of the returned holder.
mv::GameObject* TitleLetters(mv::GameObject* parent, float x, float y, float spacing = 128.f);

// Two glows under the ceiling lamps, taking turns (LightsScript).
mv::GameObject* CeilingLights(mv::GameObject* parent, mv::Vec2 side, mv::Vec2 middle, float size = 240.f);

// A loading bar (track and fill, 800 x 60) that fills from empty each time it
// is shown: after `waitTime`, in `duration` (FillImageAnim).
mv::GameObject* LoadingBar(mv::GameObject* parent, float x, float y, float waitTime, float duration,
                           mv::Ease ease = mv::Ease::InOutQuad);

// Left and right arrows (ui/btn_arrow_left, _right) at (leftX, y) and
// (rightX, y) in `parent` that slide `strip` between the local x values in
// `positions` (PanelNavigation on the returned holder's script).
PanelNavigation* ArrowNavigation(mv::GameObject* parent, mv::GameObject* strip, std::vector<int> positions, float y,
                                 float leftX, float rightX, float duration = 0.4f, mv::Ease ease = mv::Ease::OutBack);

}  // namespace medivane::prefab
