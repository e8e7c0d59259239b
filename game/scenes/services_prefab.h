#pragma once
// The scene objects of the services: the reminder, the own-ad panel, the
// cross-promotion icons and the bindable analytics helper.
#include "engine/core/engine.h"

namespace medivane::prefab {

// The daily reminder's object (LOcalNotification). Put it in the start-up
// scene; the first one lives on over scene loads, later copies remove
// themselves.
mv::GameObject* NotificationsObject(mv::Scene& scene);

// The FireBaseCustomCallings helper, for scenes that bind LevelStartCall.
mv::GameObject* AnalyticsCallingsObject(mv::Scene& scene);

// The own-ads manager under `canvas` with its full-screen panel (hidden): a
// dimmed backdrop, the ad picture (a tap opens the ad's store page) and a
// close button. Build it last so that the panel is drawn above the screen.
// The ads are links::kOwnAds.
mv::GameObject* OwnAdsPanel(mv::GameObject* canvas);

// A throbbing cross-promotion icon at (x, y) in `parent`, `size` wide and
// high; a tap opens links::kCrossPromoStorePage.
mv::GameObject* CrossPromoIcon(mv::GameObject* parent, float x, float y, float size = 200);

// The cross-promotion set at (x, y) in `parent`: one icon of
// links::kCrossPromoIcons, picked at random at start, each opening its own page.
mv::GameObject* CrossPromotionSet(mv::GameObject* parent, float x, float y, float size = 200);

}  // namespace medivane::prefab
