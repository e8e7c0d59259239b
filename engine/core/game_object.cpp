/*
 * Keeps the tree of game objects: each object owns its children and components, and its world
 * placement and shown state follow from its chain of parents. World values are worked out by
 * walking up that chain, and the world setters convert back to local values against the current
 * parent. Structural changes raise a shared tree version, while shown state is cached per object
 * and pushed down the branch by RefreshActive, which tells the engine, if one exists, about each
 * change.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace mv {

// ---- Transform ---------------------------------------------------------------

Affine2 Transform::LocalToWorld() const {
  Affine2 m = Affine2::TRS(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
  for (GameObject* p = owner_->parent(); p; p = p->parent()) {
    const Transform& t = p->transform;
    // Each parent's matrix goes on the left, so a point passes through the object's own transform
    // first and then outwards through its ancestors.
    m = Affine2::TRS(t.localPosition_.xy(), t.localRotation_, {t.localScale_.x, t.localScale_.y}) * m;
  }
  return m;
}

// x and y go through the full 2D matrix; z is only scaled and added. With the parent at z 5 and z
// scale 2, a local z of 3 gives 5 + 3 * 2 = 11.
Vec3 Transform::position() const {
  GameObject* p = owner_->parent();
  if (!p) return localPosition_;
  const Vec2 xy = p->transform.LocalToWorld().Apply(localPosition_.xy());
  const Vec3 pp = p->transform.position();
  const Vec3 ps = p->transform.lossyScale();
  return {xy.x, xy.y, pp.z + localPosition_.z * ps.z};
}

void Transform::SetPosition(Vec3 world) {
  NoteChanged();
  GameObject* p = owner_->parent();
  if (!p) {
    localPosition_ = world;
    return;
  }
  const Vec2 xy = p->transform.LocalToWorld().Inverse().Apply(world.xy());
  const Vec3 pp = p->transform.position();
  const float sz = p->transform.lossyScale().z;
  // Under a parent with zero z scale no local z can reach the requested depth, so 0 is stored
  // instead of dividing by zero.
  localPosition_ = {xy.x, xy.y, sz != 0 ? (world.z - pp.z) / sz : 0.f};
}

// Angles are summed without wrapping: 350 under a parent at 20 gives 370.
float Transform::rotation() const {
  float r = localRotation_;
  for (GameObject* p = owner_->parent(); p; p = p->parent()) r += p->transform.localRotation_;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  NoteChanged();
  GameObject* p = owner_->parent();
  localRotation_ = p ? worldDegrees - p->transform.rotation() : worldDegrees;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (GameObject* p = owner_->parent(); p; p = p->parent()) {
    const Vec3 ps = p->transform.localScale_;
    s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
  }
  return s;
}

void Transform::SetLossyScale(Vec3 w) {
  NoteChanged();
  GameObject* p = owner_->parent();
  if (!p) {
    localScale_ = w;
    return;
  }
  const Vec3 ps = p->transform.lossyScale();
  // A zero parent scale can't be divided out, so the wanted value is kept as the local one.
  // Otherwise a world scale of 6 under a parent of 2 is stored as 3.
  auto div = [](float a, float b) { return b != 0 ? a / b : a; };
  localScale_ = {div(w.x, ps.x), div(w.y, ps.y), div(w.z, ps.z)};
}

// ---- Component ---------------------------------------------------------------

Component::~Component() { ++GameObject::treeVersion_; }

// ---- GameObject --------------------------------------------------------------

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
  // Children first, then components in reverse order of addition.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
  ++treeVersion_;
}

// Null for a top-level object, although parent_ then points at the scene root. Code that needs the
// owning list must use parent_ itself.
GameObject* GameObject::parent() const { return (parent_ && !parent_->isSceneRoot_) ? parent_ : nullptr; }

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  if (isSceneRoot_) return;
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : false;
  RefreshActive(parentActive, true);
}

void GameObject::RefreshActive(bool parentActive, bool notify) {
  const bool now = parentActive && activeSelf_;
  const bool changed = now != activeInHierarchy_;
  // Stored before the engine is told, so a callback reads the new state. activeSelf_ stays
  // untouched, which lets a child hidden through its parent return with it.
  activeInHierarchy_ = now;
  // Parents hear of it before their children when shown, after them when hidden.
  if (changed && now && notify && Engine::Exists()) Engine::Get().OnActiveChanged(*this, true);
  for (auto& c : children_) c->RefreshActive(now, notify);
  if (changed && !now && notify && Engine::Exists()) Engine::Get().OnActiveChanged(*this, false);
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->SetSceneRecursive(s);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (isSceneRoot_) return;
  if (!newParent) {
    // Back to the top level of its scene.
    if (!scene_) return;
    newParent = &scene_->root();
  }
  if (newParent == this || newParent->IsChildOf(*this)) return;  // no cycles
  if (newParent == parent_) return;

  // Read while the parent chain is still the old one; the setters below convert them against the
  // new parent. Without worldPositionStays the local values stay and the object may jump.
  Vec3 wp{}, ws{};
  float wr = 0;
  if (worldPositionStays) {
    wp = transform.position();
    wr = transform.rotation();
    ws = transform.lossyScale();
  }
  if (!parent_) return;  // not in a scene's tree
  auto& sib = parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == this; });
  // Ownership leaves the slot before the erase, which would otherwise destroy this object.
  std::unique_ptr<GameObject> self = std::move(*it);
  sib.erase(it);
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  ++treeVersion_;
  transform.NoteChanged();
  if (newParent->scene_ != scene_) SetSceneRecursive(newParent->scene_);
  if (worldPositionStays) {
    transform.SetPosition(wp);
    transform.SetRotation(wr);
    transform.SetLossyScale(ws);
  }
  // Comes last, so callbacks find the object already in its new place and scene.
  RefreshActive(newParent->isSceneRoot_ ? true : newParent->activeInHierarchy_, true);
}

int GameObject::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  for (std::size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  const int from = GetSiblingIndex();
  const int last = static_cast<int>(sib.size()) - 1;
  const int to = (index < 0 || index > last) ? last : index;
  if (from == to) return;
  auto self = std::move(sib[static_cast<std::size_t>(from)]);
  sib.erase(sib.begin() + from);
  // The index counts positions after the removal: moving A to 2 in A, B, C, D gives B, C, A, D.
  sib.insert(sib.begin() + to, std::move(self));
  ++treeVersion_;
}

// Same-named siblings are tried in turn until one holds the rest of the path. Only the last name
// may lie deeper: "Arm/Hand" also finds Hand under Arm's child Elbow.
GameObject* GameObject::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (auto& c : children_) {
    if (c->name != head) continue;
    if (slash == std::string_view::npos) return c.get();
    if (auto* g = c->Find(path.substr(slash + 1))) return g;
  }
  if (slash == std::string_view::npos) {
    // Not a direct child: any descendant by that name.
    for (auto& c : children_)
      if (auto* g = c->Find(path)) return g;
  }
  return nullptr;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (GameObject* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

GameObject* GameObject::CreateChild(std::string childName) {
  auto g = std::make_unique<GameObject>(std::move(childName));
  GameObject* raw = g.get();
  raw->parent_ = this;
  raw->scene_ = scene_;
  children_.push_back(std::move(g));
  ++treeVersion_;
  raw->RefreshActive(isSceneRoot_ ? true : activeInHierarchy_, true);
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  // Taken before the move empties the pointer; the component itself stays at the same address.
  Component& ref = *c;
  components_.push_back(std::move(c));
  ++treeVersion_;
  if (Engine::Exists()) Engine::Get().OnComponentAttached(ref);
}

void GameObject::Walk(const std::function<void(GameObject&)>& fn) {
  if (!isSceneRoot_) fn(*this);
  // Index loop: the visitor may add children.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(fn);
}

}  // namespace mv
