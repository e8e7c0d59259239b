/*
 * Start activates one icon by random index, and IconClick passes its address to OpenStorePage with
 * its own name for the log.
 */
#include "game/services/cross_promotion_manager.h"

#include "engine/core/random.h"
#include "game/services/open_link.h"

namespace medivane {

void CrossPromotionManager::Start() { EnableIcon(); }

void CrossPromotionManager::EnableIcon() {
  if (icons.empty()) return;
  const int i = mv::Random::Range(0, static_cast<int>(icons.size()));
  // The other icons are left untouched, so they must start hidden.
  icons[static_cast<std::size_t>(i)]->gameObject().SetActive(true);
}

void CrossPromotionManager::IconClick(std::string url) { OpenStorePage(url, "CrossPromotionManager.IconClick"); }

}  // namespace medivane
