#pragma once
// The scrolling heartbeat line: each frame the texture offset of the strip's
// material is game time x scrollSpeed (its fraction, in [0, 1), which is all
// a tiling strip shows), so the trace runs steadily across the strip (half a
// strip a second by default).
//
// The scroll goes into the x offset and y stays 0. Our heartbeat strips
// (menu/heartbeat_line) lie horizontally and tile along x, so x is the axis
// the trace runs along; scrolling y would only slide the band up and down
// inside itself. With a negative speed the trace moves to the right. The
// renderer wraps the strip round without a seam at every offset
// (engine/sdl/renderer.h, "Wrapped textures").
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
