/*
 * Shows one own ad when the stored marker is found at start. DisplayAdd keeps the picked index in
 * index_, and OpenLink later uses it to open the page that matches the picture.
 */
#include "game/services/own_ads_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/preference_store.h"
#include "game/services/open_link.h"
#include "game/common/my_constants.h"

namespace medivane {

void OwnAdsManager::Start() {
  mv::PreferenceStore& prefs = mv::Engine::Get().prefs();
  if (prefs.HasKey(MyConstants::OWN_ADS_PREF)) {
    StartCoroutine("ShowAdd");
    prefs.DeleteKey(MyConstants::OWN_ADS_PREF);
  }
}

mv::Routine OwnAdsManager::ShowAdd() {
  co_await mv::Wait(1.0);
  DisplayAdd();
}

void OwnAdsManager::DisplayAdd() {
  if (links.empty()) return;
  index_ = mv::Random::Range(0, static_cast<int>(links.size()));
  img->sprite = links[static_cast<std::size_t>(index_)].sprite;
  Panel->SetActive(true);
}

void OwnAdsManager::OpenLink() {
  // index_ is -1 until an ad has been picked, so a tap before that opens nothing; the panel is
  // hidden either way.
  if (index_ >= 0 && static_cast<std::size_t>(index_) < links.size())
    OpenStorePage(links[static_cast<std::size_t>(index_)].link, "OwnAdsManager.OpenLink");
  else
    mv::Log::Warning("OwnAdsManager.OpenLink: no own ad is on show; nothing to open");
  Panel->SetActive(false);
}

void OwnAdsManager::ClosePanel() { Panel->SetActive(false); }

}  // namespace medivane
