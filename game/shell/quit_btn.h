#pragma once
// The quit confirmation: a popup whose dialog panel (the popup's second
// child) scales in on unscaled time, with the bottom medium rectangle under
// it. From the main menu (isMenu) opening it also stops game time. The
// settings overlay reaches it through QuitBtn::Instance() and sets
// isPauseEnable while its pause is up, so that closing the popup leaves the
// game paused.
#include "engine/core/game_object.h"
#include "game/common/singleton.h"

namespace medivane {

class QuitBtn : public Singleton<QuitBtn> {
  MV_SCRIPT(QuitBtn)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<QuitBtn>& m) {
    m.Add("QuitClicked", &QuitBtn::QuitClicked)
        .Add("QuitBtnMethod", &QuitBtn::QuitBtnMethod)
        .Add("QuitYes", &QuitBtn::QuitYes)
        .Add("No", &QuitBtn::No);
  }

  mv::Ref<mv::GameObject> quitPopup;  // scene data; child 1 is the dialog panel
  bool isMenu = false;                // scene data: opening stops game time
  bool isPauseEnable = false;         // set by the settings overlay while paused

  void QuitClicked();
  void QuitBtnMethod();
  void QuitYes();
  void No();

  static constexpr double kPanelScaleTime = 0.15;
};

}  // namespace medivane
