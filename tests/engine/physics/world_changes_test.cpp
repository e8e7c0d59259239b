// Contacts when the world changes under them: colliders switched off,
// objects hidden or destroyed, bodies taken away, tools re-parented onto
// their targets, and trigger handlers that do any of it themselves.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "physics_test_support.h"

namespace {

using mv::GameObject;
using mv::Vec2;
using physics_test::PhysicsTest;
using physics_test::Recorder;

// Brings a tool and its targets into contact, changes the world between two physics steps or
// inside an enter handler, and compares what the recorders on both sides heard. That is written as
// a string with one letter per call: E for an enter, S for a step in which the contact lasts, X
// for an exit. The tests share the base fixture's `heard` list, so a test that loops over cases
// empties it first. Clear then removes a case's objects, some of which may already be gone.
class WorldChangesTest : public PhysicsTest {
 public:
  void LoadEmptySceneNow() { engine().LoadSceneNow("Empty"); }

 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    engine().RegisterScene("Empty", [](mv::Scene&) {});
  }
  // Destroys whatever of these is still there, and lets the frame end.
  void Clear(std::initializer_list<mv::Ref<GameObject>> objs) {
    // The references are taken before the change under test, so get() gives null for an object
    // that the change has destroyed; raw pointers would dangle here.
    for (const auto& r : objs)
      if (GameObject* g = r.get()) mv::Destroy(g);
    FixedFrame();
  }
};

TEST_F(WorldChangesTest, ContactsEndWithoutAnExitAndComeBackAsANewEnter) {
  // Raw pointers, good only until `end` runs. The two cases that lose the target for good have no
  // restore, so p.target is not touched again after them.
  struct Parts {
    GameObject* tool;
    GameObject* toolParent;
    GameObject* target;
  };
  using Change = std::function<void(WorldChangesTest&, Parts&)>;
  struct Case {
    const char* name;
    Change end;
    Change restore;       // null: nothing to bring back
    bool backAtOnce;      // `end` undoes itself before the next step
  } cases[] = {
      {"target's collider switched off", [](auto&, Parts& p) { Collider(p.target).SetEnabled(false); },
       [](auto&, Parts& p) { Collider(p.target).SetEnabled(true); }, false},
      {"tool's collider switched off", [](auto&, Parts& p) { Collider(p.tool).SetEnabled(false); },
       [](auto&, Parts& p) { Collider(p.tool).SetEnabled(true); }, false},
      {"target deactivated", [](auto&, Parts& p) { p.target->SetActive(false); },
       [](auto&, Parts& p) { p.target->SetActive(true); }, false},
      {"tool's parent deactivated", [](auto&, Parts& p) { p.toolParent->SetActive(false); },
       [](auto&, Parts& p) { p.toolParent->SetActive(true); }, false},
      {"tool's body switched off", [](auto&, Parts& p) { p.tool->GetComponent<mv::Body>()->SetEnabled(false); },
       [](auto&, Parts& p) { p.tool->GetComponent<mv::Body>()->SetEnabled(true); }, false},
      {"tool's body destroyed", [](auto&, Parts& p) { mv::Destroy(p.tool->GetComponent<mv::Body>()); },
       [](auto&, Parts& p) { p.tool->AddComponent<mv::Body>(); }, false},
      {"target's collider destroyed", [](auto&, Parts& p) { mv::Destroy(&Collider(p.target)); },
       [](auto&, Parts& p) { p.target->AddComponent<mv::BoxCollider2D>()->SetSize({100, 100}); }, false},
      {"target destroyed", [](auto&, Parts& p) { mv::Destroy(p.target); }, nullptr, false},
      {"another scene loaded at once", [](auto& t, Parts&) { t.LoadEmptySceneNow(); }, nullptr, false},
      {"tool's collider switched off and on before the next step",
       [](auto&, Parts& p) {
         // The next step finds the collider enabled, just as the last one did, yet the contact
         // must count as broken: the string goes from ESS to ESSESS.
         Collider(p.tool).SetEnabled(false);
         Collider(p.tool).SetEnabled(true);
       },
       nullptr, true},
      {"target hidden and shown before the next step",
       [](auto&, Parts& p) {
         p.target->SetActive(false);
         p.target->SetActive(true);
       },
       nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    Parts p{};
    p.toolParent = engine().CreateObject("hand");
    p.tool = Tool("Tool", {0, 0}, {50, 50}, 0, p.toolParent);
    p.target = Target("Target", {10, 0});
    // Taken while both objects are still alive. The tool is not listed because it is a child of
    // toolParent.
    mv::Ref<GameObject> refs[] = {p.toolParent, p.target};
    FixedFrame(3);
    ASSERT_EQ(Kinds("Tool"), "ESS");

    c.end(*this, p);
    FixedFrame(3);
    // Three more steps without a new letter show that the contact ended silently. Where `end`
    // undoes itself, the same three steps give a second E, S and S.
    EXPECT_EQ(Kinds("Tool"), c.backAtOnce ? "ESSESS" : "ESS");
    EXPECT_EQ(Kinds("Target"), c.backAtOnce ? "ESSESS" : "ESS");
    if (!c.backAtOnce) {
      // Silence could also come from a contact that is kept but no longer reported, so the stored
      // contacts are counted as well.
      EXPECT_EQ(physics().contactCount(), 0u);
    }
    if (c.restore) {
      c.restore(*this, p);
      FixedFrame(2);
      // The two steps after the restore add E and S rather than S and S: the old contact is not
      // resumed.
      EXPECT_EQ(Kinds("Tool"), "ESSES");
      EXPECT_EQ(Kinds("Target"), "ESSES");
      // The pair counts once, though both the tool and the target hear of it.
      EXPECT_EQ(physics().contactCount(), 1u);
    }
    Clear({refs[0], refs[1]});
  }
}

TEST_F(WorldChangesTest, HandlersMayChangeTheWorldAndSeeTheChangesFromTheNextStep) {
  // The tool is dragged onto two targets at once; its enter handler for the
  // first ("Target") changes the world.
  using Action = std::function<void(WorldChangesTest&, Recorder& tool, mv::BoxCollider2D& target)>;
  struct Case {
    const char* name;
    Action act;
    const char* toolWithTarget;  // what the tool hears of each target over five steps
    const char* toolWithOther;
    const char* target;          // what each target hears
    const char* other;
  } cases[] = {
      {"re-parent the tool onto the target",
       [](auto&, Recorder& t, mv::BoxCollider2D& o) { t.gameObject().SetParent(&o.gameObject(), true); },
       "ESSSS", "ESSSS", "ESSSS", "ESSSS"},
      {"the drop: untag, re-parent, switch its own collider off",
       [](auto&, Recorder& t, mv::BoxCollider2D& o) {
         t.gameObject().tag = "Untagged";
         t.gameObject().SetParent(&o.gameObject(), true);
         t.gameObject().GetComponent<mv::BoxCollider2D>()->SetEnabled(false);
       },
       // The second target's enter of the same step still arrives.
       "E", "E", "E", "E"},
      {"destroy the target", [](auto&, Recorder&, mv::BoxCollider2D& o) { mv::Destroy(&o.gameObject()); },
       "E", "ESSSS", "", "ESSSS"},
      {"destroy the target's collider", [](auto&, Recorder&, mv::BoxCollider2D& o) { mv::Destroy(&o); },
       "E", "ESSSS", "", "ESSSS"},
      {"destroy the tool itself", [](auto&, Recorder& t, mv::BoxCollider2D&) { mv::Destroy(&t.gameObject()); },
       // Its own scripts hear nothing more; the targets still hear of it.
       "E", "", "E", "E"},
      {"hide the target", [](auto&, Recorder&, mv::BoxCollider2D& o) { o.gameObject().SetActive(false); },
       "E", "ESSSS", "", "ESSSS"},
      {"give the tool a second collider",
       [](auto&, Recorder& t, mv::BoxCollider2D&) {
         // Both colliders then touch both targets. Per target, step 1 gives E for the first
         // collider, step 2 gives E for the new one and S for the first, and steps 3 to 5 give two
         // S each: 1 + 2 + 6 = 9 letters.
         t.gameObject().AddComponent<mv::BoxCollider2D>()->SetSize({40, 40});
       },
       "EESSSSSSS", "EESSSSSSS", "EESSSSSSS", "EESSSSSSS"},
      {"load another scene at once", [](auto& f, Recorder&, mv::BoxCollider2D&) { f.LoadEmptySceneNow(); },
       "E", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    mv::Ref<GameObject> target = Target("Target", {0, 0});
    // The tool is later moved to x = 35, midway between the targets at 0 and 70, so both enters
    // fall in the same step.
    mv::Ref<GameObject> other = Target("Other", {70, 0});
    mv::Ref<GameObject> tool = Tool("Tool", {600, 0});
    bool done = false;
    // The handler holds `c` and `done` by reference, so the tool must not outlive this round of
    // the loop; Clear at the end sees to that.
    tool->GetComponent<Recorder>()->react = [&](Recorder& self, char kind, mv::BoxCollider2D& col) {
      // The action must run once. Without `done`, the second collider's own enter with "Target"
      // would add a third collider, and so on.
      if (done || kind != 'E' || col.gameObject().name != "Target") return;
      done = true;
      c.act(*this, self, col);
    };
    // One step with the tool still far away, so that the enters come from the move and not from
    // the objects' creation.
    FixedFrame();
    MoveTo(tool.get(), {35, 0});  // over both
    FixedFrame(5);
    // Without this, a case whose action never ran could be mistaken for a change that has no
    // effect.
    EXPECT_TRUE(done);
    EXPECT_EQ(Kinds("Tool", "Target"), c.toolWithTarget);
    EXPECT_EQ(Kinds("Tool", "Other"), c.toolWithOther);
    EXPECT_EQ(Kinds("Target"), c.target);
    EXPECT_EQ(Kinds("Other"), c.other);
    for (const auto& h : heard) EXPECT_NE(h.kind, 'X') << h.self << " heard an exit from " << h.other;
    Clear({target, other, tool});
  }
}

TEST_F(WorldChangesTest, ATakenToolStaysInContactAsItsTargetMovesAndLeavesWhenMovedOff) {
  GameObject* target = Target("Target", {200, 100}, {120, 80}, 30);
  // The box of 120 by 80 becomes 180 by 120. The tool is later dropped at (170, 90), about 32 from
  // the centre, which is inside the box at any angle.
  target->transform.SetLocalScale({1.5f, 1.5f, 1});
  GameObject* tool = Tool("Tool", {-400, 0});
  tool->GetComponent<Recorder>()->react = [](Recorder& self, char kind, mv::BoxCollider2D& col) {
    if (kind != 'E') return;
    self.gameObject().SetParent(&col.gameObject(), true);
    // Must follow SetParent: a local position of zero means the target's centre only once the
    // target is the parent.
    self.transform().SetLocalPosition({0, 0, 0});  // snapped into place
  };
  MoveTo(tool, {170, 90});
  FixedFrame(3);
  EXPECT_EQ(tool->parent(), target);
  EXPECT_EQ(Kinds("Tool"), "ESS");
  // The target moves, turns and grows; the tool goes with it.
  target->transform.SetLocalPosition({-600, -300, 0});
  target->transform.SetLocalRotation(-80);
  target->transform.SetLocalScale({2, 2, 1});
  FixedFrame(3);
  // Three more S and no X or second E: moving, turning and scaling the parent does not break the
  // contact, even with all three in one go.
  EXPECT_EQ(Kinds("Tool"), "ESSSSS");
  EXPECT_EQ(Kinds("Target"), "ESSSSS");
  EXPECT_TRUE(physics().InContact(Collider(tool), Collider(target)));
  // Pulled out of place, it leaves.
  tool->transform.SetLocalPosition({300, 0, 0});
  // At a scale of 2 the local offset of 300 puts the tool 600 from the target's centre. The two
  // steps add a single X, so the exit is not repeated.
  FixedFrame(2);
  EXPECT_EQ(Kinds("Tool"), "ESSSSSX");
  EXPECT_EQ(Kinds("Target"), "ESSSSSX");
}

TEST_F(WorldChangesTest, CopiesOfATemplateTouchAndTheHiddenTemplateDoesNot) {
  GameObject* tmpl = Target("Dirt", {0, 0}, {30, 60});
  tmpl->SetActive(false);
  Tool("Tool", {0, 0});
  GameObject* copy = engine().Instantiate(*tmpl);
  EXPECT_EQ(Collider(copy).size(), (Vec2{30, 60}));
  FixedFrame();
  // The copy was made from a hidden template and is hidden itself, so neither of them touches the
  // tool yet.
  EXPECT_EQ(Kinds("Tool"), "");
  copy->SetActive(true);
  FixedFrame(2);
  // The copy's name carries "(Clone)", which lets Kinds tell its contacts from those of the
  // template.
  EXPECT_EQ(Kinds("Tool", "Dirt(Clone)"), "ES");
  EXPECT_EQ(Kinds("Tool", "Dirt"), "");
  EXPECT_EQ(Kinds("Dirt(Clone)"), "ES");
}

}  // namespace
