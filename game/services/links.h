#pragma once
// The web addresses the game opens: the store pages of the maker's other
// games (own ads and cross-promotion) and the pages of the main menu. They
// are settings of the game, kept together here.
#include <array>

namespace medivane::links {

// The maker's pages, opened from the main menu and the settings.
inline constexpr const char* kStorePage = "https://medivane.example/store/medivane";
inline constexpr const char* kDeveloperPage = "https://medivane.example/developer";
inline constexpr const char* kPrivacyPolicy = "https://medivane.example/privacy";

// The other game that the throbbing cross-promotion icon opens.
inline constexpr const char* kCrossPromoStorePage = "https://medivane.example/store/pet-vet-clinic";

// The own ads shown once after a quit: picture and store page of each.
struct OwnAd {
  const char* sprite;
  const char* link;
};
inline constexpr std::array<OwnAd, 2> kOwnAds{{
    {"ownads/ad_dentist", "https://medivane.example/store/tooth-clinic"},
    {"ownads/ad_pet_vet", "https://medivane.example/store/pet-vet-clinic"},
}};

// The cross-promotion set: one of these icons is shown at random.
inline constexpr std::array<OwnAd, 3> kCrossPromoIcons{{
    {"ownads/icon_dentist", "https://medivane.example/store/tooth-clinic"},
    {"ownads/icon_pet_vet", "https://medivane.example/store/pet-vet-clinic"},
    {"ownads/icon_ambulance", "https://medivane.example/store/ambulance-rescue"},
}};

}  // namespace medivane::links
