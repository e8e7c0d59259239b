// The grid the resting colliders sit in: whatever changes under a target
// between two steps (its place, its parents, its size, its switch, its body,
// its life) is where the tools find it at the next step, and the layouts
// that strain a grid (a body over many cells, targets far apart or all in
// one place, one huge target) give every contact once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "physics_test_support.h"

namespace {

using mv::GameObject;
using mv::Vec2;
using physics_test::PhysicsTest;

class BroadPhaseTest : public PhysicsTest {
 protected:
  // Every "E" the tool heard, by the other collider's name.
  std::vector<std::string> EnteredBy(const std::string& self) const {
    std::vector<std::string> out;
    for (const auto& h : heard)
      if (h.self == self && h.kind == 'E') out.push_back(h.other);
    return out;
  }
};

// A target left of a resting tool is changed between two steps so that it
// covers the tool (or stops covering it); the change is seen at once.
TEST_F(BroadPhaseTest, ATargetChangedBetweenStepsIsMetWhereItIsNow) {
  struct Case {
    const char* name;
    std::function<void(GameObject* target, GameObject* parent, GameObject* other)> change;
  } cases[] = {
      {"moved by its local position",
       [](GameObject* t, GameObject*, GameObject*) { t->transform.SetLocalPosition({500, 0, 0}); }},
      {"moved by its world position",
       [](GameObject* t, GameObject*, GameObject*) { t->transform.SetPosition({500, 0, 0}); }},
      {"its parent moved",
       [](GameObject*, GameObject* p, GameObject*) { p->transform.SetLocalPosition({1000, 0, 0}); }},
      {"its parent turned", [](GameObject*, GameObject* p, GameObject*) { p->transform.SetLocalRotation(180); }},
      {"its parent mirrored", [](GameObject*, GameObject* p, GameObject*) { p->transform.SetLocalScale({-1, 1, 1}); }},
      {"resized", [](GameObject* t, GameObject*, GameObject*) { Collider(t).SetSize({2000, 100}); }},
      {"offset", [](GameObject* t, GameObject*, GameObject*) { Collider(t).SetOffset({1000, 0}); }},
      {"its rectangle grew (no size of its own)",
       [](GameObject* t, GameObject*, GameObject*) {
         Collider(t).FollowRect();
         t->transform.SetSize({2000, 100});
       }},
      {"re-parented, its local place kept",
       [](GameObject* t, GameObject*, GameObject* other) { t->SetParent(other, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    // The parent at the origin, the target 500 to its left, 100 wide; the
    // tool rests at 500. "Other" is a second parent at 1,000.
    GameObject* parent = engine().CreateObject("Parent");
    GameObject* other = engine().CreateObject("Other");
    other->transform.SetLocalPosition({1000, 0, 0});
    GameObject* target = Target("Target", {-500, 0}, {100, 100}, 0, parent);
    GameObject* tool = Tool("Tool", {500, 0});
    FixedFrame(3);
    EXPECT_EQ(Kinds("Tool"), "");
    c.change(target, parent, other);
    FixedFrame(2);
    EXPECT_EQ(Kinds("Tool", "Target"), "ES");
    EXPECT_EQ(Kinds("Target", "Tool"), "ES");
    mv::Destroy(parent);
    mv::Destroy(other);
    mv::Destroy(tool);
    FixedFrame();
  }
}

TEST_F(BroadPhaseTest, ATargetMovedAwayExitsAndIsMetAgainAtItsNewPlace) {
  GameObject* target = Target("Target", {0, 0});
  GameObject* tool = Tool("Tool", {0, 0});
  FixedFrame(2);
  target->transform.SetLocalPosition({800, -300, 0});
  FixedFrame();
  EXPECT_EQ(Kinds("Tool"), "ESX");
  MoveTo(tool, {800, -300});
  FixedFrame(2);
  EXPECT_EQ(Kinds("Tool"), "ESXES");
}

TEST_F(BroadPhaseTest, SwitchedOffAndMovedAndOnAgainATargetIsMetOnlyWhereItIsOn) {
  struct Case {
    const char* name;
    std::function<void(GameObject*, bool on)> set;
  } cases[] = {
      {"collider switched", [](GameObject* t, bool on) { Collider(t).SetEnabled(on); }},
      {"object hidden", [](GameObject* t, bool on) { t->SetActive(on); }},
      {"parent hidden", [](GameObject* t, bool on) { t->parent()->SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    GameObject* parent = engine().CreateObject("Parent");
    GameObject* target = Target("Target", {0, 0}, {100, 100}, 0, parent);
    GameObject* tool = Tool("Tool", {0, 0});
    GameObject* farTool = Tool("FarTool", {900, 0});
    FixedFrame(2);
    c.set(target, false);
    FixedFrame(2);
    // Moved while off: over the far tool, away from the first.
    target->transform.SetLocalPosition({900, 0, 0});
    FixedFrame(2);
    c.set(target, true);
    FixedFrame(2);
    EXPECT_EQ(Kinds("Tool"), "ES");  // ended silently, never met again
    EXPECT_EQ(Kinds("FarTool"), "ES");
    EXPECT_EQ(Kinds("Target"), "ESES");
    mv::Destroy(parent);
    mv::Destroy(tool);
    mv::Destroy(farTool);
    FixedFrame();
  }
}

TEST_F(BroadPhaseTest, ADestroyedTargetIsGoneAndOneMadeInItsPlaceIsNew) {
  GameObject* target = Target("Old", {0, 0});
  Tool("Tool", {0, 0});
  FixedFrame(2);
  mv::Destroy(target);
  FixedFrame(3);
  EXPECT_EQ(Kinds("Tool"), "ES");
  // A new target in the same place, another beside it, then the second one
  // destroyed and a third made in the same frame.
  Target("New", {10, 0});
  GameObject* beside = Target("Beside", {-10, 0});
  FixedFrame(2);
  mv::Destroy(beside);
  Target("Third", {0, 10});
  FixedFrame(2);
  EXPECT_EQ(Kinds("Tool", "Old"), "ES");
  EXPECT_EQ(Kinds("Tool", "New"), "ESSS");
  EXPECT_EQ(Kinds("Tool", "Beside"), "ES");
  EXPECT_EQ(Kinds("Tool", "Third"), "ES");
}

TEST_F(BroadPhaseTest, AToolThatLosesItsBodyRestsAndIsMetWhereverItIsMovedTo) {
  GameObject* resting = Tool("Resting", {0, 0});
  GameObject* tool = Tool("Tool", {600, 0});
  FixedFrame();
  resting->GetComponent<mv::Body>()->SetEnabled(false);
  FixedFrame();
  MoveTo(resting, {600, 0});
  FixedFrame(2);
  EXPECT_EQ(Kinds("Tool", "Resting"), "ES");
  // Its body back, it moves with the tool and the contact goes on.
  resting->GetComponent<mv::Body>()->SetEnabled(true);
  MoveTo(resting, {650, 0});
  MoveTo(tool, {650, 0});
  FixedFrame(2);
  EXPECT_EQ(Kinds("Tool", "Resting"), "ESSS");
  MoveTo(resting, {0, 0});
  FixedFrame();
  EXPECT_EQ(Kinds("Tool", "Resting"), "ESSSX");
}

TEST_F(BroadPhaseTest, ABodyOverManyCellsMeetsEachTargetOnce) {
  // 20 x 20 targets every 50 units, of many sizes (some wider than a cell),
  // every third turned; a sheet under all of them; a tool of 2,000 moved
  // over them in jumps. At each step the contacts are exactly the pairs the
  // plain geometry finds, and no target is entered twice.
  constexpr int kSide = 20;
  std::vector<GameObject*> targets;
  for (int i = 0; i < kSide * kSide; ++i) {
    const float size = 20.f + static_cast<float>((i * 37) % 60);
    targets.push_back(Target("T" + std::to_string(i),
                             {static_cast<float>(i % kSide) * 50.f, static_cast<float>(i / kSide) * 50.f},
                             {size, size * 0.7f}, (i % 3 == 0) ? 30.f : 0.f));
  }
  targets.push_back(Target("Sheet", {475, 475}, {1000, 1000}));
  GameObject* tool = Tool("Tool", {3000, 0}, {2000, 2000});
  FixedFrame();
  EXPECT_EQ(physics().contactCount(), 0u);
  const Vec2 places[] = {{475, 475}, {1475, 475}, {-400, 900}, {475, 1800}, {3000, 0}, {475, 475}};
  const std::size_t atLeast[] = {401, 150, 100, 60, 0, 401};
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    heard.clear();
    MoveTo(tool, places[k]);
    FixedFrame();
    std::size_t touching = 0;
    for (GameObject* t : targets) {
      const bool overlaps = mv::PhysicsSystem::Overlaps(Collider(tool), Collider(t));
      touching += overlaps;
      ASSERT_EQ(physics().InContact(Collider(tool), Collider(t)), overlaps) << t->name;
    }
    EXPECT_GE(touching, atLeast[k]);
    EXPECT_EQ(physics().contactCount(), touching);
    auto names = EnteredBy("Tool");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a target entered twice";
    EXPECT_EQ(static_cast<std::size_t>(Count("Tool", 'E') + Count("Tool", 'S')), touching);
  }
}

TEST_F(BroadPhaseTest, TargetsFarApartAreEachMetAloneWhereTheyAre) {
  const Vec2 places[] = {{0, 0}, {1e6f, 0}, {-1e6f, 3e5f}, {20, 1e7f}, {1e30f, -1e30f}, {300, 0}};
  for (int i = 0; i < 6; ++i) Target("T" + std::to_string(i), places[i]);
  // A huge one to one side, over several of the small ones' cells.
  Target("Huge", {0, -5e6f}, {4e6f, 1e6f});
  GameObject* tool = Tool("Tool", {0, 5e8f});
  FixedFrame();
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    heard.clear();
    MoveTo(tool, places[i]);
    FixedFrame();
    EXPECT_EQ(EnteredBy("Tool"), std::vector<std::string>{"T" + std::to_string(i)});
    MoveTo(tool, {0, 5e8f});
    FixedFrame();
  }
  heard.clear();
  MoveTo(tool, {-1.9e6f, -5.4e6f});
  FixedFrame();
  EXPECT_EQ(EnteredBy("Tool"), std::vector<std::string>{"Huge"});
}

TEST_F(BroadPhaseTest, TargetsAllInOnePlaceAreEachMetOnce) {
  for (int i = 0; i < 300; ++i) Target("T" + std::to_string(i), {5, -5}, {40, 40}, static_cast<float>(i));
  Target("Apart", {200, 0}, {10, 10});
  GameObject* tool = Tool("Tool", {-400, 0}, {10, 10});
  FixedFrame();
  MoveTo(tool, {5, -5});
  FixedFrame(3);
  EXPECT_EQ(Count("Tool", 'E'), 300);
  EXPECT_EQ(Count("Tool", 'S'), 600);
  EXPECT_EQ(Kinds("Tool", "Apart"), "");
  MoveTo(tool, {200, 0});
  FixedFrame();
  EXPECT_EQ(Count("Tool", 'X'), 300);
  EXPECT_EQ(Kinds("Tool", "Apart"), "E");
}

// The grid is built again only when something under it changed: dragging
// tools over resting targets, or moving objects that hold no target, does
// not rebuild it; moving a target's parent does.
TEST_F(BroadPhaseTest, DraggingOverRestingTargetsDoesNotBuildTheGridAgain) {
  GameObject* patient = engine().CreateObject("Patient");
  for (int i = 0; i < 10; ++i)
    Target("T" + std::to_string(i), {static_cast<float>(i) * 100.f, 0}, {50, 50}, 0, patient);
  GameObject* tool = Tool("Tool", {-200, 0});
  GameObject* bystander = engine().CreateObject("Bystander");
  FixedFrame();
  const auto builds = physics().staticBuilds();
  for (int i = 0; i < 20; ++i) {
    MoveTo(tool, {static_cast<float>(i) * 50.f, 0});
    bystander->transform.SetLocalRotation(static_cast<float>(i));
    FixedFrame();
  }
  EXPECT_EQ(physics().staticBuilds(), builds);
  EXPECT_EQ(Count("Tool", 'E'), 10);
  patient->transform.SetLocalPosition({0, 10, 0});
  FixedFrame();
  EXPECT_EQ(physics().staticBuilds(), builds + 1);
}

}  // namespace
