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
#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace mv {

namespace detail {
template <class Fn>
void VisitDrawn(GameObject& g, const Affine2& parentToWorld, Fn& fn) {
  for (std::size_t i = 0; i < g.childCount(); ++i) {
    GameObject* c = g.child(i);
    if (!c || !c->activeInHierarchy() || c->destroyPending()) continue;
    const Transform& t = c->transform;
    const Vec3 s = t.localScale();
    const Affine2 world = parentToWorld * Affine2::TRS(t.localPosition().xy(), t.localRotation(), {s.x, s.y});
    fn(*c, world);
    VisitDrawn(*c, world, fn);
  }
}
}  // namespace detail

// Calls fn(GameObject&, const Affine2& localToWorld) for every drawn object,
// bottom-most first.
template <class Fn>
void ForEachInDrawOrder(Engine& engine, Fn&& fn) {
  const Affine2 identity{};
  detail::VisitDrawn(engine.activeScene().root(), identity, fn);
  detail::VisitDrawn(engine.persistentScene().root(), identity, fn);
}

}  // namespace mv
