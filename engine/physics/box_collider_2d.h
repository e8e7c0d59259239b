#pragma once
// Trigger colliders. Every collider in this game is a trigger: it reports
// contacts and never pushes anything. A Body marks an object whose colliders
// move (a dragged tool); only pairs with at least one body collider meet, so
// the targets lying on the patient never hear of each other.
//
// Create colliders with GameObject::AddComponent (or copy them with
// Instantiate); the physics system of the running engine picks them up at its
// next fixed step.
#include <array>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace mv {

class PhysicsSystem;

// A collider's rectangle in world space: the image of its local rectangle
// through the object's transform chain. Without shear (the usual case) it is
// the box of the world position, z rotation and lossy scale; under a rotated
// child of a non-uniformly scaled parent it is the parallelogram the picture
// is drawn as.
struct OrientedBox {
  Vec2 center{};
  Vec2 halfX{};  // from the centre to the middle of the local right edge
  Vec2 halfY{};  // from the centre to the middle of the local top edge
  float minX = 0, minY = 0, maxX = 0, maxY = 0;  // the world bounding box
  bool valid = false;                            // finite and with an area

  // Corners counter-clockwise in local terms: bottom-left, bottom-right,
  // top-right, top-left.
  std::array<Vec2, 4> Corners() const;
  // Separating-axis test; boxes that only touch count as overlapping. An
  // invalid box (shrunk to nothing, or not finite) overlaps nothing.
  bool Overlaps(const OrientedBox& o) const;
  bool Contains(Vec2 p) const;

  // The box of a local rectangle (centre `offset`, `size`) under `localToWorld`.
  static OrientedBox FromLocal(const Affine2& localToWorld, Vec2 offset, Vec2 size);
};

class BoxCollider2D : public Component {
 public:
  BoxCollider2D();
  BoxCollider2D(const BoxCollider2D& o);  // Instantiate: a new collider with the same shape
  BoxCollider2D& operator=(const BoxCollider2D&) = delete;
  ~BoxCollider2D() override;
  const char* TypeName() const override { return "BoxCollider2D"; }

  // Size in the object's local units. Until SetSize is called the collider
  // follows its transform's rectangle (width, height) as it is at each step,
  // so a UI element and its collider stay the same shape.
  Vec2 size() const;
  void SetSize(Vec2 s);  // a negative extent is logged and taken as positive
  bool followsRect() const { return !explicitSize_; }
  void FollowRect();     // back to following the transform's rectangle
  // Centre of the rectangle in the object's local units.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 o);

  // Switching a collider off ends its contacts at once and without exit
  // events; switched on again it starts new contacts (enter) at the next step.
  void SetEnabled(bool on) override;

  // The world rectangle as the transforms stand now.
  OrientedBox WorldBox() const;

 private:
  friend class PhysicsSystem;
  static constexpr std::uint32_t kNoProxy = 0xffffffffu;
  Vec2 size_{};
  Vec2 offset_{};
  bool explicitSize_ = false;
  PhysicsSystem* system_ = nullptr;
  std::uint32_t proxy_ = kNoProxy;
};

// Marks the object's own colliders as moving ones. Colliders on children are
// not covered; give the child its own Body if it moves on its own. A disabled
// Body counts as absent: its colliders turn static, and contacts that no
// longer have a body end without exit events.
class Body : public Component {
 public:
  Body();
  Body(const Body& o);
  Body& operator=(const Body&) = delete;
  ~Body() override;
  const char* TypeName() const override { return "Body"; }
  void SetEnabled(bool on) override;
};

}  // namespace mv
