#pragma once
// Arrow navigation along a strip of panels: Right and Left slide the strip
// to the local x of the next or previous panel. The arrows are greyed out at
// the ends (the right one at panel 4, the left one at panel 0).
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/tween/easing.h"
#include "engine/ui/button.h"

namespace medivane {

class PanelNavigation : public mv::Behaviour {
  MV_SCRIPT(PanelNavigation)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<PanelNavigation>& m) {
    m.Add("Right", &PanelNavigation::Right).Add("Left", &PanelNavigation::Left);
  }

  // Scene data.
  mv::Ref<mv::GameObject> GamePlayPanel;  // the strip
  std::vector<int> positions;             // local x of each panel
  float duration = 0.4f;
  mv::Ease anim = mv::Ease::OutBack;
  mv::Ref<mv::Button> rightArrow;
  mv::Ref<mv::Button> leftArrow;
  // Set by the script.
  int selectedIndex = 0;

  void Update() override;
  void Right();
  void Left();

 private:
  void MoveToSelected();
};

}  // namespace medivane
