#pragma once
// A headless engine with helpers to lay out tools and targets, and a script
// that writes down every trigger event its object hears, with the physics
// step it came in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_system.h"
#include "support/engine_fixture.h"

namespace physics_test {

struct Heard {
  char kind;  // 'E'nter, 'S'tay, 'X' exit
  std::string self, other;
  std::uint64_t step;
  bool operator==(const Heard&) const = default;
};

inline std::uint64_t PhysicsSteps() {
  auto* p = mv::PhysicsSystem::Current();
  return p ? p->steps() : 0;
}

struct Recorder : mv::Behaviour {
  MV_SCRIPT(Recorder)
 public:
  std::vector<Heard>* log = nullptr;
  // Runs inside the callback, after the event is written down.
  std::function<void(Recorder&, char kind, mv::BoxCollider2D& other)> react;

  void OnTriggerEnter2D(mv::BoxCollider2D& other) override { Note('E', other); }
  void OnTriggerStay2D(mv::BoxCollider2D& other) override { Note('S', other); }
  void OnTriggerExit2D(mv::BoxCollider2D& other) override { Note('X', other); }

 private:
  void Note(char kind, mv::BoxCollider2D& other) {
    if (log) log->push_back({kind, gameObject().name, other.gameObject().name, PhysicsSteps()});
    // A copy runs: the reaction may destroy this script (a scene load).
    if (react) {
      auto run = react;
      run(*this, kind, other);
    }
  }
};

class PhysicsTest : public mvtest::EngineTest {
 protected:
  mv::PhysicsSystem& physics() {
    auto* p = engine().GetSystem<mv::PhysicsSystem>();
    EXPECT_NE(p, nullptr);
    return *p;
  }

  // A target: a static collider of `size` at world `pos`, listening.
  mv::GameObject* Target(const std::string& name, mv::Vec2 pos, mv::Vec2 size = {100, 100}, float rot = 0,
                         mv::GameObject* parent = nullptr) {
    mv::GameObject* g = engine().CreateObject(name, parent);
    g->transform.SetLocalPosition({pos.x, pos.y, 0});
    g->transform.SetLocalRotation(rot);
    g->AddComponent<mv::BoxCollider2D>()->SetSize(size);
    g->AddComponent<Recorder>()->log = &heard;
    return g;
  }
  // A tool: the same with a Body.
  mv::GameObject* Tool(const std::string& name, mv::Vec2 pos, mv::Vec2 size = {50, 50}, float rot = 0,
                       mv::GameObject* parent = nullptr) {
    mv::GameObject* g = Target(name, pos, size, rot, parent);
    g->AddComponent<mv::Body>();
    return g;
  }

  static mv::BoxCollider2D& Collider(mv::GameObject* g) { return *g->GetComponent<mv::BoxCollider2D>(); }
  static void MoveTo(mv::GameObject* g, mv::Vec2 p) { g->transform.SetPosition({p.x, p.y, 0}); }

  // One frame of exactly one fixed step.
  void FixedFrame(int n = 1) {
    for (int i = 0; i < n; ++i) engine().Step(mv::Time::fixedDeltaTime);
  }

  // What `self` heard, as a string of kinds ("ESSSX").
  std::string Kinds(const std::string& self, const std::string& other = "") const {
    std::string s;
    for (const Heard& h : heard)
      if (h.self == self && (other.empty() || h.other == other)) s += h.kind;
    return s;
  }
  int Count(const std::string& self, char kind) const {
    int n = 0;
    for (const Heard& h : heard) n += (h.self == self && h.kind == kind);
    return n;
  }

  std::vector<Heard> heard;
};

}  // namespace physics_test
