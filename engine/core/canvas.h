#pragma once
// The 1920 x 1080 reference canvas (origin at its centre, y up) and how it is
// letterboxed into a window of any size.
#include <algorithm>

#include "engine/core/math.h"

namespace mv {

struct Canvas {
  static constexpr float kWidth = 1920.f;
  static constexpr float kHeight = 1080.f;
};

// Where the canvas lands in a window of w x h pixels (y down).
struct Letterbox {
  float scale = 1;       // window pixels per canvas unit
  float offsetX = 0;     // left edge of the canvas in window pixels
  float offsetY = 0;     // top edge
  float width = Canvas::kWidth, height = Canvas::kHeight;  // canvas size in window pixels

  static Letterbox For(int windowW, int windowH) {
    Letterbox l;
    l.scale = std::min(static_cast<float>(windowW) / Canvas::kWidth, static_cast<float>(windowH) / Canvas::kHeight);
    l.width = Canvas::kWidth * l.scale;
    l.height = Canvas::kHeight * l.scale;
    l.offsetX = (static_cast<float>(windowW) - l.width) * 0.5f;
    l.offsetY = (static_cast<float>(windowH) - l.height) * 0.5f;
    return l;
  }
  // Window pixel -> canvas point.
  Vec2 ToCanvas(Vec2 px) const {
    return {(px.x - offsetX) / scale - Canvas::kWidth * 0.5f, Canvas::kHeight * 0.5f - (px.y - offsetY) / scale};
  }
  // Canvas point -> window pixel.
  Vec2 ToWindow(Vec2 c) const {
    return {offsetX + (c.x + Canvas::kWidth * 0.5f) * scale, offsetY + (Canvas::kHeight * 0.5f - c.y) * scale};
  }
};

}  // namespace mv
