#pragma once
// The simple pause popup: stops game time and scales its panel in on
// unscaled time; Resume scales it away and sets time running; Home (with a
// scene name) sets time running and loads that scene; Quit leaves the app.
// It does not tell the quit popup that a pause is open.
//
// Parts: `pausePopup` (scene data) is the popup; its child 1 is the panel
// that scales (0 while hidden).
#include <string>

#include "engine/core/behaviour.h"

namespace medivane {

class PauseBtn : public mv::Behaviour {
  MV_SCRIPT(PauseBtn)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<PauseBtn>& m);

  // Scene data.
  mv::Ref<mv::GameObject> pausePopup;

  void PauseBtnMethod();
  void Resume();
  mv::Routine ResumeE();
  void Home(std::string scene);
  void Quit();
};

}  // namespace medivane
