#pragma once
// The trigger pass. Each fixed step (0.02 s of game time, after the fixed
// updates) it tests every body collider against every other enabled collider
// on an active object, as oriented boxes in world space, and tells the
// scripts of both objects, each with the other collider:
//
//   OnTriggerEnter2D  on the first step of a contact,
//   OnTriggerStay2D   on every later step while it lasts,
//   OnTriggerExit2D   on the first step the boxes no longer overlap.
//
// Contacts are found by comparing the sorted overlap list of the previous
// step with the current one, so each event fires exactly once. Within a step
// the exits go first, then the enters, then the stays, each in the order the
// colliders were created (older pairs first); the body's scripts hear an event
// before the other object's (of two bodies, the older collider's first).
//
// A contact ends silently (no exit) when one of its colliders is switched off,
// removed or destroyed, when its object is deactivated or marked for
// destruction, or when the pair no longer has a body. Switched back on (or
// shown again, even before the next step) it starts as a new contact with an
// enter. Contacts belong to the two colliders, not to their places in the
// tree: re-parenting a tool onto its target keeps the contact going.
//
// Scripts may change the world from any callback: events are gathered first
// and then delivered. Each call first checks that the receiving script is
// still alive, awake and enabled on an active object, that neither that
// object nor the receiving collider is marked for destruction, and that the
// other collider still exists. Everything else a callback changes (moving,
// re-parenting, switching colliders off or on, adding new ones) is seen at the
// next step.
//
// Bodies are placed anew from their transform chains at every step while any
// body exists; with no body in the scene a step costs nothing. The colliders
// without a body (the targets, which rarely move) sit in a uniform grid of
// their bounding boxes, and each body asks the grid only for the cells it
// covers. The grid is built again, from every resting collider's transform
// chain, only when one of them may have changed: a transform it hangs from
// was written to or took a new parent (the transforms are watched, see
// Transform::Watch), or a collider was added, removed, switched, resized or
// gained or lost its body, or an object was shown or hidden. While the
// targets stay put, a step costs what the bodies' own cells hold and their
// contacts, however many targets lie elsewhere (bench/trigger_bench.cpp).
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"

namespace mv {

class PhysicsSystem : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  void FixedStep() override;
  void OnActiveChanged(GameObject& obj, bool active) override;
  void OnComponentRemoved(Component& c) override;

  // True when the two colliders' world boxes overlap as their transforms
  // stand now (touching counts). Pure geometry: enabled flags, active objects
  // and bodies play no part.
  static bool Overlaps(const BoxCollider2D& a, const BoxCollider2D& b);

  struct Contact {
    BoxCollider2D* first;   // the body collider (of two bodies, the older)
    BoxCollider2D* second;
  };
  // The contacts as of the last step, oldest pair first; contacts ended since
  // then (a collider switched off or gone) are left out.
  std::vector<Contact> Contacts() const;
  bool InContact(const BoxCollider2D& a, const BoxCollider2D& b) const;
  std::size_t contactCount() const { return Contacts().size(); }

  std::uint64_t steps() const { return steps_; }
  // How many times the resting colliders' grid has been built (each one a
  // walk over all of them).
  std::uint64_t staticBuilds() const { return staticBuilds_; }
  std::size_t colliderCount() const { return proxies_.size() - freeSlots_.size(); }

  // The physics system of the running engine (null when none runs).
  static PhysicsSystem* Current() { return current_; }

 private:
  friend class BoxCollider2D;
  friend class Body;

  struct Proxy {
    GameObject* object = nullptr;      // known from the first step after creation
    BoxCollider2D* collider = nullptr; // null: a free slot
    Vec2 size{};
    Vec2 offset{};
    std::uint32_t stamp = 1;           // changes whenever the collider's contacts must end
    std::uint32_t serial = 0;          // creation order
    bool followRect = true;
    bool synced = false;
    bool enabled = true;
    bool active = false;
    bool isBody = false;
    bool warnedBad = false;
    OrientedBox box{};
  };
  // Pairs are ordered by the creation serials of their colliders, so events
  // come in the order the colliders were made, however slots were reused.
  struct Pair {
    std::uint64_t key;                 // older serial << 32 | newer serial
    std::uint32_t a, b;                // slots of the older and the newer collider
  };
  struct ContactRecord {
    std::uint64_t key;
    std::uint32_t a, b;
    std::uint32_t stampA, stampB;      // the colliders' stamps when the contact began
  };
  struct Bounds {
    float minX, minY, maxX, maxY;
  };
  enum class Kind : std::uint8_t { Exit, Enter, Stay };
  struct Event {
    Ref<BoxCollider2D> first, second;
    Kind kind;
  };

  static inline PhysicsSystem* current_ = nullptr;

  // Called by colliders and bodies.
  void Register(BoxCollider2D& c);
  void Unregister(BoxCollider2D& c);
  void ColliderEnabledChanged(BoxCollider2D& c, bool on);
  void ColliderShapeChanged(BoxCollider2D& c);
  static void BodiesChanged();

  void Sync();
  void RebuildLists();
  void RebuildStatics();
  void BuildGrid();
  void Unwatch();
  void QueryStatics(std::uint32_t bodySlot);
  static Vec2 SizeOf(const Proxy& p);
  void UpdateBox(Proxy& p, const Affine2& world);
  bool Eligible(const Proxy& p) const;
  bool HitCounts(const Proxy& a, const Proxy& b) const;
  Pair MakePair(std::uint32_t x, std::uint32_t y) const;
  bool Unchanged(const ContactRecord& r) const;
  void Merge();
  void PushEvent(Kind kind, std::uint32_t a, std::uint32_t b);
  void Dispatch();
  void Deliver(Kind kind, const Ref<BoxCollider2D>& self, const Ref<BoxCollider2D>& other);

  std::vector<Proxy> proxies_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> pending_;   // created since the last step
  std::vector<std::uint32_t> bodies_;    // eligible body colliders, by slot
  std::vector<std::uint32_t> statics_;   // eligible colliders without a body, by slot
  std::vector<Bounds> bounds_;           // this step's body bounding boxes
  std::vector<Pair> overlaps_;           // this step's overlapping pairs, sorted by key
  std::vector<ContactRecord> contacts_;  // the contacts after the last step, sorted by key
  std::vector<ContactRecord> next_;
  std::vector<Pair> stays_;
  std::vector<Event> events_;
  std::vector<Ref<Behaviour>> scripts_;
  // The grid over the resting colliders' bounding boxes: cell c holds
  // cellItems_[cellStart_[c] .. cellStart_[c + 1]); a box spanning too many
  // cells goes to large_ instead and is tried against every body.
  struct Cell {
    Bounds b;
    std::uint32_t slot;
    std::int32_t cx, cy;  // the box's first cell, so a box spanning several is met once
  };
  std::vector<Cell> placed_;
  std::vector<std::uint32_t> cellStart_;
  std::vector<Cell> cellItems_;
  std::vector<Cell> large_;
  double gridX0_ = 0, gridY0_ = 0, gridX1_ = 0, gridY1_ = 0, invCell_ = 1;
  std::int32_t cols_ = 0, rows_ = 0;
  std::vector<Ref<GameObject>> watched_;  // transforms watched for the grid
  std::uint64_t seenChanges_ = 0;
  std::uint64_t staticBuilds_ = 0;
  bool staticsDirty_ = true;
  std::uint64_t steps_ = 0;
  std::uint32_t nextSerial_ = 1;
  std::uint64_t bodyVersion_ = 0;
  std::uint64_t seenBodyVersion_ = 0;
  bool listsDirty_ = true;
  bool dispatching_ = false;
};

}  // namespace mv
