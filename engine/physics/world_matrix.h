#pragma once
// An object's local-to-world matrix, composed the way Transform::LocalToWorld
// composes it (so a collider lies exactly where its picture is drawn), with
// the sines and cosines of recently seen angles remembered: the trigger pass
// walks every collider's parents at every step, and most angles never change.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider_2d.h"

namespace mv::physics_detail {

Affine2 WorldMatrix(const GameObject& obj);

// Writes the box of a local rectangle (centre `offset`, `size`) under `m`
// straight into `out` (the trigger pass does this for every collider at
// every step).
inline void PlaceBox(const Affine2& m, Vec2 offset, Vec2 size, OrientedBox& out) {
  const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  const float cx = m.a * offset.x + m.c * offset.y + m.tx;
  const float cy = m.b * offset.x + m.d * offset.y + m.ty;
  const float xx = m.a * hx, xy = m.b * hx, yx = m.c * hy, yy = m.d * hy;
  const float ex = std::fabs(xx) + std::fabs(yx), ey = std::fabs(xy) + std::fabs(yy);
  out.center = {cx, cy};
  out.halfX = {xx, xy};
  out.halfY = {yx, yy};
  out.minX = cx - ex;
  out.maxX = cx + ex;
  out.minY = cy - ey;
  out.maxY = cy + ey;
  const float area = std::fabs(xx * yy - xy * yx);
  // One sum is finite only if all four bounds are.
  out.valid = area > 0.f && std::isfinite(area) && std::isfinite(out.minX + out.maxX + out.minY + out.maxY);
}

inline bool BoundsOverlap(const OrientedBox& a, const OrientedBox& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

}  // namespace mv::physics_detail
