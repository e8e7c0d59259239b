/*
 * Shared lookups and service calls for the overlay scripts, which differ in how they take an
 * absence. A missing child or fade throws and so ends the caller's operation, while a missing ad
 * facade or quit popup is logged and the caller carries on. The `who` argument has no effect on
 * behaviour; it only starts the message so the log shows which script asked.
 */
#include "game/shell/overlay_support.h"

#include "engine/core/log.h"
#include "game/services/ads_wrapper.h"
#include "game/shell/fade.h"
#include "game/shell/quit_btn.h"

namespace medivane::overlay {

// Indices count from zero: asking for child 2 of an object with two children throws, and the
// message reports both numbers.
mv::GameObject& ChildOf(mv::GameObject& parent, std::size_t index, const char* who) {
  mv::GameObject* c = parent.child(index);
  if (!c)
    throw mv::MissingReference(std::string(who) + ": '" + parent.name + "' has no child " + std::to_string(index) +
                               " (it has " + std::to_string(parent.childCount()) + ")");
  return *c;
}

namespace {
AdsWrapper* Facade(const char* who, const char* placement) {
  AdsWrapper* ads = AdsWrapper::Instance();
  if (!ads) mv::Log::Warning(std::string(who) + ": there is no ad facade; the " + placement + " is not shown");
  return ads;
}
}  // namespace

void TopSmartBanner(const char* who) {
  if (AdsWrapper* ads = Facade(who, "top smart banner")) ads->ShowTopSmartBanner();
}

void BottomMediumRectangle(const char* who) {
  if (AdsWrapper* ads = Facade(who, "bottom medium rectangle")) ads->ShowBottomMediumRectangle();
}

void SetQuitPopupPauseEnable(bool paused, const char* who) {
  QuitBtn* quit = QuitBtn::Instance();
  if (!quit) {
    // Without a quit popup there is nothing to keep in step: the pause itself goes on.
    mv::Log::Error(std::string(who) + ": the scene has no quit popup (QuitBtn)");
    return;
  }
  quit->isPauseEnable = paused;
}

void FadeInFadeOut(const char* who) {
  Fade* fade = Fade::_Fade.get();
  if (!fade) throw mv::MissingReference(std::string(who) + ": there is no screen fade (Fade)");
  fade->FadeInFadeOut();
}

}  // namespace medivane::overlay
