#pragma once
// The scrolling heartbeat line: each frame the texture offset of the strip's
// material is game time x scrollSpeed, so the trace runs steadily across the
// strip (half a strip a second by default).
//
// Our heartbeat strips (menu/heartbeat_line) tile along x, so the scroll goes
// into the x offset; with a negative speed the trace moves to the right.
#include "engine/core/behaviour.h"
#include "engine/ui/image.h"

namespace medivane {

class QuadHeartbeatAnimation : public mv::Behaviour {
  MV_SCRIPT(QuadHeartbeatAnimation)
 public:
  float scrollSpeed = -0.5f;       // scene data: strips per second
  mv::Ref<mv::Image> lineRenderer;  // set at start: the image of this object

  void Start() override;
  void Update() override;
};

}  // namespace medivane
