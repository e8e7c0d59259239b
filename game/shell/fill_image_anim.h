#pragma once
// A bar that fills: each time the object is shown the bar empties at once,
// and after waitTime it fills to the end in `duration` with the ease `anim`.
#include "engine/core/behaviour.h"
#include "engine/tween/easing.h"
#include "engine/ui/image.h"

namespace medivane {

class FillImageAnim : public mv::Behaviour {
  MV_SCRIPT(FillImageAnim)
 public:
  // Scene data.
  mv::Ref<mv::Image> bar;
  float waitTime = 0;
  float duration = 1;
  mv::Ease anim = mv::Ease::Linear;

  void OnEnable() override;
};

}  // namespace medivane
