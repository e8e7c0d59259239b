// A panel with a RectMask keeps the pointer off whatever sticks out of it:
// its descendants are hit only inside its rectangle, nested masks intersect,
// the rectangle follows the panel, and trigger physics does not care.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "input_test_support.h"

namespace {

using inputtest::Picture;
using mv::GameObject;
using mv::Vec2;
using mv::Vec3;

struct PointCase {
  Vec2 at;
  const char* expect;
};

class RectMaskTest : public inputtest::InputTest {
 protected:
  // A full-canvas backdrop, then a 400 x 300 panel at `at` with a mask.
  GameObject* Panel(Vec2 at, Vec2 size = {400, 300}) {
    Picture(nullptr, "Backdrop", {0, 0}, {1920, 1080});
    GameObject* panel = Picture(nullptr, "Panel", at, size);
    panel->AddComponent<mv::RectMask>();
    return panel;
  }
  std::string HitAt(Vec2 p) {
    GameObject* g = events().Raycast(p);
    return g ? g->name : "";
  }
  void ExpectHits(const std::vector<PointCase>& cases) {
    for (const PointCase& c : cases) EXPECT_EQ(HitAt(c.at), c.expect) << "at (" << c.at.x << ", " << c.at.y << ")";
  }
};

TEST_F(RectMaskTest, AChildHalfOutsideThePanelIsHitOnlyWhereItIsInside) {
  GameObject* panel = Panel({0, 0});
  // Panel: x -200..200, y -150..150. The child: x 100..500, y -50..50.
  Picture(panel, "Child", {300, 0}, {400, 100});
  ExpectHits({{{150, 0}, "Child"},
              {{199, 49}, "Child"},
              {{201, 0}, "Backdrop"},  // just past the panel's right edge: what lies below
              {{450, 0}, "Backdrop"},
              {{0, 0}, "Panel"}});
  // RaycastAll agrees: outside the panel the child is not there at all.
  const auto all = events().RaycastAll({450, 0});
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]->name, "Backdrop");
  EXPECT_EQ(events().RaycastAll({150, 0}).size(), 3u);

  // Without the mask (switched off) the child sticks out for the pointer too.
  panel->GetComponent<mv::RectMask>()->SetEnabled(false);
  EXPECT_EQ(HitAt({450, 0}), "Child");
}

TEST_F(RectMaskTest, ATapOnTheHiddenPartReachesWhatIsBelowNotTheChild) {
  GameObject* panel = Panel({0, 0});
  GameObject* child = Picture(panel, "Child", {300, 0}, {400, 100});
  auto* childEar = Listen(child);
  auto* backdropEar = Listen(engine().Find("Backdrop"));
  finger.Tap(Vec2{450, 0});
  EXPECT_EQ(childEar->Count(mv::PointerEvent::Click), 0);
  EXPECT_EQ(backdropEar->Count(mv::PointerEvent::Click), 1);
  finger.Tap(Vec2{150, 0});
  EXPECT_EQ(childEar->Count(mv::PointerEvent::Click), 1);
}

TEST_F(RectMaskTest, NestedMasksClipToTheirIntersection) {
  // Outer: x -200..200, y -150..150. Inner panel (masking too): x 0..400,
  // y -50..250. Grandchild covers both: x -300..500, y -300..300.
  GameObject* outer = Panel({0, 0});
  GameObject* inner = Picture(outer, "Inner", {200, 100}, {400, 300});
  inner->AddComponent<mv::RectMask>();
  inner->GetComponent<mv::Image>()->raycastTarget = false;
  outer->GetComponent<mv::Image>()->raycastTarget = false;
  Picture(inner, "Deep", {-100, -100}, {800, 600});
  ExpectHits({{{100, 0}, "Deep"},        // inside both
              {{199, 149}, "Deep"},      // the intersection's corner
              {{-100, 0}, "Backdrop"},   // inside the outer only
              {{300, 200}, "Backdrop"},  // inside the inner only
              {{100, 160}, "Backdrop"},  // above the outer
              {{100, -60}, "Backdrop"}});  // below the inner
}

TEST_F(RectMaskTest, TheRectangleFollowsAMovedScaledOrTurnedPanel) {
  struct Case {
    const char* name;
    Vec3 parentPosition;  // the panel sits at the centre of a holder
    Vec3 parentScale;
    float parentRotation;
    Vec2 inside, outside;  // points on the child
  };
  // The panel is 400 x 300 with a 1000 x 80 bar through its middle.
  const Case cases[] = {
      {"moved", {500, 200, 0}, {1, 1, 1}, 0, {690, 200}, {710, 200}},
      {"scaled down by half", {0, 0, 0}, {0.5f, 0.5f, 1}, 0, {95, 0}, {105, 0}},
      {"stretched along x", {0, 0, 0}, {1.5f, 1, 1}, 0, {295, 0}, {305, 0}},
      {"mirrored", {0, 0, 0}, {-1, 1, 1}, 0, {-195, 0}, {-205, 0}},
      {"a quarter turn", {0, 0, 0}, {1, 1, 1}, 90, {0, 195}, {0, 205}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* holder = engine().CreateObject("Holder");
    holder->transform.SetLocalPosition(c.parentPosition);
    holder->transform.SetLocalScale(c.parentScale);
    holder->transform.SetLocalRotation(c.parentRotation);
    GameObject* panel = Picture(holder, "Panel", {0, 0}, {400, 300});
    panel->GetComponent<mv::Image>()->raycastTarget = false;
    panel->AddComponent<mv::RectMask>();
    Picture(panel, "Bar", {0, 0}, {1000, 80});
    EXPECT_EQ(HitAt(c.inside), "Bar");
    EXPECT_EQ(HitAt(c.outside), "");
    mv::Destroy(holder);
    engine().Step();
  }
}

TEST_F(RectMaskTest, APanelMovedAfterBuildingTakesItsClipAlong) {
  GameObject* panel = Panel({0, 0});
  Picture(panel, "Child", {300, 0}, {400, 100});
  EXPECT_EQ(HitAt({350, 0}), "Backdrop");
  panel->transform.SetLocalPosition({200, 0, 0});  // panel now x 0..400; child x 300..700
  EXPECT_EQ(HitAt({350, 0}), "Child");
  EXPECT_EQ(HitAt({450, 0}), "Backdrop");
  panel->transform.SetLocalScale({2, 2, 1});  // x -200..600; child x 400..1200
  EXPECT_EQ(HitAt({550, 0}), "Child");
  EXPECT_EQ(HitAt({650, 0}), "Backdrop");
}

TEST_F(RectMaskTest, ACopyOfAPanelClipsLikeTheOriginal) {
  GameObject* panel = Panel({0, 0});
  Picture(panel, "Child", {300, 0}, {400, 100});
  GameObject* copy = engine().Instantiate(*panel);
  copy->name = "Copy";
  copy->transform.SetLocalPosition({0, 300, 0});  // x -200..200, y 150..450; its child x 100..500
  EXPECT_EQ(HitAt({150, 300}), "Child");
  EXPECT_EQ(HitAt({450, 300}), "Backdrop");
}

TEST_F(RectMaskTest, AMaskOfNoWidthHidesAllAndOneBeingDestroyedHidesNothing) {
  GameObject* panel = Panel({0, 0});
  Picture(panel, "Child", {300, 0}, {400, 100});
  // A panel of no width: nothing under it is hit anywhere.
  panel->transform.SetSize({0, 300});
  EXPECT_EQ(HitAt({150, 0}), "Backdrop");
  EXPECT_EQ(HitAt({450, 0}), "Backdrop");
  panel->transform.SetSize({400, 300});
  EXPECT_EQ(HitAt({150, 0}), "Child");
  EXPECT_EQ(HitAt({450, 0}), "Backdrop");
  // Being destroyed, the mask stops clipping at once.
  mv::Destroy(panel->GetComponent<mv::RectMask>());
  EXPECT_EQ(HitAt({450, 0}), "Child");
  engine().Step();
  EXPECT_EQ(panel->GetComponent<mv::RectMask>(), nullptr);
  EXPECT_EQ(HitAt({450, 0}), "Child");
}

// A script that counts the trigger contacts its object begins.
struct Enters : mv::Behaviour {
  MV_SCRIPT(Enters)
 public:
  int count = 0;
  void OnTriggerEnter2D(mv::BoxCollider2D&) override { ++count; }
};

TEST_F(RectMaskTest, TriggerPhysicsIgnoresTheClip) {
  GameObject* panel = Panel({0, 0});
  // A target under the panel but outside its rectangle, and a tool that goes onto it.
  GameObject* target = panel->CreateChild("Target");
  target->transform.SetLocalPosition({500, 0, 0});
  target->AddComponent<mv::BoxCollider2D>()->SetSize({100, 100});
  auto* heard = target->AddComponent<Enters>();
  GameObject* tool = engine().CreateObject("Tool");
  tool->transform.SetLocalPosition({-700, 0, 0});
  tool->AddComponent<mv::BoxCollider2D>()->SetSize({50, 50});
  tool->AddComponent<mv::Body>();
  engine().Step();
  EXPECT_EQ(heard->count, 0);
  tool->transform.SetLocalPosition({500, 0, 0});
  engine().RunFor(0.1);
  EXPECT_EQ(heard->count, 1);
}

}  // namespace
