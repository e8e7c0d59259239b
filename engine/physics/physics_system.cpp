#include "engine/physics/physics_system.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/world_matrix.h"

namespace mv {

// ---- world matrices -----------------------------------------------------------------

namespace physics_detail {
namespace {

// A small direct-mapped table of angles seen lately. Entries start as the
// angle 0 (bit pattern 0), whose cosine and sine they already hold.
struct TrigEntry {
  std::uint32_t bits = 0;
  float cs = 1.f, sn = 0.f;
};
std::array<TrigEntry, 256> g_trig{};

}  // namespace

// The same matrix as Affine2::TRS, bit for bit.
inline Affine2 LocalMatrix(const Transform& t) {
  const Vec3 p = t.localPosition();
  const Vec3 s = t.localScale();
  const float degrees = t.localRotation();
  const auto bits = std::bit_cast<std::uint32_t>(degrees);
  float cs = 1.f, sn = 0.f;
  if (bits != 0) {
    TrigEntry& e = g_trig[(bits * 2654435769u) >> 24];
    if (e.bits != bits) {
      const float r = degrees * 3.14159265358979323846f / 180.f;
      e = {bits, std::cos(r), std::sin(r)};
    }
    cs = e.cs;
    sn = e.sn;
  }
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
}

inline Affine2 ChainMatrix(const GameObject& obj) {
  Affine2 m = LocalMatrix(obj.transform);
  for (const GameObject* p = obj.parent(); p; p = p->parent()) m = LocalMatrix(p->transform) * m;
  return m;
}

Affine2 WorldMatrix(const GameObject& obj) { return ChainMatrix(obj); }

}  // namespace physics_detail

// ---- the system -------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() {
  if (current_) Log::Warning("PhysicsSystem: a second physics system takes over from the first");
  current_ = this;
}

PhysicsSystem::~PhysicsSystem() {
  Unwatch();
  for (Proxy& p : proxies_)
    if (p.collider) {
      p.collider->system_ = nullptr;
      p.collider->proxy_ = BoxCollider2D::kNoProxy;
    }
  if (current_ == this) current_ = nullptr;
}

void PhysicsSystem::BodiesChanged() {
  if (current_) ++current_->bodyVersion_;
}

void PhysicsSystem::Register(BoxCollider2D& c) {
  std::uint32_t idx;
  if (!freeSlots_.empty()) {
    idx = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    idx = static_cast<std::uint32_t>(proxies_.size());
    proxies_.emplace_back();
  }
  Proxy& p = proxies_[idx];
  p.collider = &c;
  p.serial = nextSerial_++;
  p.enabled = c.enabled();
  p.size = c.size_;
  p.offset = c.offset_;
  p.followRect = !c.explicitSize_;
  pending_.push_back(idx);
  c.system_ = this;
  c.proxy_ = idx;
}

void PhysicsSystem::Unregister(BoxCollider2D& c) {
  if (c.system_ != this || c.proxy_ >= proxies_.size()) return;
  Proxy& p = proxies_[c.proxy_];
  // Contacts remember the stamp they began with: moving it on ends them all.
  const std::uint32_t stamp = p.stamp + 1;
  p = Proxy{};
  p.stamp = stamp;
  freeSlots_.push_back(c.proxy_);
  listsDirty_ = true;
  c.system_ = nullptr;
  c.proxy_ = BoxCollider2D::kNoProxy;
}

void PhysicsSystem::ColliderEnabledChanged(BoxCollider2D& c, bool on) {
  if (c.system_ != this) return;
  Proxy& p = proxies_[c.proxy_];
  p.enabled = on;
  if (!on) ++p.stamp;
  listsDirty_ = true;
}

void PhysicsSystem::ColliderShapeChanged(BoxCollider2D& c) {
  if (c.system_ != this) return;
  Proxy& p = proxies_[c.proxy_];
  p.size = c.size_;
  p.offset = c.offset_;
  p.followRect = !c.explicitSize_;
  staticsDirty_ = true;
}

void PhysicsSystem::OnActiveChanged(GameObject& obj, bool active) {
  for (const auto& comp : obj.components()) {
    if (comp->family() != Component::Family::Collider) continue;
    auto* c = static_cast<BoxCollider2D*>(comp.get());
    if (c->system_ != this) continue;
    Proxy& p = proxies_[c->proxy_];
    if (!p.synced || p.active == active) continue;
    p.active = active;
    if (!active) ++p.stamp;
    listsDirty_ = true;
  }
}

void PhysicsSystem::OnComponentRemoved(Component& comp) {
  if (comp.family() == Component::Family::Collider) {
    Unregister(static_cast<BoxCollider2D&>(comp));
  } else if (comp.family() == Component::Family::Body) {
    ++bodyVersion_;
  }
}

namespace {
bool HasBody(const GameObject& obj) {
  for (const auto& comp : obj.components())
    if (comp->family() == Component::Family::Body && comp->enabled() && !comp->destroyPending()) return true;
  return false;
}
}  // namespace

void PhysicsSystem::Sync() {
  if (!pending_.empty()) {
    for (std::uint32_t idx : pending_) {
      Proxy& p = proxies_[idx];
      if (!p.collider || p.synced) continue;
      p.object = &p.collider->gameObject();
      p.enabled = p.collider->enabled();
      p.active = p.object->activeInHierarchy();
      p.isBody = HasBody(*p.object);
      p.synced = true;
    }
    pending_.clear();
    listsDirty_ = true;
  }
  if (bodyVersion_ != seenBodyVersion_) {
    seenBodyVersion_ = bodyVersion_;
    for (Proxy& p : proxies_)
      if (p.collider && p.synced) p.isBody = HasBody(*p.object);
    listsDirty_ = true;
  } else {
    // A Body marked for destruction is heard of only when it goes at the end
    // of the frame; until then it already counts as gone.
    for (std::uint32_t i : bodies_) {
      Proxy& p = proxies_[i];
      if (p.collider && p.synced && p.isBody && !HasBody(*p.object)) {
        p.isBody = false;
        listsDirty_ = true;
      }
    }
  }
  if (listsDirty_) RebuildLists();
}

bool PhysicsSystem::Eligible(const Proxy& p) const { return p.collider && p.synced && p.enabled && p.active; }

void PhysicsSystem::RebuildLists() {
  bodies_.clear();
  statics_.clear();
  for (std::uint32_t i = 0; i < proxies_.size(); ++i) {
    const Proxy& p = proxies_[i];
    if (Eligible(p)) (p.isBody ? bodies_ : statics_).push_back(i);
  }
  listsDirty_ = false;
  staticsDirty_ = true;
}

// ---- the grid of resting colliders -------------------------------------------------------

void PhysicsSystem::Unwatch() {
  for (const Ref<GameObject>& r : watched_)
    if (GameObject* g = r.get()) g->transform.Unwatch();
  watched_.clear();
}

// Places every resting collider from its transform chain, watches the
// transforms it hangs from, and builds the grid. Targets share parents, so
// the last parent's world matrix is kept for the next sibling (nothing moves
// during this loop: no script runs in it).
void PhysicsSystem::RebuildStatics() {
  ++staticBuilds_;
  Unwatch();
  placed_.clear();
  const GameObject* lastParent = nullptr;
  Affine2 lastParentWorld{};
  for (std::uint32_t s : statics_) {
    Proxy& ps = proxies_[s];
    GameObject& g = *ps.object;
    g.transform.Watch();
    watched_.emplace_back(&g);
    Affine2 m = physics_detail::LocalMatrix(g.transform);
    if (GameObject* parent = g.parent()) {
      if (parent != lastParent) {
        lastParent = parent;
        lastParentWorld = physics_detail::ChainMatrix(*parent);
        for (GameObject* a = parent; a; a = a->parent()) {
          a->transform.Watch();
          watched_.emplace_back(a);
        }
      }
      m = lastParentWorld * m;
    }
    UpdateBox(ps, m);
    if (ps.box.valid) placed_.push_back({{ps.box.minX, ps.box.minY, ps.box.maxX, ps.box.maxY}, s, 0, 0});
  }
  seenChanges_ = Transform::WatchedChanges();
  staticsDirty_ = false;
  BuildGrid();
}

namespace {
// The cell of a coordinate along one axis, clamped into the grid.
inline std::int32_t CellOf(double v, double origin, double inv, std::int32_t count) {
  const double c = (v - origin) * inv;
  if (!(c > 0)) return 0;
  if (c >= static_cast<double>(count - 1)) return count - 1;
  return static_cast<std::int32_t>(c);
}
}  // namespace

// Cells about twice the mean box (or one box's share of the area, if that is
// larger), never more cells than twice the boxes: boxes far apart make big
// cells, boxes all in one place pile up in a few.
void PhysicsSystem::BuildGrid() {
  cellItems_.clear();
  large_.clear();
  cols_ = rows_ = 0;
  const std::size_t n = placed_.size();
  if (n == 0) return;
  double x0 = placed_[0].b.minX, y0 = placed_[0].b.minY, x1 = placed_[0].b.maxX, y1 = placed_[0].b.maxY;
  double sumW = 0, sumH = 0;
  for (const Cell& c : placed_) {
    x0 = std::min<double>(x0, c.b.minX);
    y0 = std::min<double>(y0, c.b.minY);
    x1 = std::max<double>(x1, c.b.maxX);
    y1 = std::max<double>(y1, c.b.maxY);
    sumW += static_cast<double>(c.b.maxX) - c.b.minX;
    sumH += static_cast<double>(c.b.maxY) - c.b.minY;
  }
  const double w = x1 - x0, h = y1 - y0, count = static_cast<double>(n);
  const double cap = 2 * count + 16;
  double cell = std::max({2 * sumW / count, 2 * sumH / count, std::sqrt(w * h / count), std::max(w, h) / cap});
  if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
  double cols = std::floor(w / cell) + 1, rows = std::floor(h / cell) + 1;
  while (cols * rows > cap) {
    cell *= 1.25;
    cols = std::floor(w / cell) + 1;
    rows = std::floor(h / cell) + 1;
  }
  cols_ = static_cast<std::int32_t>(cols);
  rows_ = static_cast<std::int32_t>(rows);
  gridX0_ = x0;
  gridY0_ = y0;
  gridX1_ = x1;
  gridY1_ = y1;
  invCell_ = 1 / cell;

  // Count, then fill: each box goes into every cell it covers.
  constexpr std::int64_t kLargeSpan = 16;
  cellStart_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_) + 1, 0);
  std::size_t total = 0;
  for (Cell& c : placed_) {
    c.cx = CellOf(c.b.minX, gridX0_, invCell_, cols_);
    c.cy = CellOf(c.b.minY, gridY0_, invCell_, rows_);
    const std::int32_t cx1 = CellOf(c.b.maxX, gridX0_, invCell_, cols_);
    const std::int32_t cy1 = CellOf(c.b.maxY, gridY0_, invCell_, rows_);
    if (std::int64_t{cx1 - c.cx + 1} * (cy1 - c.cy + 1) > kLargeSpan) {
      large_.push_back(c);
      continue;
    }
    for (std::int32_t y = c.cy; y <= cy1; ++y)
      for (std::int32_t x = c.cx; x <= cx1; ++x) ++cellStart_[static_cast<std::size_t>(y * cols_ + x) + 1];
    total += static_cast<std::size_t>((cx1 - c.cx + 1) * (cy1 - c.cy + 1));
  }
  for (std::size_t k = 1; k < cellStart_.size(); ++k) cellStart_[k] += cellStart_[k - 1];
  cellItems_.resize(total);
  // cellStart_[c] walks forward while filling and ends at the next cell's start.
  for (const Cell& c : placed_) {
    const std::int32_t cx1 = CellOf(c.b.maxX, gridX0_, invCell_, cols_);
    const std::int32_t cy1 = CellOf(c.b.maxY, gridY0_, invCell_, rows_);
    if (std::int64_t{cx1 - c.cx + 1} * (cy1 - c.cy + 1) > kLargeSpan) continue;
    for (std::int32_t y = c.cy; y <= cy1; ++y)
      for (std::int32_t x = c.cx; x <= cx1; ++x) cellItems_[cellStart_[static_cast<std::size_t>(y * cols_ + x)]++] = c;
  }
  for (std::size_t k = cellStart_.size() - 1; k > 0; --k) cellStart_[k] = cellStart_[k - 1];
  cellStart_[0] = 0;
}

// The resting colliders whose boxes overlap this body's, each once.
void PhysicsSystem::QueryStatics(std::uint32_t bodySlot) {
  const Proxy& pb = proxies_[bodySlot];
  const OrientedBox& bb = pb.box;
  auto tryOne = [&](const Cell& c) {
    if (c.b.minX > bb.maxX || bb.minX > c.b.maxX || c.b.minY > bb.maxY || bb.minY > c.b.maxY) return;
    const Proxy& ps = proxies_[c.slot];
    if (ps.box.Overlaps(bb) && HitCounts(ps, pb)) overlaps_.push_back(MakePair(c.slot, bodySlot));
  };
  for (const Cell& c : large_) tryOne(c);
  if (cols_ == 0 || bb.maxX < gridX0_ || bb.minX > gridX1_ || bb.maxY < gridY0_ || bb.minY > gridY1_) return;
  const std::int32_t qx0 = CellOf(bb.minX, gridX0_, invCell_, cols_), qx1 = CellOf(bb.maxX, gridX0_, invCell_, cols_);
  const std::int32_t qy0 = CellOf(bb.minY, gridY0_, invCell_, rows_), qy1 = CellOf(bb.maxY, gridY0_, invCell_, rows_);
  for (std::int32_t y = qy0; y <= qy1; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_);
    for (std::int32_t x = qx0; x <= qx1; ++x) {
      const std::size_t cell = row + static_cast<std::size_t>(x);
      for (std::size_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
        const Cell& c = cellItems_[k];
        // A box in several cells is met in the first cell that both it and
        // the body cover.
        if (std::max(c.cx, qx0) == x && std::max(c.cy, qy0) == y) tryOne(c);
      }
    }
  }
}

namespace {
[[gnu::cold, gnu::noinline]] void ReportBadBox(const GameObject& g) {
  Log::Error("BoxCollider2D on '" + g.name +
             "': its world box is not a number (check the transforms of the object and its parents); it touches "
             "nothing until they are fixed");
}
}  // namespace

Vec2 PhysicsSystem::SizeOf(const Proxy& p) {
  if (!p.followRect) return p.size;
  const Vec2 r = p.object->transform.size();
  return {std::fabs(r.x), std::fabs(r.y)};
}

void PhysicsSystem::UpdateBox(Proxy& p, const Affine2& world) {
  const GameObject& g = *p.object;
  physics_detail::PlaceBox(world, p.offset, SizeOf(p), p.box);
  if (p.box.valid) [[likely]] {
    p.warnedBad = false;
    return;
  }
  // Shrunk to nothing is fine; not a number is a mistake worth one line.
  const bool finite = std::isfinite(p.box.minX) && std::isfinite(p.box.maxX) && std::isfinite(p.box.minY) &&
                      std::isfinite(p.box.maxY);
  if (!finite && !p.warnedBad) {
    p.warnedBad = true;
    ReportBadBox(g);
  }
}

// A pair whose boxes overlap meets unless it cannot: two colliders of one
// object, or a part that is on its way out.
bool PhysicsSystem::HitCounts(const Proxy& a, const Proxy& b) const {
  if (a.object == b.object) return false;
  const GameObject& ga = *a.object;
  const GameObject& gb = *b.object;
  if (ga.destroyPending() || gb.destroyPending() || !ga.activeInHierarchy() || !gb.activeInHierarchy()) return false;
  return !a.collider->destroyPending() && !b.collider->destroyPending();
}

PhysicsSystem::Pair PhysicsSystem::MakePair(std::uint32_t x, std::uint32_t y) const {
  std::uint32_t sx = proxies_[x].serial, sy = proxies_[y].serial;
  if (sx > sy) {
    std::swap(sx, sy);
    std::swap(x, y);
  }
  return {(std::uint64_t{sx} << 32) | sy, x, y};
}

// The same two colliders, neither switched off, hidden or gone since.
bool PhysicsSystem::Unchanged(const ContactRecord& r) const {
  return r.stampA == proxies_[r.a].stamp && r.stampB == proxies_[r.b].stamp;
}

void PhysicsSystem::FixedStep() {
  if (dispatching_) {
    Log::Error("PhysicsSystem: a fixed step was asked for from inside a trigger callback; skipped");
    return;
  }
  ++steps_;
  Sync();

  overlaps_.clear();
  const std::size_t nb = bodies_.size();
  if (nb > 0) {
    // The bodies, placed anew.
    bounds_.clear();
    for (std::uint32_t i : bodies_) {
      Proxy& p = proxies_[i];
      UpdateBox(p, physics_detail::ChainMatrix(*p.object));
      if (p.box.valid) bounds_.push_back({p.box.minX, p.box.minY, p.box.maxX, p.box.maxY});
    }
    // Bodies against each other, each pair once.
    for (std::size_t a = 0; a < nb; ++a) {
      const Proxy& pa = proxies_[bodies_[a]];
      if (!pa.box.valid) continue;
      for (std::size_t b = a + 1; b < nb; ++b) {
        const Proxy& pb = proxies_[bodies_[b]];
        if (pa.box.Overlaps(pb.box) && HitCounts(pa, pb)) overlaps_.push_back(MakePair(bodies_[a], bodies_[b]));
      }
    }
    // The resting colliders, through their grid (built again first if any
    // of them may have changed).
    if (!bounds_.empty()) {
      if (staticsDirty_ || Transform::WatchedChanges() != seenChanges_) RebuildStatics();
      for (std::uint32_t bi : bodies_)
        if (proxies_[bi].box.valid) QueryStatics(bi);
    }
    std::sort(overlaps_.begin(), overlaps_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
  }
  Merge();
  Dispatch();
}

void PhysicsSystem::PushEvent(Kind kind, std::uint32_t a, std::uint32_t b) {
  // The body's scripts hear it first; of two bodies, the older collider's.
  if (!proxies_[a].isBody && proxies_[b].isBody) std::swap(a, b);
  events_.push_back(Event{Ref<BoxCollider2D>(proxies_[a].collider), Ref<BoxCollider2D>(proxies_[b].collider), kind});
}

void PhysicsSystem::Merge() {
  events_.clear();
  next_.clear();
  stays_.clear();
  // Exits first: a contact of the last step that is gone now exits if both
  // colliders are still the same live, enabled, active ones and the pair may
  // still meet (the boxes simply stopped overlapping); otherwise it ended
  // silently.
  std::size_t j = 0;
  for (const ContactRecord& r : contacts_) {
    while (j < overlaps_.size() && overlaps_[j].key < r.key) ++j;
    const bool current = Unchanged(r);
    if (current && j < overlaps_.size() && overlaps_[j].key == r.key) continue;  // goes on
    const Proxy& a = proxies_[r.a];
    const Proxy& b = proxies_[r.b];
    if (!current || !Eligible(a) || !Eligible(b) || (!a.isBody && !b.isBody)) continue;
    if (a.object->destroyPending() || b.object->destroyPending()) continue;
    if (a.collider->destroyPending() || b.collider->destroyPending()) continue;
    PushEvent(Kind::Exit, r.a, r.b);
  }
  // Then the enters, then the stays, found in one walk that also records
  // this step's contacts.
  std::size_t i = 0;
  for (const Pair& p : overlaps_) {
    while (i < contacts_.size() && contacts_[i].key < p.key) ++i;
    const bool known = i < contacts_.size() && contacts_[i].key == p.key && Unchanged(contacts_[i]);
    if (known)
      stays_.push_back(p);
    else
      PushEvent(Kind::Enter, p.a, p.b);
    next_.push_back({p.key, p.a, p.b, proxies_[p.a].stamp, proxies_[p.b].stamp});
  }
  for (const Pair& p : stays_) PushEvent(Kind::Stay, p.a, p.b);
  contacts_.swap(next_);
}

void PhysicsSystem::Dispatch() {
  if (events_.empty()) return;
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(dispatching_);
  for (std::size_t k = 0; k < events_.size(); ++k) {
    const Event& e = events_[k];
    Deliver(e.kind, e.first, e.second);
    Deliver(e.kind, e.second, e.first);
  }
}

void PhysicsSystem::Deliver(Kind kind, const Ref<BoxCollider2D>& self, const Ref<BoxCollider2D>& other) {
  BoxCollider2D* mine = self.get();
  if (!mine || !other || mine->destroyPending()) return;
  const GameObject& g = mine->gameObject();
  if (g.destroyPending() || !g.activeInHierarchy()) return;
  scripts_.clear();
  for (const auto& comp : g.components())
    if (auto* b = AsBehaviour(comp.get())) scripts_.emplace_back(b);
  for (std::size_t n = 0; n < scripts_.size(); ++n) {
    Behaviour* b = scripts_[n].get();
    BoxCollider2D* theirs = other.get();
    if (!theirs) return;
    if (!b || !b->awake() || b->destroyPending() || !b->isActiveAndEnabled() || b->gameObject().destroyPending())
      continue;
    switch (kind) {
      case Kind::Enter:
        Engine::SafeCall(b, "OnTriggerEnter2D", [&] { b->OnTriggerEnter2D(*theirs); });
        break;
      case Kind::Stay:
        Engine::SafeCall(b, "OnTriggerStay2D", [&] { b->OnTriggerStay2D(*theirs); });
        break;
      case Kind::Exit:
        Engine::SafeCall(b, "OnTriggerExit2D", [&] { b->OnTriggerExit2D(*theirs); });
        break;
    }
  }
}

// ---- queries ----------------------------------------------------------------------------

bool PhysicsSystem::Overlaps(const BoxCollider2D& a, const BoxCollider2D& b) {
  return a.WorldBox().Overlaps(b.WorldBox());
}

std::vector<PhysicsSystem::Contact> PhysicsSystem::Contacts() const {
  std::vector<Contact> out;
  for (const ContactRecord& r : contacts_) {
    const Proxy& a = proxies_[r.a];
    const Proxy& b = proxies_[r.b];
    if (!Unchanged(r) || !Eligible(a) || !Eligible(b)) continue;
    if (!a.isBody && b.isBody)
      out.push_back({b.collider, a.collider});
    else
      out.push_back({a.collider, b.collider});
  }
  return out;
}

bool PhysicsSystem::InContact(const BoxCollider2D& a, const BoxCollider2D& b) const {
  if (a.system_ != this || b.system_ != this || a.proxy_ == b.proxy_) return false;
  const std::uint64_t key = MakePair(a.proxy_, b.proxy_).key;
  const auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                                   [](const ContactRecord& r, std::uint64_t k) { return r.key < k; });
  return it != contacts_.end() && it->key == key && Unchanged(*it) && Eligible(proxies_[it->a]) &&
         Eligible(proxies_[it->b]);
}

}  // namespace mv
