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
template <class Fn>
void VisitDrawn(GameObject& g, const Affine2& parentToWorld, const ClipRect& clip, Fn& fn) {
  constexpr bool kWantsClip = std::is_invocable_v<Fn&, GameObject&, const Affine2&, const ClipRect&>;
  for (std::size_t i = 0; i < g.childCount(); ++i) {
    GameObject* c = g.child(i);
    if (!c || !c->activeInHierarchy() || c->destroyPending()) continue;
    const Transform& t = c->transform;
    const Vec3 s = t.localScale();
    const Affine2 world = parentToWorld * Affine2::TRS(t.localPosition().xy(), t.localRotation(), {s.x, s.y});
    if constexpr (kWantsClip) {
      fn(*c, world, clip);
      if (c->childCount() > 0) VisitDrawn(*c, world, ChildClip(*c, world, clip), fn);
    } else {
      fn(*c, world);
      VisitDrawn(*c, world, clip, fn);
    }
  }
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

}  // namespace mv
