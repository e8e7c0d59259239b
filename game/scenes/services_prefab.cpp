/*
 * Builds the scene objects that carry the service scripts and connects their buttons. Each
 * function creates the object, adds its script, copies the entries from the links tables into it
 * or into the button bindings, and returns the root. The own-ad panel and the promotion set are
 * built hidden, and their managers sit on a parent that stays active.
 */
#include "game/scenes/services_prefab.h"

#include "engine/ui/button.h"
#include "game/scenes/prefab_helpers.h"
#include "game/services/cross_promo_script.h"
#include "game/services/cross_promotion_manager.h"
#include "game/services/fire_base_custom_callings.h"
#include "game/services/links.h"
#include "game/services/local_notification.h"
#include "game/services/own_ads_manager.h"

namespace medivane::prefab {

mv::GameObject* NotificationsObject(mv::Scene& scene) {
  mv::GameObject* g = scene.CreateObject("LOcalNotification");
  g->AddComponent<LOcalNotification>();
  return g;
}

mv::GameObject* AnalyticsCallingsObject(mv::Scene& scene) {
  mv::GameObject* g = scene.CreateObject("FireBaseCustomCallings");
  g->AddComponent<FireBaseCustomCallings>();
  return g;
}

mv::GameObject* OwnAdsPanel(mv::GameObject* canvas) {
  mv::GameObject* root = canvas->CreateChild("OwnAdsManager");
  root->transform.SetSize({1920, 1080});
  auto* manager = root->AddComponent<OwnAdsManager>();
  // The manager gets the whole list, while the picture below starts with entry 0, so kOwnAds must
  // hold at least one ad.
  for (const auto& ad : links::kOwnAds) manager->links.push_back({ad.sprite, ad.link});

  // The panel is a child and not the manager's own object, so hiding it leaves the manager active.
  mv::GameObject* panel = root->CreateChild("OwnAdPanel");
  panel->transform.SetSize({1920, 1080});
  // The backdrop takes the taps around the picture, so the screen below stays untouched.
  mv::GameObject* backdrop = Picture(panel, "Backdrop", "ui/fade", 0, 0, 1920, 1080);
  backdrop->GetComponent<mv::Image>()->color = {0, 0, 0, 0.65f};

  // Clear of the top banner's band, the close button on the picture's corner.
  mv::GameObject* picture = Picture(panel, "AdPicture", links::kOwnAds[0].sprite, 0, -30, 1080, 720);
  picture->AddComponent<mv::Button>()->Bind(manager, &OwnAdsManager::OpenLink);

  // The picture is 1080 x 720 at (0, -30), so its top right corner is (540, 330). The button's
  // centre lies 15 units inside both edges, and its top reaches 315 + 55 = 370.
  mv::GameObject* close = Picture(panel, "Close", "ui/panel_close", 525, 315, 110, 110);
  close->AddComponent<mv::Button>()->Bind(manager, &OwnAdsManager::ClosePanel);

  manager->Panel = panel;
  manager->img = picture->GetComponent<mv::Image>();
  panel->SetActive(false);
  return root;
}

mv::GameObject* CrossPromoIcon(mv::GameObject* parent, float x, float y, float size) {
  mv::GameObject* icon = Picture(parent, "CrossPromoIcon", "ownads/icon_pet_vet", x, y, size, size);
  auto* script = icon->AddComponent<CrossPromoScript>();
  // The two ends of the throb: the icon grows by 15 percent, from 200 to 230 units at the default
  // size.
  script->defaultScale = 1.0f;
  script->enlargedScale = 1.15f;
  script->anim = mv::Ease::OutQuad;
  icon->AddComponent<mv::Button>()->Bind(script, &CrossPromoScript::GoToLink);
  return icon;
}

mv::GameObject* CrossPromotionSet(mv::GameObject* parent, float x, float y, float size) {
  mv::GameObject* root = parent->CreateChild("CrossPromotionManager");
  root->transform.SetLocalPosition({x, y, 0});
  root->transform.SetSize({size, size});
  auto* manager = root->AddComponent<CrossPromotionManager>();
  int n = 0;
  // The icons are stacked on the same spot and all start hidden, so the manager has to show the
  // one it picks. Each button carries its own copy of the link, which keeps the page right
  // whichever icon is shown.
  for (const auto& entry : links::kCrossPromoIcons) {
    mv::GameObject* icon = Picture(root, "Icon" + std::to_string(++n), entry.sprite, 0, 0, size, size);
    icon->AddComponent<mv::Button>()->Bind(manager, &CrossPromotionManager::IconClick, std::string(entry.link));
    manager->icons.emplace_back(icon->GetComponent<mv::Image>());
    icon->SetActive(false);
  }
  return root;
}

}  // namespace medivane::prefab
