// What the pointer is over: draw order, pictures that do or do not take
// raycasts, and rectangles moved, rotated and scaled through their parents.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "input_test_support.h"

namespace {

using inputtest::Picture;
using mv::GameObject;
using mv::Vec2;
using mv::Vec3;

// Lets the builders below, which take no arguments and capture nothing, reach objects that Pair()
// made. They use the result without checking it, so the name must exist.
GameObject* Obj(const char* name) { return mv::Engine::Get().Find(name); }

// A picture of a kind of its own (an Image underneath).
struct Badge : mv::Image {
  // Badge adds nothing but its own type name, so the row that uses it shows whether a picture is
  // found by being an Image and not by its exact type.
  const char* TypeName() const override { return "Badge"; }
};

// Two overlapping 200 x 200 pictures: A at the centre, B 50 to its right.
void Pair() {
  // A covers x -100..100 and B covers x -50..150. The point {0, 0} lies in both, while {-90, 0}
  // lies in A alone.
  Picture(nullptr, "A", {0, 0}, {200, 200});
  Picture(nullptr, "B", {50, 0}, {200, 200});
}

// `build` fills an empty scene and is a plain function pointer, so a row can name Pair or give a
// lambda without captures.
struct HitCase {
  const char* name;
  void (*build)();
  Vec2 at;
  const char* expect;  // "" for nothing
};

const HitCase kHitCases[] = {
    {"the later sibling is on top", Pair, {0, 0}, "B"},
    {"an uncovered part of the earlier sibling", Pair, {-90, 0}, "A"},
    {"nothing outside every rectangle", Pair, {400, 0}, ""},
    {"moving to the end of the siblings brings an object to the front",
     [] {
       Pair();
       Obj("A")->SetAsLastSibling();
     },
     {0, 0}, "A"},
    {"a child is drawn above its parent",
     [] {
       auto* p = Picture(nullptr, "P", {0, 0}, {400, 400});
       Picture(p, "C", {0, 0}, {100, 100});
     },
     {0, 0}, "C"},
    {"a later sibling covers an earlier sibling's descendants",
     [] {
       // D1 is the deepest object here, but depth does not decide. P2 comes after P1 among the
       // roots and so lies above everything inside P1.
       auto* p1 = Picture(nullptr, "P1", {0, 0}, {400, 400});
       auto* c1 = Picture(p1, "C1", {0, 0}, {300, 300});
       Picture(c1, "D1", {0, 0}, {100, 100});
       Picture(nullptr, "P2", {0, 0}, {200, 200});
     },
     {0, 0}, "P2"},
    {"a later sibling's child covers an earlier sibling's child",
     [] {
       // P1 and P2 are bare objects without pictures. They cannot be hit themselves, yet their
       // order still decides which child is on top.
       auto* p1 = mv::Engine::Get().CreateObject("P1");
       Picture(p1, "C1", {0, 0}, {100, 100});
       auto* p2 = mv::Engine::Get().CreateObject("P2");
       Picture(p2, "C2", {0, 0}, {100, 100});
     },
     {0, 0}, "C2"},
    {"a picture with raycastTarget off lets the pointer through",
     [] {
       Pair();
       Obj("B")->GetComponent<mv::Image>()->raycastTarget = false;
     },
     {0, 0}, "A"},
    {"a disabled picture lets the pointer through",
     [] {
       Pair();
       Obj("B")->GetComponent<mv::Image>()->SetEnabled(false);
     },
     {0, 0}, "A"},
    {"an inactive object and its children are not there",
     [] {
       Pair();
       Picture(Obj("B"), "BChild", {0, 0}, {50, 50});
       Obj("B")->SetActive(false);
     },
     {0, 0}, "A"},
    {"an object being destroyed is not there",
     [] {
       Pair();
       // No step follows before the raycast, so the object is left out from the moment Destroy is
       // called and not first at the end of the frame.
       mv::Destroy(Obj("B"));
     },
     {0, 0}, "A"},
    {"a fully transparent picture still takes the raycast",
     [] {
       Pair();
       Obj("B")->GetComponent<mv::Image>()->color = mv::Color::Clear();
     },
     {0, 0}, "B"},
    {"a text takes raycasts when asked to",
     [] {
       Picture(nullptr, "A", {0, 0}, {200, 200});
       auto* t = mv::Engine::Get().CreateObject("Label");
       // The size gives the label an area to hit: x -150..150 and y -30..30 around the pointer.
       t->transform.SetSize({300, 60});
       t->AddComponent<mv::Text>("Play")->raycastTarget = true;
     },
     {0, 0}, "Label"},
    {"a text lets the pointer through by default",
     [] {
       Picture(nullptr, "A", {0, 0}, {200, 200});
       auto* t = mv::Engine::Get().CreateObject("Label");
       t->transform.SetSize({300, 60});
       t->AddComponent<mv::Text>("Play");
     },
     {0, 0}, "A"},
    {"a copy made by Instantiate takes raycasts as its original does",
     [] {
       Pair();
       // The copy is placed in front of its original, and its name gets "(Clone)" added, which is
       // how the test tells the two apart.
       mv::Instantiate(*Obj("B"));
     },
     {0, 0}, "B(Clone)"},
    {"a copy of a picture with raycastTarget off lets the pointer through",
     [] {
       Pair();
       Obj("B")->GetComponent<mv::Image>()->raycastTarget = false;
       // The flag is copied too. Were it reset to on, the copy would take the hit in place of A.
       mv::Instantiate(*Obj("B"));
     },
     {0, 0}, "A"},
    {"a picture of a kind derived from Image takes raycasts",
     [] {
       Picture(nullptr, "A", {0, 0}, {200, 200});
       auto* b = mv::Engine::Get().CreateObject("Badge");
       b->transform.SetSize({100, 100});
       b->AddComponent<Badge>();
     },
     {0, 0}, "Badge"},
    {"a picture being removed lets the pointer through",
     [] {
       Pair();
       // This destroys the component, not the object. B stays in the scene without a picture that
       // counts.
       mv::Destroy(Obj("B")->GetComponent<mv::Image>());
     },
     {0, 0}, "A"},
    {"a button without a picture is not hit",
     [] {
       Picture(nullptr, "A", {0, 0}, {200, 200});
       // Bare is created after A and would be on top if a button could be hit without a picture.
       mv::Engine::Get().CreateObject("Bare")->AddComponent<mv::Button>();
     },
     {0, 0}, "A"},
    {"the last descendant of a deep chain is on top of it",
     [] {
       Pair();
       GameObject* g = Obj("B");
       // Each picture becomes the parent of the next, giving B > L1 > L2 > L3 > L4. All sit at
       // offset zero from their parent, so they share B's centre at {50, 0}.
       for (const char* name : {"L1", "L2", "L3", "L4"}) g = Picture(g, name, {0, 0}, {20, 20});
       // L2Side is a later child of L2 than L3, so it is drawn after L3 and everything inside it,
       // L4 included, although L4 is deeper.
       Picture(Obj("L2"), "L2Side", {0, 0}, {20, 20});
       // Far is drawn last of all but covers x 590..610, so the answer cannot come from draw order
       // alone.
       Picture(nullptr, "Far", {600, 0}, {20, 20});
     },
     {50, 0}, "L2Side"},
    {"the persistent scene lies above the active scene",
     [] {
       auto* fade = Picture(nullptr, "Fade", {0, 0}, {1920, 1080});
       // A is created afterwards and would cover Fade if both were in the same scene.
       mv::DontDestroyOnLoad(fade);
       Picture(nullptr, "A", {0, 0}, {200, 200});
     },
     {0, 0}, "Fade"},
};

class RaycastTest : public inputtest::InputTest {};

TEST_F(RaycastTest, TheTopMostPictureUnderThePointerIsHit) {
  for (const HitCase& c : kHitCases) {
    SCOPED_TRACE(c.name);
    // The clearing comes before the build so that every row starts empty, whatever the row before
    // it left. The persistent scene needs its own loop because objects moved there are no longer
    // roots of the active scene. The step then completes the removal.
    for (GameObject* g : scene().rootObjects()) mv::Destroy(g);
    for (GameObject* g : engine().persistentScene().rootObjects()) mv::Destroy(g);
    engine().Step();
    c.build();
    GameObject* hit = events().Raycast(c.at);
    // No hit is turned into an empty string, which matches the rows that expect nothing.
    EXPECT_EQ(hit ? hit->name : std::string(), c.expect);
  }
}

TEST_F(RaycastTest, RaycastAllListsEveryPictureUnderThePointerTopMostFirst) {
  auto* a = Picture(nullptr, "A", {0, 0}, {400, 400});
  auto* b = Picture(a, "B", {0, 0}, {300, 300});
  Picture(nullptr, "Far", {800, 0}, {100, 100});
  auto* c = Picture(nullptr, "C", {0, 0}, {100, 100});
  // The point lies inside A (-200..200), B (-150..150) and C (-50..50) but not Far (x 750..850). C
  // is a later root than A and comes first; B is A's child and so comes before A.
  const auto hits = events().RaycastAll({10, 10});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0], c);
  EXPECT_EQ(hits[1], b);
  EXPECT_EQ(hits[2], a);
}

// A picture under a parent; both transforms given in full.
struct RectCase {
  const char* name;
  Vec3 parentPosition;
  float parentRotation;
  Vec3 parentScale;
  Vec3 position;
  float rotation;
  Vec3 scale;
  Vec2 size;
  // Left empty for a rectangle that covers no point at all.
  std::optional<Vec2> inside;  // a point the rectangle covers
  Vec2 outside;                // a point it does not
};

// Points sit close to the edges so that a wrong order of steps shows up. At 45 degrees the corners
// reach 70.7 along the axes, so {60, 0} is inside, while {40, 40} is 56.6 from the centre and past
// the side at 50. Mirrored about x = 20, the picture covers -30..70. At 30 degrees, {345, 245} is
// {45, 45} from the centre and turns back to x = 61.5, beyond 50. Positive angles turn +x towards
// +y: a parent at 90 degrees carries {100, 0} to {0, 100}.
const RectCase kRectCases[] = {
    {"plain", {}, 0, {1, 1, 1}, {}, 0, {1, 1, 1}, {100, 100}, Vec2{49, 49}, {51, 0}},
    {"scaled up", {}, 0, {1, 1, 1}, {}, 0, {2, 2, 1}, {100, 100}, Vec2{99, -99}, {101, 0}},
    {"a bar rotated upright", {}, 0, {1, 1, 1}, {}, 90, {1, 1, 1}, {200, 20}, Vec2{0, 90}, {90, 0}},
    {"a square turned 45 degrees", {}, 0, {1, 1, 1}, {}, 45, {1, 1, 1}, {100, 100}, Vec2{60, 0}, {40, 40}},
    {"placed by a rotated parent", {}, 90, {1, 1, 1}, {100, 0, 0}, 0, {1, 1, 1}, {50, 50}, Vec2{0, 100}, {100, 0}},
    {"stretched by its parent", {}, 0, {3, 1, 1}, {}, 0, {1, 1, 1}, {100, 100}, Vec2{140, 0}, {0, 60}},
    {"stretched, then turned by its parent", {}, 90, {1, 1, 1}, {}, 0, {2, 1, 1}, {100, 100}, Vec2{0, 90}, {90, 0}},
    {"mirrored", {}, 0, {1, 1, 1}, {20, 0, 0}, 0, {-1, 1, 1}, {100, 100}, Vec2{-25, 0}, {-35, 0}},
    {"moved and turned 30 degrees",
     {300, 200, 0}, 0, {1, 1, 1}, {}, 30, {1, 1, 1}, {100, 100}, Vec2{345, 200}, {345, 245}},
    {"squashed to nothing", {}, 0, {1, 1, 1}, {}, 0, {0, 1, 1}, {100, 100}, std::nullopt, {0, 0}},
};

TEST_F(RaycastTest, RectanglesAreHitWhereTheyAreDrawn) {
  for (const RectCase& c : kRectCases) {
    SCOPED_TRACE(c.name);
    auto* parent = engine().CreateObject("Parent");
    parent->transform.SetLocalPosition(c.parentPosition);
    parent->transform.SetLocalRotation(c.parentRotation);
    parent->transform.SetLocalScale(c.parentScale);
    // Picture() takes a position and a size, so rotation and scale are set on its transform
    // afterwards.
    auto* pic = Picture(parent, "Pic", {c.position.x, c.position.y}, c.size);
    pic->transform.SetLocalRotation(c.rotation);
    pic->transform.SetLocalScale(c.scale);
    if (c.inside) {
      EXPECT_EQ(events().Raycast(*c.inside), pic);
    }
    EXPECT_EQ(events().Raycast(c.outside), nullptr);
    // Pic goes with its parent. Left in place, it could be hit at the next row's outside point,
    // where nothing is expected.
    mv::Destroy(parent);
    engine().Step();
  }
}

}  // namespace
