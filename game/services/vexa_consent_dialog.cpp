/*
 * Asks one consent question at a time: Ask keeps the callback and shows the panel, and Answer
 * saves the choice, hides the panel and then reports it. asking_ turns away a second question as
 * well as a second tap on a button.
 */
#include "game/services/vexa_consent_dialog.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/services/ads_wrapper.h"
#include "game/services/house_ad_network.h"
#include "game/common/my_utils.h"

namespace medivane {

bool VexaConsentDialog::Ask(Answered answered) {
  if (asking_) {
    mv::Log::Info("Vexa consent dialog: already asking");
    return false;
  }
  if (!panel) {
    mv::Log::Error("Vexa consent dialog: there is no panel to show");
    return false;
  }
  asking_ = true;
  answered_ = std::move(answered);
  panel->SetActive(true);
  if (card) card->Open();
  RaiseToFront(*panel);
  return true;
}

void VexaConsentDialog::ShowConsentDialog() {
  // The callback ignores its argument because Answer has already stored the choice that the
  // initialisation reads.
  Ask([](bool) { AdsWrapper::InitializeAdsWithStoredConsent(); });
}

void VexaConsentDialog::Answer(bool consent) {
  if (!asking_) return;
  asking_ = false;
  MyUtils::SetInt(AdsWrapper::ConsentValue, consent ? 1 : 0);
  mv::Log::Info(std::string("Vexa consent dialog: consent ") + (consent ? "given" : "refused"));
  if (panel) panel->SetActive(false);
  // Moved out first, with asking_ already false, so the callback may itself call Ask without its
  // new callback being wiped.
  Answered done = std::move(answered_);
  answered_ = {};
  if (done) mv::Engine::SafeCall(this, consent ? "ConsentYes" : "ConsentNo", [&] { done(consent); });
}

}  // namespace medivane
