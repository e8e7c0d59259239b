#pragma once
// The scene graph: named, tagged game objects in sibling order, each with a
// transform and a list of components.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace mv {

class GameObject;
class Scene;
class Engine;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }

  // Local values, relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    NoteChanged();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    NoteChanged();
  }
  // Z rotation in degrees, kept exactly as written (never wrapped).
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    NoteChanged();
  }
  // The rectangle of a UI element (width, height) in its own units.
  Vec2 size() const { return size_; }
  void SetSize(Vec2 s) {
    size_ = s;
    NoteChanged();
  }

  // World values, derived through the parents.
  Vec3 position() const;
  void SetPosition(Vec3 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vec3 lossyScale() const;
  void SetLossyScale(Vec3 worldScale);
  Affine2 LocalToWorld() const;
  Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return LocalToWorld().Inverse().Apply(world); }

  // The trigger pass watches the transforms its resting colliders hang from.
  // Any change to a watched transform (a setter, or its object taking a new
  // parent) moves one count on, so the pass tells in one comparison that none
  // of them moved since it last looked.
  void Watch() { ++watchers_; }
  void Unwatch() {
    if (watchers_ > 0) --watchers_;
  }
  static std::uint64_t WatchedChanges() { return watchedChanges_; }
  void NoteChanged() {
    if (watchers_ != 0) [[unlikely]]
      ++watchedChanges_;
  }

 private:
  static inline std::uint64_t watchedChanges_ = 0;
  GameObject* owner_;
  Vec3 localPosition_{};
  Vec3 localScale_{1, 1, 1};
  float localRotation_ = 0;
  Vec2 size_{100, 100};
  std::uint32_t watchers_ = 0;
};

class Component : public Object {
 public:
  // What a component is, for the engine's hot paths (trigger callbacks, the
  // bodies of the physics pass, objects shown and hidden, teardown): one
  // byte read instead of a dynamic_cast through a script's whole class chain.
  enum class Family : std::uint8_t { Other, Behaviour, Body, Collider };

  Component() = default;
  Component(const Component& o)
      : Object(o),
        enabled_(o.enabled_),
        clipsChildren_(o.clipsChildren_),
        family_(o.family_),
        raycastSwitch_(o.raycastSwitch_) {}
  ~Component() override;

  Family family() const { return family_; }

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  virtual void SetEnabled(bool on) { enabled_ = on; }
  virtual const char* TypeName() const { return "Component"; }
  // True for a clip rectangle (RectMask, engine/ui/rect_mask.h): the drawing
  // and raycast walks ask every object's components this one cheap question.
  bool clipsChildren() const { return clipsChildren_; }
  // Whether the pointer's raycast stops at this component now. A type with a
  // public bool member `raycastTarget` (Image, Text) takes raycasts while that
  // member is set and the component is enabled and not being destroyed; any
  // other type never does. AddComponent notes which kind a component is, so
  // the raycast asks every component of every drawn object this cheap
  // question instead of testing its type.
  bool TakesRaycasts() const { return raycastSwitch_ && enabled_ && !destroyPending_ && raycastSwitch_(*this); }

  // Copy used by Instantiate; set by AddComponent for copyable types.
  using Cloner = std::unique_ptr<Component> (*)(const Component&);
  Cloner cloner() const { return cloner_; }
  bool destroyPending() const { return destroyPending_; }

 protected:
  explicit Component(Family f) : family_(f) {}
  bool enabled_ = true;
  bool clipsChildren_ = false;
  const Family family_ = Family::Other;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  Cloner cloner_ = nullptr;
  // Reads the type's raycastTarget; null for a type that has none.
  using RaycastSwitch = bool (*)(const Component&);
  RaycastSwitch raycastSwitch_ = nullptr;
  bool destroyPending_ = false;
};

// A component type whose raycastTarget says whether it takes raycasts.
template <class T>
concept RaycastGraphic = requires(const T& t) {
  { t.raycastTarget } -> std::convertible_to<bool>;
};

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  Transform transform{*this};

  bool CompareTag(std::string_view t) const { return tag == t; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  // Set by Destroy: the object goes at the end of the frame.
  bool destroyPending() const { return destroyPending_; }

  // Hierarchy. parent() is null for a root object of a scene.
  GameObject* parent() const;
  Scene* scene() const { return scene_; }
  const std::vector<std::unique_ptr<GameObject>>& childrenOwned() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  // A descendant by name, or by a path of names separated by '/'.
  GameObject* Find(std::string_view path) const;
  bool IsChildOf(const GameObject& ancestor) const;
  // A new child object (active, at the parent's origin).
  GameObject* CreateChild(std::string childName);

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_copy_constructible_v<T>) {
      c->cloner_ = [](const Component& src) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(src));
      };
    }
    if constexpr (RaycastGraphic<T>) {
      c->raycastSwitch_ = [](const Component& self) -> bool { return static_cast<const T&>(self).raycastTarget; };
    }
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Visits this object and every descendant, parents before children.
  void Walk(const std::function<void(GameObject&)>& fn);

  // Moves on whenever an object joins a scene tree or leaves it, takes another
  // parent or another place among its siblings, or gains or loses a
  // component: what a walk over the scenes found still holds while this
  // reads the same (a lookup keeps its findings and walks again only when it
  // has moved). Renaming, retagging, hiding or moving an object on the
  // canvas does not move it.
  static std::uint64_t treeVersion() { return treeVersion_; }

 private:
  friend class Scene;
  friend class Engine;
  friend class Component;
  friend class Transform;
  void Attach(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive, bool notify);
  void SetSceneRecursive(Scene* s);

  static inline std::uint64_t treeVersion_ = 1;

  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool isSceneRoot_ = false;
  GameObject* parent_ = nullptr;  // the scene's root node for top-level objects
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

inline Transform& Component::transform() const { return owner_->transform; }

}  // namespace mv
