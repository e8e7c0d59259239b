#pragma once
// The cross-promotion set: of several icons, all hidden at first, one picked
// at random is shown; each icon's button opens its own address.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"

namespace medivane {

class CrossPromotionManager : public mv::Behaviour {
  MV_SCRIPT(CrossPromotionManager)
 public:
  // ---- scene data ----
  std::vector<mv::Ref<mv::Image>> icons;

  static void RegisterMethods(mv::MethodTableBuilder<CrossPromotionManager>& m) {
    m.Add("EnableIcon", &CrossPromotionManager::EnableIcon);
    m.Add("IconClick", &CrossPromotionManager::IconClick);
  }

  void Start() override;
  // Shows one icon, picked at random.
  void EnableIcon();
  // Opens `url` (each icon's button passes its own address).
  void IconClick(std::string url);
};

}  // namespace medivane
