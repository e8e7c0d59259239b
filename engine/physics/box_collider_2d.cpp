/*
 * Gives colliders their shape and world box, tests boxes for overlap, and tells the physics system
 * about changes. A collider registers on construction, which sets system_; its setters then report
 * through that pointer so the system can refresh its own copy of the shape. Bodies have no such
 * link and only announce that some body changed.
 */
#include "engine/physics/box_collider_2d.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/world_matrix.h"

namespace mv {
namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 Perp(Vec2 v) { return {-v.y, v.x}; }

// Whether `axis` separates the two boxes (strictly: touching is no gap).
bool Separates(const OrientedBox& a, const OrientedBox& b, Vec2 d, Vec2 axis) {
  // The axis need not have unit length, since the distance and both radii scale alike. With half
  // widths of 1 and centres 2 apart along x, 2 > 1 + 1 is false, so touching boxes are not
  // separated.
  const float dist = std::fabs(Dot(d, axis));
  const float ra = std::fabs(Dot(a.halfX, axis)) + std::fabs(Dot(a.halfY, axis));
  const float rb = std::fabs(Dot(b.halfX, axis)) + std::fabs(Dot(b.halfY, axis));
  return dist > ra + rb;
}

bool AxisAligned(const OrientedBox& b) { return b.halfX.y == 0.f && b.halfY.x == 0.f; }

std::string Describe(Vec2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }

}  // namespace

// ---- OrientedBox ----------------------------------------------------------------

OrientedBox OrientedBox::FromLocal(const Affine2& m, Vec2 offset, Vec2 size) {
  OrientedBox b;
  physics_detail::PlaceBox(m, offset, size, b);
  return b;
}

std::array<Vec2, 4> OrientedBox::Corners() const {
  return {center - halfX - halfY, center + halfX - halfY, center + halfX + halfY, center - halfX + halfY};
}

bool OrientedBox::Overlaps(const OrientedBox& o) const {
  if (!valid || !o.valid || !physics_detail::BoundsOverlap(*this, o)) return false;
  // Two unrotated boxes: the bounding boxes were the whole test.
  if (AxisAligned(*this) && AxisAligned(o)) return true;
  const Vec2 d = o.center - center;
  // The normals of both boxes' edges are the only axes needed. Perp is used because under shear
  // halfX is no longer at right angles to the edges along halfY.
  return !Separates(*this, o, d, Perp(halfX)) && !Separates(*this, o, d, Perp(halfY)) &&
         !Separates(*this, o, d, Perp(o.halfX)) && !Separates(*this, o, d, Perp(o.halfY));
}

// ---- BoxCollider2D ----------------------------------------------------------------

BoxCollider2D::BoxCollider2D() : Component(Family::Collider) {
  if (auto* s = PhysicsSystem::Current())
    s->Register(*this);
  else
    Log::Warning("BoxCollider2D created while no physics system runs: it will never touch anything");
}

// system_ and proxy_ are left out of the copy, so the new collider starts unregistered and gets a
// slot of its own.
BoxCollider2D::BoxCollider2D(const BoxCollider2D& o)
    : Component(o), size_(o.size_), offset_(o.offset_), explicitSize_(o.explicitSize_) {
  if (auto* s = PhysicsSystem::Current())
    s->Register(*this);
  else
    Log::Warning("BoxCollider2D copied while no physics system runs: it will never touch anything");
}

BoxCollider2D::~BoxCollider2D() {
  // Null if no system was running at construction, or if the system went first and cleared it.
  if (system_) system_->Unregister(*this);
}

Vec2 BoxCollider2D::size() const {
  if (explicitSize_) return size_;
  const Vec2 r = transform().size();
  return {std::fabs(r.x), std::fabs(r.y)};
}

void BoxCollider2D::SetSize(Vec2 s) {
  // Checked before the sign, so infinities and NaN never reach size_.
  if (!std::isfinite(s.x) || !std::isfinite(s.y)) {
    Log::Error("BoxCollider2D on '" + gameObject().name + "': size " + Describe(s) + " is not a number; keeping " +
               Describe(size()));
    return;
  }
  if (s.x < 0 || s.y < 0) {
    const Vec2 a{std::fabs(s.x), std::fabs(s.y)};
    Log::Warning("BoxCollider2D on '" + gameObject().name + "': negative size " + Describe(s) + " taken as " +
                 Describe(a));
    s = a;
  }
  size_ = s;
  // Set even for a zero size, which is kept as given and not read as "follow the rectangle".
  explicitSize_ = true;
  if (system_) system_->ColliderShapeChanged(*this);
}

void BoxCollider2D::FollowRect() {
  explicitSize_ = false;
  // The system keeps its own follow flag, which would otherwise stay on the old explicit size.
  if (system_) system_->ColliderShapeChanged(*this);
}

void BoxCollider2D::SetOffset(Vec2 o) {
  if (!std::isfinite(o.x) || !std::isfinite(o.y)) {
    Log::Error("BoxCollider2D on '" + gameObject().name + "': offset " + Describe(o) + " is not a number; keeping " +
               Describe(offset_));
    return;
  }
  offset_ = o;
  if (system_) system_->ColliderShapeChanged(*this);
}

void BoxCollider2D::SetEnabled(bool on) {
  if (on == enabled_) return;
  Component::SetEnabled(on);
  if (system_) system_->ColliderEnabledChanged(*this, on);
}

OrientedBox BoxCollider2D::WorldBox() const {
  // Computed afresh on each call, so it can differ from the box the last fixed step used.
  return OrientedBox::FromLocal(physics_detail::WorldMatrix(gameObject()), offset_, size());
}

// ---- Body ---------------------------------------------------------------------------

Body::Body() : Component(Family::Body) { PhysicsSystem::BodiesChanged(); }
// The notice only raises a version number; at its next step the system looks again at which
// colliders have a body.
Body::Body(const Body& o) : Component(o) { PhysicsSystem::BodiesChanged(); }
Body::~Body() { PhysicsSystem::BodiesChanged(); }

void Body::SetEnabled(bool on) {
  // An unchanged state returns early and spares the system that new look at every collider.
  if (on == enabled_) return;
  Component::SetEnabled(on);
  PhysicsSystem::BodiesChanged();
}

}  // namespace mv
