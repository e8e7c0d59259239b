#pragma once
// What the pause, settings, timer and popup scripts share: looking up the
// parts of their own objects (a missing part throws MissingReference with a
// message naming it, which the engine logs; the rest of that operation is
// skipped), and the two banner placements of the ad facade.
#include <cstddef>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace medivane::overlay {

// Child `index` of `parent`.
mv::GameObject& ChildOf(mv::GameObject& parent, std::size_t index, const char* who);

// The component T of `g`; `what` names it for the message ("an Image").
template <class T>
T& ComponentOf(mv::GameObject& g, const char* who, const char* what) {
  T* c = g.GetComponent<T>();
  if (!c) throw mv::MissingReference(std::string(who) + ": '" + g.name + "' has no " + what);
  return *c;
}

// The top smart banner and the bottom medium rectangle, through the live ad
// facade. Ads never hold up the game: with no facade the request is logged
// and the caller goes on.
void TopSmartBanner(const char* who);
void BottomMediumRectangle(const char* who);

// isPauseEnable of the scene's quit popup (QuitBtn::Instance()). A scene
// without one is a scene mistake: it is logged as an error, and the pause or
// resume that asked goes on (there is no quit popup to keep in step).
void SetQuitPopupPauseEnable(bool paused, const char* who);

// FadeInFadeOut on the live screen fade (Fade::_Fade); throws
// MissingReference when the scene has none.
void FadeInFadeOut(const char* who);

}  // namespace medivane::overlay
