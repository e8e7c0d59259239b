#include "game/shell/panel_animation.h"

#include <string>

#include "engine/core/log.h"

namespace medivane {

void PanelAnimation::Animate() {
  for (std::size_t i = 0; i < anims.size(); ++i) {
    mv::OpenClose* part = anims[i].get();
    if (!part) {
      // One lost part does not keep the rest of the popup closed.
      mv::Log::Error("PanelAnimation.Animate on '" + gameObject().name + "': part " + std::to_string(i) +
                     " is missing");
      continue;
    }
    if (!part->isOpen()) part->Open();
  }
}

}  // namespace medivane
