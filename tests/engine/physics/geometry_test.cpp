// Where a collider is: rotated boxes, boxes under rotated and scaled parents,
// the rectangle a collider follows, and what bad numbers do.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "physics_test_support.h"

namespace {

using mv::GameObject;
using mv::Vec2;
using physics_test::PhysicsTest;

// Each layout is checked twice, by the plain geometry and by the events in the shared heard log.
// Cases reuse the same object names, so a case must end with Clear, or leftovers would be counted
// in the next one.
class GeometryTest : public PhysicsTest {
 protected:
  // Lays out the pair, asks the geometry both ways round, then lets the
  // trigger pass run once and checks it agrees.
  void ExpectTouch(GameObject* target, GameObject* tool, bool touch) {
    EXPECT_EQ(mv::PhysicsSystem::Overlaps(Collider(target), Collider(tool)), touch);
    EXPECT_EQ(mv::PhysicsSystem::Overlaps(Collider(tool), Collider(target)), touch);
    // Exactly one step is run on a pair that has not met yet, so a touch reads "E" and nothing
    // more. A second step would add an "S", and a pair already in contact would give "S" instead
    // of "E".
    heard.clear();
    FixedFrame();
    EXPECT_EQ(Kinds(tool->name), touch ? "E" : "");
    EXPECT_EQ(Kinds(target->name), touch ? "E" : "");
  }
  // The extra frame lets the destroyed objects leave the engine before the next case makes new
  // ones in the same place.
  void Clear(std::initializer_list<GameObject*> objs) {
    for (GameObject* g : objs) mv::Destroy(g);
    FixedFrame();
  }
};

// A 100 x 100 square turned 45 degrees is a diamond whose corners lie
// 70.71 from its centre.
TEST_F(GeometryTest, RotatedBoxesTouchOnlyWhereTheirShapesDo) {
  // A's corner reaches 70.71 and B's edge 50, so along x they meet below 120.71: 119 touches, 122
  // does not. On the diagonal the diamond's side is x + y = 70.71. B at (90, 90) has its near
  // corner at (40, 40), sum 80, outside; at (80, 80) the corner is (30, 30), sum 60, inside.
  struct Case {
    const char* name;
    Vec2 posA;
    // In degrees. 405 and -315 are both 45 after a full turn, so those rows must answer as the
    // plain 45 rows at 119 and 122 do.
    float rotA;
    Vec2 sizeA;
    Vec2 posB;
    float rotB;
    Vec2 sizeB;
    // Edges that just meet count as a touch: two 100 wide boxes with centres 100 apart are true,
    // 100.5 apart false.
    bool touch;
  } cases[] = {
      {"diamond corner short of a square's edge", {0, 0}, 45, {100, 100}, {122, 0}, 0, {100, 100}, false},
      {"diamond corner into a square's edge", {0, 0}, 45, {100, 100}, {119, 0}, 0, {100, 100}, true},
      {"square corner off a diamond's side, bounding boxes overlapping", {0, 0}, 45, {100, 100}, {90, 90}, 0,
       {100, 100}, false},
      {"square corner into a diamond's side", {0, 0}, 45, {100, 100}, {80, 80}, 0, {100, 100}, true},
      {"two diamonds tip to tip with a gap", {0, 0}, 45, {100, 100}, {143, 0}, 45, {100, 100}, false},
      {"two diamonds tips crossed", {0, 0}, 45, {100, 100}, {139, 0}, -45, {100, 100}, true},
      {"crossed bars", {0, 0}, 0, {300, 20}, {0, 0}, 90, {300, 20}, true},
      {"long bar at 30 degrees passes above a small box", {0, 0}, 30, {400, 10}, {150, 0}, 0, {20, 20}, false},
      {"long bar at 30 degrees through a small box", {0, 0}, 30, {400, 10}, {150, 86.6f}, 0, {20, 20}, true},
      {"angles kept past a full turn", {0, 0}, 405, {100, 100}, {119, 0}, 0, {100, 100}, true},
      {"negative angles", {0, 0}, -315, {100, 100}, {122, 0}, 0, {100, 100}, false},
      {"unrotated edges exactly touching", {0, 0}, 0, {100, 100}, {100, 0}, 0, {100, 100}, true},
      {"unrotated edges half a unit apart", {0, 0}, 0, {100, 100}, {100.5f, 0}, 0, {100, 100}, false},
      {"bar turned a quarter no longer reaches sideways", {0, 0}, 90, {200, 20}, {60, 0}, 0, {20, 20}, false},
      {"the same bar unturned does", {0, 0}, 0, {200, 20}, {60, 0}, 0, {20, 20}, true},
  };
  // The same rotation written on the object itself or on its parent.
  for (bool throughParent : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (throughParent ? " (rotation on the parent)" : ""));
      GameObject* holder = nullptr;
      GameObject* a;
      if (throughParent) {
        // The holder takes A's place and rotation while A stays at its local origin, so the world
        // box is the same in both rounds and one table of answers serves both.
        holder = engine().CreateObject("holder");
        holder->transform.SetLocalPosition({c.posA.x, c.posA.y, 0});
        holder->transform.SetLocalRotation(c.rotA);
        a = Target("A", {0, 0}, c.sizeA, 0, holder);
      } else {
        a = Target("A", c.posA, c.sizeA, c.rotA);
      }
      GameObject* b = Tool("B", c.posB, c.sizeB, c.rotB);
      ExpectTouch(a, b, c.touch);
      // With a holder only the holder is passed, since A is its child and is counted on to go with
      // it.
      Clear({holder ? holder : a, b});
    }
  }
}

// A small probe body (2 x 2) tells whether a world point lies on the target.
TEST_F(GeometryTest, ParentsScaleTurnAndMirrorTheirChildrensBoxes) {
  struct Case {
    const char* name;
    // Scales multiply from the grandparent down: 10 x 3 x 2 is 60 wide, so the right edge is at
    // 30. The probe at 28 covers 27 to 29 and touches; at 33 it starts at 32 and misses.
    Vec2 grandScale;
    Vec2 parentScale;
    // The parent's scale acts before its turn. A 100 x 20 box scaled by 2 along x is 200 x 20, and
    // a quarter turn then lays the 200 along y: (0, 98) is on it, (98, 0) is not.
    float parentRot;
    Vec2 childSize;
    // Measured in the target's own space, so the parents' scale acts on it too: 50 under a scale
    // of -1 puts the box at -50.
    Vec2 childOffset;
    float childRot;
    // The probe reaches 1 unit each way, so probe places keep at least 2 units from an edge to
    // leave no doubt about the side they are on.
    Vec2 probe;
    bool touch;
  } cases[] = {
      {"stretched 2 x 0.5: right edge at 100", {1, 1}, {2, 0.5f}, 0, {100, 100}, {0, 0}, 0, {98, 0}, true},
      {"stretched 2 x 0.5: beyond the right edge", {1, 1}, {2, 0.5f}, 0, {100, 100}, {0, 0}, 0, {103, 0}, false},
      {"stretched 2 x 0.5: top edge at 25", {1, 1}, {2, 0.5f}, 0, {100, 100}, {0, 0}, 0, {0, 23}, true},
      {"stretched 2 x 0.5: above the top edge", {1, 1}, {2, 0.5f}, 0, {100, 100}, {0, 0}, 0, {0, 28}, false},
      {"mirrored parent carries the offset to the left", {1, 1}, {-1, 1}, 0, {20, 20}, {50, 0}, 0, {-50, 0}, true},
      {"mirrored parent: nothing left on the right", {1, 1}, {-1, 1}, 0, {20, 20}, {50, 0}, 0, {50, 0}, false},
      {"scales multiply down the chain (2 x 3 x 10 = 60 wide)", {2, 2}, {3, 3}, 0, {10, 10}, {0, 0}, 0, {28, 0}, true},
      {"scales multiply down the chain: outside", {2, 2}, {3, 3}, 0, {10, 10}, {0, 0}, 0, {33, 0}, false},
      {"stretched then turned a quarter: length along y", {1, 1}, {2, 1}, 90, {100, 20}, {0, 0}, 0, {0, 98}, true},
      {"stretched then turned a quarter: not along x", {1, 1}, {2, 1}, 90, {100, 20}, {0, 0}, 0, {98, 0}, false},
      {"stretched then turned a quarter: width along x", {1, 1}, {2, 1}, 90, {100, 20}, {0, 0}, 0, {8, 0}, true},
      // A turned child of a stretched parent is drawn as a sheared diamond
      // with corners at (+-141.4, 0) and (0, +-70.7).
      {"sheared diamond: its long corner", {1, 1}, {2, 1}, 0, {100, 100}, {0, 0}, 45, {138, 0}, true},
      {"sheared diamond: its short corner", {1, 1}, {2, 1}, 0, {100, 100}, {0, 0}, 45, {0, 68}, true},
      {"sheared diamond: off its side", {1, 1}, {2, 1}, 0, {100, 100}, {0, 0}, 45, {100, 45}, false},
      {"zero scale: a shrunk target touches nothing", {1, 1}, {0, 0}, 0, {100, 100}, {0, 0}, 0, {0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* grand = engine().CreateObject("grand");
    grand->transform.SetLocalScale({c.grandScale.x, c.grandScale.y, 1});
    GameObject* parent = grand->CreateChild("parent");
    parent->transform.SetLocalScale({c.parentScale.x, c.parentScale.y, 1});
    parent->transform.SetLocalRotation(c.parentRot);
    GameObject* target = Target("Target", {0, 0}, c.childSize, c.childRot, parent);
    Collider(target).SetOffset(c.childOffset);
    GameObject* probe = Tool("Probe", c.probe, {2, 2});
    ExpectTouch(target, probe, c.touch);
    Clear({grand, probe});
  }
}

// Siblings are 240 apart in local units, far more than their 60 wide boxes, so the small tool can
// stand on one target at a time.
TEST_F(GeometryTest, TargetsSharingParentsAreEachWhereTheirOwnChainPutsThem) {
  // Two turned, scaled parents whose children were made in turns, so that
  // siblings are not next to each other in creation order; the first and the
  // last share the parent that moves later.
  GameObject* p1 = engine().CreateObject("P1");
  p1->transform.SetLocalPosition({100, 50, 0});
  p1->transform.SetLocalRotation(30);
  p1->transform.SetLocalScale({1.5f, 0.8f, 1});
  GameObject* p2 = engine().CreateObject("P2");
  p2->transform.SetLocalPosition({-200, -100, 0});
  p2->transform.SetLocalRotation(-60);
  std::vector<GameObject*> targets;
  for (int i = 0; i < 7; ++i)
    targets.push_back(Target("T" + std::to_string(i), {static_cast<float>(i) * 120.f, 0}, {60, 60}, 0,
                             i % 2 == 0 ? p1 : p2));
  GameObject* tool = Tool("Tool", {2000, 2000}, {10, 10});
  // Reads each target's position when it runs, so the same walk serves before and after the
  // parents move.
  auto visitAll = [&] {
    for (GameObject* t : targets) {
      SCOPED_TRACE(t->name);
      // Also drops the exit written when the tool left the previous target.
      heard.clear();
      MoveTo(tool, t->transform.position().xy());
      FixedFrame();
      // Without a name filter this proves that no other target was met; the next line proves it
      // was the right one.
      EXPECT_EQ(Kinds("Tool"), "E");
      EXPECT_EQ(Kinds("Tool", t->name), "E");
      EXPECT_EQ(Kinds(t->name), "E");
      // Parking the tool for a step ends the contact. Going straight to the next target would put
      // an "X" before the "E" expected there.
      MoveTo(tool, {2000, 2000});
      FixedFrame();
    }
  };
  visitAll();
  // The parents move between steps; their children go with them at once.
  p1->transform.SetLocalPosition({-400, 300, 0});
  // Only the turn changes here, yet the children travel: T1, 120 out from P2, swings from about
  // (-140, -204) to (-115, -15).
  p2->transform.SetLocalRotation(45);
  visitAll();
}

TEST_F(GeometryTest, AColliderWithoutASizeFollowsItsRectangleAsItChanges) {
  GameObject* parent = engine().CreateObject("parent");
  parent->transform.SetLocalScale({2, 2, 1});
  // Built by hand because Target() gives the collider a size, which would stop it following the
  // rectangle.
  GameObject* target = engine().CreateObject("Target", parent);
  target->transform.SetSize({80, 40});  // 160 x 80 in the world
  auto* col = target->AddComponent<mv::BoxCollider2D>();
  target->AddComponent<physics_test::Recorder>()->log = &heard;
  EXPECT_TRUE(col->followsRect());
  EXPECT_EQ(col->size(), (Vec2{80, 40}));
  // Covers x from 82 to 84, just past the target's right edge at 80.
  GameObject* probe = Tool("Probe", {83, 0}, {2, 2});
  FixedFrame();
  EXPECT_EQ(Kinds("Probe"), "");
  target->transform.SetSize({100, 40});  // now 200 wide: reaches x = 100
  FixedFrame();
  EXPECT_EQ(Kinds("Probe"), "E");
  // A size of its own stops the following.
  col->SetSize({10, 10});
  // The collider is now 10 x 2 = 20 wide in the world and ends at x = 10, so the probe exits
  // although the rectangle has grown over it.
  target->transform.SetSize({500, 500});
  FixedFrame();
  EXPECT_EQ(Kinds("Probe"), "EX");
  // Following takes up the rectangle as it is now, 500 x 2 = 1,000 wide, so the probe is met
  // again.
  col->FollowRect();
  FixedFrame();
  EXPECT_EQ(Kinds("Probe"), "EXE");
  (void)probe;
}

TEST_F(GeometryTest, BadSizesAreLoggedAndNeverBreakThePass) {
  GameObject* target = Target("Target", {0, 0}, {100, 100});
  auto& col = Collider(target);
  // A negative size is mirrored to its positive value with a warning. A size or offset that is not
  // finite is refused with the old value kept, so (60, 40) must survive the next call.
  col.SetSize({-60, 40});
  EXPECT_TRUE(mv::Log::Contains("BoxCollider2D on 'Target': negative size", mv::LogLevel::Warning));
  EXPECT_EQ(col.size(), (Vec2{60, 40}));
  col.SetSize({std::numeric_limits<float>::quiet_NaN(), 1});
  EXPECT_TRUE(mv::Log::Contains("BoxCollider2D on 'Target': size", mv::LogLevel::Error));
  EXPECT_EQ(col.size(), (Vec2{60, 40}));
  col.SetOffset({std::numeric_limits<float>::infinity(), 0});
  EXPECT_EQ(col.offset(), (Vec2{0, 0}));

  GameObject* tool = Tool("Tool", {20, 0});
  FixedFrame(2);
  EXPECT_EQ(Kinds("Tool"), "ES");
  // A target whose parent chain goes bad stops touching; it says so once.
  target->transform.SetLocalScale({std::numeric_limits<float>::quiet_NaN(), 1, 1});
  // Five steps with the bad scale must give one exit and one log line, not one for each step.
  FixedFrame(5);
  EXPECT_EQ(Kinds("Tool"), "ESX");
  EXPECT_EQ(mv::Log::Count("world box is not a number", mv::LogLevel::Error), 1u);
  target->transform.SetLocalScale({1, 1, 1});
  // The bad state does not stick: a good scale brings the contact back as a new enter, not a stay.
  FixedFrame();
  EXPECT_EQ(Kinds("Tool"), "ESXE");
  (void)tool;
}

TEST_F(GeometryTest, WorldBoxCornersAreWhereThePictureIs) {
  GameObject* parent = engine().CreateObject("parent");
  parent->transform.SetLocalPosition({300, -100, 0});
  parent->transform.SetLocalRotation(30);
  // The uneven scale over the child's own -10 degree turn shears the box, so its centre and size
  // alone would not show an error; all four corners are compared.
  parent->transform.SetLocalScale({1.5f, 0.5f, 1});
  GameObject* g = Target("T", {40, 20}, {80, 60}, -10, parent);
  Collider(g).SetOffset({5, -7});
  const auto corners = Collider(g).WorldBox().Corners();
  // Offset plus or minus half of 80 x 60, giving (-35, -37), (45, -37), (45, 23) and (-35, 23).
  // The order matters, since corners are compared index by index.
  const Vec2 local[4] = {{5 - 40, -7 - 30}, {5 + 40, -7 - 30}, {5 + 40, -7 + 30}, {5 - 40, -7 + 30}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 w = g->transform.TransformPoint(local[i]);
    EXPECT_NEAR(corners[i].x, w.x, 1e-3);
    EXPECT_NEAR(corners[i].y, w.y, 1e-3);
  }
}

}  // namespace
