#pragma once
// Shows what lies under the cut once the blood has been wiped away: the rib
// piece's picture and the opening of the chest. The scene points `watch` at
// the blood picture; when its colour alpha has reached 0 the `images` are
// switched on and the `opening` (a clip panel that waits with no width, so
// the beating heart inside it is not seen) gets its size, once. When the
// retractor has spread the opening and closed it again, the chest closes
// over: the opening shuts and the `bone` (the rib piece with its cuts and
// clips) goes under the skin, so the stitches close skin, not bone.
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
  mv::Ref<mv::GameObject> bone;

  void Update() override {
    if (!shown_) {
      if (!watch || watch->color.a > 0) return;
      shown_ = true;
      for (auto& image : images)
        if (image) image->SetEnabled(true);
      if (opening) opening->transform.SetSize(openingSize);
      return;
    }
    if (closed_ || !opening) return;
    const float width = opening->transform.size().x;
    if (width > openingSize.x + kSpread) spread_ = true;
    if (!spread_ || width > openingSize.x + 1) return;
    closed_ = true;
    opening->transform.SetSize({0, openingSize.y});
    if (bone) bone->SetActive(false);
  }

  bool shown() const { return shown_; }
  bool closed() const { return closed_; }

  // How much wider than at first the opening must have been spread.
  static constexpr float kSpread = 100;

 private:
  bool shown_ = false;
  bool spread_ = false;
  bool closed_ = false;
};

}  // namespace medivane
