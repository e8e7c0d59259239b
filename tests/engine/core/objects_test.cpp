// The scene graph: transforms through parents, sibling order, copies of
// templates, deferred destruction and weak references.
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "support/engine_fixture.h"

namespace {

using mv::GameObject;
using mv::Vec3;

class ObjectsTest : public mvtest::EngineTest {};

// Rotations go through floating-point sines and cosines, so positions are compared with a
// tolerance and not for equality.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A child's local position is scaled, then rotated, then moved by its parent. In the 180 degree
// case (10, 0) becomes (20, 0), then (-20, 0), and with the parent at (5, 5) ends at (-15, 5).
// Positive angles turn counter-clockwise: 90 degrees takes (10, 0) to (0, 10).
TEST_F(ObjectsTest, WorldPositionComposesParentsTranslationRotationAndScale) {
  struct Case {
    Vec3 parentPos;
    float parentRot;
    Vec3 parentScale;
    Vec3 childLocal;
    Vec3 expectWorld;
  } cases[] = {
      {{100, 50, 0}, 0, {1, 1, 1}, {10, 0, 0}, {110, 50, 0}},
      {{0, 0, 0}, 90, {1, 1, 1}, {10, 0, 0}, {0, 10, 0}},
      {{0, 0, 0}, 0, {2, 3, 1}, {10, 10, 0}, {20, 30, 0}},
      {{5, 5, 0}, 180, {2, 2, 1}, {10, 0, 0}, {-15, 5, 0}},
      {{0, 0, 0}, 0, {-1, 1, 1}, {10, 4, 0}, {-10, 4, 0}},  // a mirrored parent
  };
  for (const auto& c : cases) {
    GameObject* p = engine().CreateObject("p");
    p->transform.SetLocalPosition(c.parentPos);
    p->transform.SetLocalRotation(c.parentRot);
    p->transform.SetLocalScale(c.parentScale);
    GameObject* ch = p->CreateChild("c");
    ch->transform.SetLocalPosition(c.childLocal);
    ExpectNear(ch->transform.position(), c.expectWorld);
    // Setting the world position back gives the same local one.
    ch->transform.SetPosition(c.expectWorld);
    ExpectNear(ch->transform.localPosition(), c.childLocal);
  }
}

// The second argument of SetParent chooses what survives the move: true keeps the world position,
// rotation and scale by recomputing the local ones, false keeps the local ones and lets the world
// ones change.
TEST_F(ObjectsTest, SetParentKeepsWorldValuesOrLocalOnesAsAsked) {
  GameObject* a = engine().CreateObject("a");
  a->transform.SetLocalPosition({100, 0, 0});
  a->transform.SetLocalRotation(30);
  a->transform.SetLocalScale({2, 2, 1});
  GameObject* tool = engine().CreateObject("tool");
  tool->transform.SetLocalPosition({50, 60, 0});
  tool->transform.SetLocalRotation(400);  // kept as written, not wrapped

  // World rotation 400 under a parent at 30 leaves 370 locally, again unwrapped. The local
  // position becomes about (-6.65, 38.48): the offset (-50, 60) turned back by 30 degrees and
  // halved.
  tool->SetParent(a, true);
  ExpectNear(tool->transform.position(), {50, 60, 0});
  EXPECT_NEAR(tool->transform.rotation(), 400, 1e-3);
  EXPECT_NEAR(tool->transform.lossyScale().x, 1, 1e-4);
  EXPECT_NEAR(tool->transform.localRotation(), 370, 1e-3);

  GameObject* b = engine().CreateObject("b");
  b->transform.SetLocalPosition({-300, 0, 0});
  // The new parent has no rotation or scale of its own, so the world position is just the kept
  // local one shifted by -300, about (-306.65, 38.48).
  tool->SetParent(b, false);
  const Vec3 local = tool->transform.localPosition();
  ExpectNear(tool->transform.position(), {-300 + local.x, local.y, 0});
  EXPECT_EQ(tool->parent(), b);
  EXPECT_EQ(a->childCount(), 0u);

  // No cycles: a parent cannot become its own child's child.
  b->SetParent(tool, true);
  EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(ObjectsTest, SiblingOrderMovesToFirstAndLast) {
  GameObject* p = engine().CreateObject("p");
  for (const char* n : {"a", "b", "c", "d"}) p->CreateChild(n);
  // Reads the names afresh on each call, so one string shows the whole order after every move.
  auto order = [&] {
    std::string s;
    for (std::size_t i = 0; i < p->childCount(); ++i) s += p->child(i)->name;
    return s;
  };
  p->Find("c")->SetAsFirstSibling();
  EXPECT_EQ(order(), "cabd");
  p->Find("a")->SetAsLastSibling();
  EXPECT_EQ(order(), "cbda");
  // The index counts places after the object has been taken out: from "cbda", removing a leaves
  // "cbd", and inserting it at 1 gives "cabd".
  p->Find("a")->SetSiblingIndex(1);
  EXPECT_EQ(order(), "cabd");
  EXPECT_EQ(p->Find("d")->GetSiblingIndex(), 3);
}

TEST_F(ObjectsTest, ActiveInHierarchyFollowsEveryAncestor) {
  GameObject* a = engine().CreateObject("a");
  GameObject* b = a->CreateChild("b");
  GameObject* c = b->CreateChild("c");
  a->SetActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(c->activeSelf());
  c->SetActive(false);
  // Switching the ancestor back on restores b, which was never switched off itself, but not c,
  // whose own flag was cleared in the meantime.
  a->SetActive(true);
  EXPECT_TRUE(b->activeInHierarchy());
  EXPECT_FALSE(c->activeInHierarchy());
  // Moving under an active parent activates a child that is active itself.
  GameObject* hidden = engine().CreateObject("hidden");
  GameObject* d = hidden->CreateChild("d");
  hidden->SetActive(false);
  d->SetParent(b);
  EXPECT_TRUE(d->activeInHierarchy());
}

// Holds one reference of each kind that copying must tell apart, plus a plain value that is copied
// unchanged.
struct Holder : mv::Behaviour {
  MV_SCRIPT(Holder)
 public:
  mv::Ref<GameObject> part;       // inside the template: follows the copy
  mv::Ref<GameObject> outside;    // outside it: stays
  mv::Ref<Holder> self;
  int value = 0;
};

TEST_F(ObjectsTest, InstantiateCopiesTheTreeAndRedirectsInnerReferences) {
  GameObject* outside = engine().CreateObject("outside");
  GameObject* tmpl = engine().CreateObject("Tool");
  GameObject* part = tmpl->CreateChild("Part");
  // An inactive grandchild shows that the copy reaches below the first level and keeps each
  // object's own active flag.
  part->CreateChild("Tip")->SetActive(false);
  auto* h = tmpl->AddComponent<Holder>();
  h->part = part;
  h->outside = outside;
  h->self = h;
  h->value = 7;
  tmpl->tag = "MoveToolTag";
  tmpl->transform.SetLocalPosition({10, 20, 0});

  // The copy's name gains "(Clone)", so a lookup by the template's exact name does not match it.
  // No frame is stepped before the checks, so the copied script must already be awake when
  // Instantiate returns.
  GameObject* copy = engine().Instantiate(*tmpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Tool(Clone)");
  EXPECT_EQ(copy->tag, "MoveToolTag");
  EXPECT_EQ(copy->transform.localPosition(), (Vec3{10, 20, 0}));
  auto* hc = copy->GetComponent<Holder>();
  ASSERT_NE(hc, nullptr);
  ASSERT_NE(hc, h);
  EXPECT_EQ(hc->value, 7);
  EXPECT_EQ(hc->part.get(), copy->Find("Part"));
  // If inner references were copied as they are, the clone's script would act on the template's
  // part.
  EXPECT_NE(hc->part.get(), part);
  EXPECT_EQ(hc->outside.get(), outside);
  EXPECT_EQ(hc->self.get(), hc);
  EXPECT_FALSE(copy->Find("Part/Tip")->activeSelf());
  EXPECT_TRUE(hc->awake());
}

// Destroy marks the object and its children at once, but they stay usable until the frame ends;
// Step then removes them and the weak references turn false.
TEST_F(ObjectsTest, DestroyWaitsForTheEndOfTheFrameAndEmptiesReferences) {
  GameObject* g = engine().CreateObject("doomed");
  GameObject* child = g->CreateChild("child");
  mv::Ref<GameObject> ref(g), childRef(child);
  engine().Destroy(g);
  EXPECT_TRUE(ref);  // still there until the frame ends
  EXPECT_TRUE(g->destroyPending());
  EXPECT_TRUE(child->destroyPending());
  engine().Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_TRUE(ref.Dangling());
  // Using an emptied reference throws instead of touching the destroyed object.
  EXPECT_THROW((void)ref->name, mv::MissingReference);
  EXPECT_EQ(scene().Find("doomed"), nullptr);
}

// The id tells which object a search returned.
struct Marker : mv::Behaviour {
  MV_SCRIPT(Marker)
 public:
  int id = 0;
};

TEST_F(ObjectsTest, FindObjectOfTypeSeesOnlyLiveActiveObjectsOfBothScenes) {
  EXPECT_EQ(engine().FindObjectOfType<Marker>(), nullptr);
  GameObject* hidden = engine().CreateObject("hidden");
  hidden->AddComponent<Marker>()->id = 1;
  hidden->SetActive(false);
  EXPECT_EQ(engine().FindObjectOfType<Marker>(), nullptr);
  // Passing true includes inactive objects, which the plain search skips.
  EXPECT_EQ(engine().FindObjectOfType<Marker>(true)->id, 1);
  GameObject* kept = engine().CreateObject("kept");
  kept->AddComponent<Marker>()->id = 2;
  // This moves the object to the persistent scene, so the next search has to look beyond the
  // active one; the hidden marker still does not count.
  engine().DontDestroyOnLoad(kept);
  EXPECT_EQ(engine().FindObjectOfType<Marker>()->id, 2);
  GameObject* shown = engine().CreateObject("shown");
  shown->AddComponent<Marker>()->id = 3;
  EXPECT_EQ(engine().FindObjectsOfType<Marker>().size(), 2u);
  engine().Destroy(shown);
  // No Step has run since Destroy, so the count drops from 2 to 1 because objects waiting for
  // destruction are already left out.
  EXPECT_EQ(engine().FindObjectsOfType<Marker>().size(), 1u);
}

}  // namespace
