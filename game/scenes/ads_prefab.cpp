/*
 * Builds the ads layer from plain objects and components, or hands back the live one. AdsLayer
 * looks for a layer first; failing that, it creates the root with its facade and lets Network,
 * AppOpen and Consent add their children. The networks and the app-open ad share FullScreen for
 * their picture views. Views, banner slots and the consent panel start inactive, and their buttons
 * are bound by method name to the object that carries the owning component.
 */
#include "game/scenes/ads_prefab.h"

#include <initializer_list>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/open_close.h"
#include "game/scenes/prefab_helpers.h"
#include "game/services/ads_wrapper.h"
#include "game/services/house_ad_network.h"
#include "game/services/vexa_ads_manager.h"
#include "game/services/vexa_app_open_ad.h"
#include "game/services/vexa_consent_dialog.h"

namespace medivane::prefab {
namespace {

constexpr mv::Color kNavy{0.12f, 0.16f, 0.27f, 1};
constexpr mv::Color kWhite{1, 1, 1, 1};
// Half the 1920 x 1080 layer. Positions count from the centre, so edges lie at plus or minus
// these: the badge at -960 + 70 stands at x -890.
constexpr float kHalfW = 960, kHalfH = 540;
constexpr const char* kSmartBanner = "ads/banner_pet_vet";
constexpr const char* kRectangle = "ads/rect_medivane";
constexpr const char* kHouseMedivane = "ads/house_medivane";
constexpr const char* kHousePetVet = "ads/house_pet_vet";
constexpr const char* kClose = "ads/btn_close";
constexpr const char* kCloseRing = "ads/close_ring";
constexpr const char* kCloseRingTrack = "ads/close_ring_track";
constexpr float kCloseSize = 110, kRingSize = 150;
constexpr const char* kDim = "ui/fade";

struct FullScreenView {
  mv::GameObject* root;
  mv::Image* picture;
  mv::Button* close;
  mv::Image* ring;  // null: the close button works at once
};

// A full-screen picture that takes every tap, marked as an ad, with a close
// button in the top-right corner bound to `closeMethod` on `owner`; with
// `ring`, a ring round the button (over a faint track) that fills clockwise
// from the top while the button cannot be pressed yet.
FullScreenView FullScreen(mv::GameObject* owner, const char* name, const char* sprite, const char* closeMethod,
                          bool ring = false) {
  mv::GameObject* v = Picture(owner, name, sprite, 0, 0, 2 * kHalfW, 2 * kHalfH);
  auto* picture = v->GetComponent<mv::Image>();
  picture->raycastTarget = true;
  mv::GameObject* badgeBack = Picture(v, "AdBadgeBack", kDim, -kHalfW + 70, kHalfH - 40, 100, 48);
  badgeBack->GetComponent<mv::Image>()->color.a = 0.45f;
  badgeBack->GetComponent<mv::Image>()->raycastTarget = false;
  Label(v, "AdBadge", "Ad", -kHalfW + 70, kHalfH - 40, 100, 48, 32, kWhite);
  // Centred at (870, 450). The ring, 150 wide, reaches 75 further, to x 945 and y 525, and so
  // stays within the picture.
  mv::GameObject* close = Picture(v, "Close", kClose, kHalfW - 90, kHalfH - 90, kCloseSize, kCloseSize);
  auto* button = close->AddComponent<mv::Button>();
  button->Bind(owner, closeMethod);
  mv::Image* fill = nullptr;
  if (ring) {
    mv::GameObject* track = Picture(close, "CloseRingTrack", kCloseRingTrack, 0, 0, kRingSize, kRingSize);
    // Track and ring lie over the button, so neither may catch the tap meant for it.
    track->GetComponent<mv::Image>()->raycastTarget = false;
    fill = Picture(close, "CloseRing", kCloseRing, 0, 0, kRingSize, kRingSize)->GetComponent<mv::Image>();
    fill->raycastTarget = false;
    fill->fillMethod = mv::FillMethod::Radial360;
    fill->fillOrigin = 2;  // from the top
    fill->fillClockwise = true;
    fill->SetFillAmount(0);
  }
  v->SetActive(false);
  return {v, picture, button, fill};
}

mv::GameObject* BannerSlot(mv::GameObject* network, const char* name, const char* sprite, mv::AdSize size) {
  // The medium rectangle goes to the bottom, another size to the top; the slot takes both its
  // place and its size from the result.
  const mv::AdRect r = mv::BannerRect(size, size == mv::AdSize::MediumRectangle ? mv::AdPosition::Bottom : mv::AdPosition::Top);
  mv::GameObject* g = Picture(network, name, sprite, r.center.x, r.center.y, r.size.x, r.size.y);
  g->GetComponent<mv::Image>()->raycastTarget = false;
  g->SetActive(false);
  return g;
}

// Builds one network with its two full-screen views. `creatives` must not be empty, since both
// views take its first entry as their starting picture. Without `banners`, the banner sprites and
// slots stay as the component leaves them.
HouseAdNetwork* Network(mv::GameObject* layer, const char* name, const char* label, float fill, const AdsLayerSettings& s,
                        bool banners, std::initializer_list<const char*> creatives) {
  mv::GameObject* obj = layer->CreateChild(name);
  auto* net = obj->AddComponent<HouseAdNetwork>();
  net->label = label;
  net->SetFillRate(fill);
  net->retryDelay = s.noFillRetrySeconds;
  net->closeUnlockDelay = s.interstitialCloseDelay;
  net->rewardedLength = s.rewardedVideoLength;
  for (const char* c : creatives) net->creatives.emplace_back(c);
  if (banners) {
    net->smartBannerSprite = kSmartBanner;
    net->bannerSprite = kSmartBanner;
    net->rectangleSprite = kRectangle;
    net->bannerSlot = BannerSlot(obj, "BannerSlot", kSmartBanner, mv::AdSize::SmartBanner);
    net->largeBannerSlot = BannerSlot(obj, "LargeBannerSlot", kRectangle, mv::AdSize::MediumRectangle);
  }
  // The only view here that asks for a ring; the rewarded one shows a count-down instead, and its
  // ring pointer stays null.
  const FullScreenView inter = FullScreen(obj, "Interstitial", *creatives.begin(), "CloseInterstitial", true);
  net->interstitialView = inter.root;
  net->interstitialPicture = inter.picture;
  net->interstitialClose = inter.close;
  net->interstitialRing = inter.ring;
  const FullScreenView rew = FullScreen(obj, "Rewarded", *creatives.begin(), "CloseRewarded");
  net->rewardedView = rew.root;
  net->rewardedPicture = rew.picture;
  net->rewardedClose = rew.close;
  // The count-down in the bottom-left corner, on a dark pill.
  mv::GameObject* back = Picture(rew.root, "CountdownBack", kDim, -kHalfW + 260, -kHalfH + 70, 420, 84);
  back->GetComponent<mv::Image>()->color.a = 0.45f;
  back->GetComponent<mv::Image>()->raycastTarget = false;
  // Same centre and size as the pill, and created after it so that the text is drawn on top:
  // centred at x -700, it spans -910 to -490.
  mv::GameObject* count = Label(rew.root, "Countdown", "Reward in 5", -kHalfW + 260, -kHalfH + 70, 420, 84, 44, kWhite);
  net->rewardedCountdown = count->GetComponent<mv::Text>();
  return net;
}

VexaAppOpenAd* AppOpen(mv::GameObject* layer, const AdsLayerSettings& s) {
  mv::GameObject* obj = layer->CreateChild("AppOpenAd");
  auto* ad = obj->AddComponent<VexaAppOpenAd>();
  ad->fillRate = s.appOpenFillRate;
  const FullScreenView v = FullScreen(obj, "View", kHouseMedivane, "CloseAppOpenAd");
  // Moved to the front of the child list, so the greeting is drawn beneath the badge and the close
  // button.
  Label(v.root, "Welcome", "Welcome back!", 0, kHalfH - 60, 700, 84, 52, kWhite)->SetSiblingIndex(0);
  ad->view = v.root;
  return ad;
}

VexaConsentDialog* Consent(mv::GameObject* layer) {
  mv::GameObject* obj = layer->CreateChild("ConsentDialog");
  auto* dialog = obj->AddComponent<VexaConsentDialog>();
  mv::GameObject* panel = Picture(obj, "Panel", kDim, 0, 0, 2 * kHalfW, 2 * kHalfH);
  panel->GetComponent<mv::Image>()->color.a = 0.6f;
  mv::GameObject* card = Picture(panel, "Card", "ads/consent_panel", 0, 0, 900, 560);
  auto* pop = card->AddComponent<mv::OpenClose>();
  Label(card, "Title", "Ads in Medivane", 0, 205, 800, 90, 54, kWhite)->GetComponent<mv::Text>()->bold = true;
  Label(card, "Question", "May our ad partners use data about how you play to show you ads that suit you?", 0, 70, 800,
        140, 38, kNavy);
  Label(card, "Note", "Medivane stays free either way. You can change this in the settings.", 0, -45, 800, 60, 28,
        kNavy);
  // One row per answer: the x values of -170 and 170 place the two buttons evenly about the card's
  // middle, and the method is looked up on the dialog's object.
  struct {
    const char* name;
    const char* sprite;
    float x;
    const char* method;
  } const answers[] = {{"Yes", "ui/btn_yes", -170, "ConsentYes"}, {"No", "ui/btn_no", 170, "ConsentNo"}};
  for (const auto& a : answers) {
    mv::GameObject* b = Picture(card, a.name, a.sprite, a.x, -180, 260, 120);
    b->AddComponent<mv::Button>()->Bind(obj, a.method);
  }
  // Only the panel is hidden. The object with the dialog component stays active and can show it
  // later.
  panel->SetActive(false);
  dialog->panel = panel;
  dialog->card = pop;
  return dialog;
}

// Finds a layer to reuse, or returns null. The registered facade is tried first, then the root
// objects of the given scene and of the persistent one, matched by name and by component. Objects
// waiting to be destroyed are passed over, so a dying layer is never handed out.
mv::GameObject* FindLayer(mv::Scene& scene) {
  if (AdsWrapper* live = AdsWrapper::Instance(); live && !live->gameObject().destroyPending()) return &live->gameObject();
  for (mv::Scene* s : {&scene, &mv::Engine::Get().persistentScene()})
    for (mv::GameObject* g : s->rootObjects())
      if (g->name == kAdsLayerName && !g->destroyPending() && g->GetComponent<AdsWrapper>()) return g;
  return nullptr;
}

}  // namespace

// Returns a reference to one shared object, made on first use. Changes to it count only until the
// layer is built, because a layer that is found is returned without reading the settings.
AdsLayerSettings& AdsLayerSettings::Current() {
  static AdsLayerSettings settings;
  return settings;
}

mv::GameObject* AdsLayer(mv::Scene& scene) { return AdsLayer(scene, AdsLayerSettings::Current()); }

mv::GameObject* AdsLayer(mv::Scene& scene, const AdsLayerSettings& settings) {
  if (mv::GameObject* existing = FindLayer(scene)) {
    // Last among its siblings means drawn above them.
    existing->SetAsLastSibling();
    return existing;
  }
  mv::GameObject* layer = scene.CreateObject(kAdsLayerName);
  layer->transform.SetSize({2 * kHalfW, 2 * kHalfH});
  auto* facade = layer->AddComponent<AdsWrapper>();
  // The two networks list the same pictures in opposite order, so their views start with different
  // ones.
  facade->primaryNetwork = Network(layer, "PrimaryAdNetwork", "Primary", settings.primaryFillRate, settings, true,
                                   {kHousePetVet, kHouseMedivane});
  // When switched off, no object is made and the facade's pointer keeps its default.
  if (settings.secondaryNetwork)
    facade->secondaryNetwork = Network(layer, "SecondaryAdNetwork", "Secondary", settings.secondaryFillRate, settings,
                                       false, {kHouseMedivane, kHousePetVet});
  // The result is not stored: unlike the networks and the dialog, the app-open ad is not handed to
  // the facade.
  AppOpen(layer, settings);
  facade->consentDialog = Consent(layer);
  return layer;
}

// Added to the listeners already on the button. The lambda captures nothing, so it holds no
// pointer to a layer that may be gone by the click.
void BindConsentDialog(mv::Button& button) { button.listeners.emplace_back([] { VexaAdsManager::ShowConsentDialog(); }); }

}  // namespace medivane::prefab
