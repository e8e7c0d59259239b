#pragma once
// Shows what lies under the cut once the blood has been wiped away: the rib
// piece's picture and the opening of the chest. The scene points `watch` at
// the blood picture; when its colour alpha has reached 0 the `images` are
// switched on and the `opening` (a clip panel that waits with no width, so
// the beating heart inside it is not seen) gets its size, once.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"

namespace medivane {

class HS_Reveal : public mv::Behaviour {
  MV_SCRIPT(HS_Reveal)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_Reveal>&) {}

  mv::Ref<mv::Image> watch;
  std::vector<mv::Ref<mv::Image>> images;
  mv::Ref<mv::GameObject> opening;
  mv::Vec2 openingSize{};

  void Update() override {
    if (shown_ || !watch || watch->color.a > 0) return;
    shown_ = true;
    for (auto& image : images)
      if (image) image->SetEnabled(true);
    if (opening) opening->transform.SetSize(openingSize);
  }

  bool shown() const { return shown_; }

 private:
  bool shown_ = false;
};

}  // namespace medivane
