#pragma once
// Pieces the patient and gameplay selections share: the top row (back
// button, settings gear) below the top banner, a small pop on the cards when
// they are tapped, and the scene-wide overlays every selection screen carries.
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"

namespace medivane::prefab {

// The top row sits under the top smart banner (the top 110 units of the canvas).
inline constexpr float kSelectionTopRowY = 350;

// A round back button (select/btn_back) at the left of the top row; a tap
// plays the tap cue and loads `scene`.
mv::GameObject* BackButton(mv::GameObject* canvas, std::string scene);

// A short grow-and-settle of the button's object on every accepted tap.
void PopOnClick(mv::Button& button);

// What every selection screen carries over its play: the settings gear (its
// home button leads to the main menu; a menu has no pause button), the quit
// popup the settings control needs, the sound controller, the ads layer and
// the screen fade. Build it last.
void SelectionOverlays(mv::Scene& scene, mv::GameObject* canvas);

}  // namespace medivane::prefab
