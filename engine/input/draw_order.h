#pragma once
// The order in which objects are drawn, which is also the order raycasts see
// them in (the last one drawn is the top-most):
//   1. the active scene, then the persistent (DontDestroyOnLoad) scene, so the
//      objects that outlive scene loads (the sound controller, the ad facade,
//      the screen fade) lie above the scene being played;
//   2. inside a scene, its top-level objects in order, each object before its
//      children, later siblings on top of earlier ones.
// An inactive object and everything under it is not drawn; neither is an
// object that is being destroyed. The ads layer of the platform lies above
// all of this and is not part of the scene graph.
//
// The walk can also hand each object the clip rectangle it is drawn under:
// the intersection of the RectMasks of its ancestors (engine/ui/rect_mask.h),
// or ClipRect::Everything() when none clips it. The clip goes down the walk
// by value, so a subtree's clip ends with the subtree.
#include <type_traits>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/ui/rect_mask.h"

namespace mv {

namespace detail {
// The object's local transform. Most objects are not turned: for them the
// matrix is built without a sine and a cosine, to the same numbers.
inline Affine2 LocalMatrix(const Transform& t) {
  const Vec3 s = t.localScale();
  const Vec2 at = t.localPosition().xy();
  const float degrees = t.localRotation();
  if (degrees == 0) return {s.x, degrees * s.x, -degrees * s.y, s.y, at.x, at.y};  // sin(+-0) is +-0
  return Affine2::TRS(at, degrees, {s.x, s.y});
}

inline bool Drawn(const GameObject* c) { return c && c->activeInHierarchy() && !c->destroyPending(); }

template <class Fn>
void VisitDrawn(GameObject& g, const Affine2& parentToWorld, const ClipRect& clip, Fn& fn) {
  constexpr bool kWantsClip = std::is_invocable_v<Fn&, GameObject&, const Affine2&, const ClipRect&>;
  for (std::size_t i = 0; i < g.childCount(); ++i) {
    GameObject* c = g.child(i);
    if (!Drawn(c)) continue;
    const Affine2 world = parentToWorld * LocalMatrix(c->transform);
    if constexpr (kWantsClip) {
      fn(*c, world, clip);
      if (c->childCount() > 0) VisitDrawn(*c, world, ChildClip(*c, world, clip), fn);
    } else {
      fn(*c, world);
      VisitDrawn(*c, world, clip, fn);
    }
  }
}

// The same objects the other way round, top-most first; true as soon as fn
// says it is done.
template <class Fn>
bool VisitDrawnTopFirst(GameObject& g, const Affine2& parentToWorld, const ClipRect& clip, Fn& fn) {
  for (std::size_t i = g.childCount(); i-- > 0;) {
    GameObject* c = g.child(i);
    if (!Drawn(c)) continue;
    const Affine2 world = parentToWorld * LocalMatrix(c->transform);
    // Its children lie above it.
    if (c->childCount() > 0 && VisitDrawnTopFirst(*c, world, ChildClip(*c, world, clip), fn)) return true;
    if (fn(*c, world, clip)) return true;
  }
  return false;
}
}  // namespace detail

// Calls fn(GameObject&, const Affine2& localToWorld) for every drawn object,
// bottom-most first; or fn(GameObject&, const Affine2&, const ClipRect& clip)
// when fn takes the clip as well.
template <class Fn>
void ForEachInDrawOrder(Engine& engine, Fn&& fn) {
  const Affine2 identity{};
  const ClipRect everything = ClipRect::Everything();
  detail::VisitDrawn(engine.activeScene().root(), identity, everything, fn);
  detail::VisitDrawn(engine.persistentScene().root(), identity, everything, fn);
}

// Calls fn(GameObject&, const Affine2& localToWorld, const ClipRect& clip) for
// the drawn objects top-most first (the reverse of ForEachInDrawOrder) until
// it returns true; true when it did.
template <class Fn>
bool ForEachTopFirst(Engine& engine, Fn&& fn) {
  const Affine2 identity{};
  const ClipRect everything = ClipRect::Everything();
  return detail::VisitDrawnTopFirst(engine.persistentScene().root(), identity, everything, fn) ||
         detail::VisitDrawnTopFirst(engine.activeScene().root(), identity, everything, fn);
}

}  // namespace mv
