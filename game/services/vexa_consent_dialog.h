#pragma once
// The ad plug-in's consent dialog: may our ad partners use the player's data
// to choose the ads they show? It asks before the ads start on the first
// launch, and again whenever the settings call ShowConsentDialog. The answer
// is stored as the integer preference "setConsent": 1 for yes, 0 for no.
//
// The script sits on an object that stays active; `panel` (the dimmed
// backdrop that takes every tap, with the card and its Yes / No buttons) is
// shown only while asking. The buttons are bound to ConsentYes / ConsentNo.
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/ui/open_close.h"

namespace medivane {

class VexaConsentDialog : public mv::Behaviour {
  MV_SCRIPT(VexaConsentDialog)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<VexaConsentDialog>& m) {
    m.Add("ConsentYes", &VexaConsentDialog::ConsentYes);
    m.Add("ConsentNo", &VexaConsentDialog::ConsentNo);
    m.Add("ShowConsentDialog", &VexaConsentDialog::ShowConsentDialog);
  }

  // Scene data.
  mv::Ref<mv::GameObject> panel;
  mv::Ref<mv::OpenClose> card;  // optional: the card's pop-in

  using Answered = std::function<void(bool consent)>;
  // Shows the dialog; `answered` runs once the answer is stored. Refused
  // (false, logged) while the dialog is already asking.
  bool Ask(Answered answered);
  // Asks again: the new answer replaces the stored one and the ad networks
  // are initialised again with it.
  void ShowConsentDialog();
  void ConsentYes() { Answer(true); }
  void ConsentNo() { Answer(false); }
  bool asking() const { return asking_; }

 private:
  void Answer(bool consent);
  Answered answered_{};
  bool asking_ = false;
};

}  // namespace medivane
