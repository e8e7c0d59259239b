#pragma once
// Opens a well-done popup: each part that flies in (an OpenClose animation
// set up in the scene) is opened in order. Parts already open (or opening)
// are left alone, so a second Animate does not close the popup.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/open_close.h"

namespace medivane {

class PanelAnimation : public mv::Behaviour {
  MV_SCRIPT(PanelAnimation)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<PanelAnimation>& m) { m.Add("Animate", &PanelAnimation::Animate); }

  // Scene data.
  std::vector<mv::Ref<mv::OpenClose>> anims;

  void Animate();
};

}  // namespace medivane
