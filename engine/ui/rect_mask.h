#pragma once
// A clip rectangle for a subtree: a RectMask on a panel object keeps
// everything below the panel inside the panel's own rectangle. The artery
// close-up and the popups use it, so a picture that slides in from the side
// or sticks out of its panel shows, and takes the pointer, only where it lies
// over the panel.
//
// The rectangle is the panel's transform size around its world position,
// times its world scale, taken axis-aligned on the canvas: for a panel turned
// a quarter (or half) the rectangle is exact, for any other angle it is the
// smallest upright rectangle round the turned panel (the renderer can only
// clip to upright rectangles, and the pointer follows what is drawn). A
// mirrored panel (negative scale) clips to the same rectangle as an unmirrored
// one.
//
// What it clips:
//   - the panel's descendants, not the panel's own pictures (they fill the
//     rectangle anyway);
//   - drawing (engine/sdl/renderer.h: the SDL clip rectangle, in window pixels
//     through the letterbox, put back as it was after the panel's subtree);
//   - the pointer raycast (engine/input/event_system.h): a picture under the
//     panel is hit only at points inside the rectangle, so a child sticking
//     out of the panel cannot be tapped where it cannot be seen. The check is
//     plain engine logic and works headless.
// Masks nest: a subtree under several masks is clipped to the intersection of
// their rectangles (possibly empty: then nothing in it is drawn or hit).
// A disabled RectMask, or one being destroyed, clips nothing. Trigger physics
// (colliders and bodies) is not clipped: a tool still meets a target that
// lies outside a panel.
//
// The rectangles travel down the draw-order walk (engine/input/draw_order.h)
// as values, so clipping costs no allocation per frame.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"

namespace mv {

// An upright rectangle on the canvas (canvas units, y up). Edges are inclusive
// for the pointer; an empty rectangle (no area) holds no point.
struct ClipRect {
  float xMin = -std::numeric_limits<float>::infinity();
  float yMin = -std::numeric_limits<float>::infinity();
  float xMax = std::numeric_limits<float>::infinity();
  float yMax = std::numeric_limits<float>::infinity();

  // No clip at all: every point is inside.
  static constexpr ClipRect Everything() { return {}; }
  constexpr bool operator==(const ClipRect&) const = default;

  bool bounded() const {
    return std::isfinite(xMin) || std::isfinite(yMin) || std::isfinite(xMax) || std::isfinite(yMax);
  }
  bool empty() const { return !(xMin < xMax && yMin < yMax); }
  bool Contains(Vec2 p) const { return !empty() && p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  ClipRect Intersect(const ClipRect& o) const {
    return {std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax), std::min(yMax, o.yMax)};
  }

  // The upright rectangle round a `size` rectangle centred on the origin of
  // `localToWorld`. A transform that is not a number clips everything away.
  static ClipRect Around(const Affine2& localToWorld, Vec2 size) {
    const float hw = std::fabs(size.x) * 0.5f, hh = std::fabs(size.y) * 0.5f;
    const float ex = std::fabs(localToWorld.a) * hw + std::fabs(localToWorld.c) * hh;
    const float ey = std::fabs(localToWorld.b) * hw + std::fabs(localToWorld.d) * hh;
    const ClipRect r{localToWorld.tx - ex, localToWorld.ty - ey, localToWorld.tx + ex, localToWorld.ty + ey};
    if (!(std::isfinite(r.xMin) && std::isfinite(r.xMax) && std::isfinite(r.yMin) && std::isfinite(r.yMax)))
      return {0, 0, 0, 0};
    return r;
  }
};

class RectMask final : public Component {
 public:
  RectMask() { clipsChildren_ = true; }
  const char* TypeName() const override { return "RectMask"; }
};

// The clip for the children of `g` (drawn with `localToWorld`) under the clip
// `outer` of `g` itself: `outer` narrowed by every live RectMask on `g`.
inline ClipRect ChildClip(const GameObject& g, const Affine2& localToWorld, const ClipRect& outer) {
  ClipRect clip = outer;
  for (const auto& c : g.components())
    if (c->clipsChildren() && c->enabled() && !c->destroyPending())
      clip = clip.Intersect(ClipRect::Around(localToWorld, g.transform.size()));
  return clip;
}

}  // namespace mv
