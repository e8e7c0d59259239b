#pragma once
// A heart-wall spot of the heart-repair popup (tagged "_HeartWall", with a
// trigger collider): a wall pipe fixes itself here and tells the spot
// "DisableHint", which hides the mark of the free spot.
#include "engine/core/behaviour.h"

namespace medivane {

class HER_PipeWall : public mv::Behaviour {
  MV_SCRIPT(HER_PipeWall)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HER_PipeWall>& m) {
    m.Add("DisableHint", &HER_PipeWall::DisableHint);
  }

  mv::Ref<mv::GameObject> hint;  // marks the free spot

  void DisableHint() { hint->SetActive(false); }
};

}  // namespace medivane
