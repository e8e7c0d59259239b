// The bone of the chest in the real "5_HeartTransplant", through the real
// pointer: the pliers' eleven cuts in one long drag, the rib piece laid on
// the hand tray and brought back, the clips placed in sweeps, the
// retractor's five opening and five closing presses and its leaving, and
// the retractor that opens by itself.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/image.h"
#include "game/common/constans.h"
#include "game/scenes/scene_registry.h"
#include "game/surgery/hs_clip_collision.h"
#include "game/surgery/hs_clips.h"
#include "game/surgery/hs_handtray.h"
#include "game/surgery/hs_pliers.h"
#include "game/surgery/hs_skeleton.h"
#include "game/surgery/hs_strecher.h"
#include "game/surgery/hs_strecher_collision.h"
#include "game/surgery/hs_tools.h"
#include "support/game_fixture.h"
#include "support/scene_driver.h"

namespace medivane {
namespace {

using mvtest::Near;

// The same angle, up to whole turns.
::testing::AssertionResult SameAngle(float a, float b, float eps = 0.5f) {
  // fmod() keeps the sign of its first argument, so d lies between -360 and 360 before the two
  // corrections bring it within half a turn. For 359.8 against 0, d is 359.8, becomes -0.2 and
  // passes with the default 0.5.
  float d = std::fmod(a - b, 360.f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  if (std::abs(d) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " degrees is not " << b << " degrees";
}

// A null object, one without an Image and one whose Image is disabled all give false, so a false
// result alone does not prove that the picture exists. Whether the object is active is not looked
// at.
bool ImageOn(const mv::GameObject* g) {
  const auto* img = g ? g->GetComponent<mv::Image>() : nullptr;
  return img && img->enabled();
}

// An object without a collider counts as off here, and so CutCount() would count such a point as
// cut.
bool ColliderOn(const mv::GameObject& g) {
  const auto* c = g.GetComponent<mv::BoxCollider2D>();
  return c && c->enabled();
}

class BoneTest : public mvtest::GameTest {
 protected:
  // The base SetUp() must run first, because the scenes are registered on its engine. The gameplay
  // and patient numbers are set before the scene loads so that it starts with them. A failed
  // ASSERT here makes gtest skip the test body, so the tests can use manager without checking it
  // again.
  void SetUp() override {
    GameTest::SetUp();
    RegisterGameScenes(engine());
    Constans::GP_NO = 2;
    Constans::CHAR_NO = 2;  // a patient whose chest lies lower than the first's
    ASSERT_TRUE(play.Load("5_HeartTransplant"));
    play.Wait(1.5);  // the screen fades in
    manager = mv::FindObjectOfType<HS_Tools>();
    ASSERT_NE(manager, nullptr);
  }

  mv::GameObject& Slot(int n) { return *manager->tools[static_cast<std::size_t>(n)]; }
  // Brings slot n's tool in as the tool before it would, and lets it slide in.
  void BringIn(int n) {
    // Calls the manager directly, so a test can start at its own tool without playing through the
    // earlier slots. The second that follows outlasts the slide into the slot.
    manager->EnableTool(n);
    play.Wait(1.0);
  }
  mv::GameObject& Cut(int i) { return play.Find("PlierColliders/PlierCut" + std::to_string(i)); }
  mv::GameObject& ClipPoint(int i) { return play.Find("ClipColliders/ClipPoint" + std::to_string(i)); }
  // Takes the count from the scene itself: a cut switches its point's collider off, so the
  // colliders that are off are the cuts made.
  int CutCount() {
    int n = 0;
    for (int i = 0; i < 11; ++i) n += ColliderOn(Cut(i)) ? 0 : 1;
    return n;
  }
  mv::GameObject& Tray() { return play.Find("Canvas/Handtray"); }
  mv::GameObject& Skeleton() { return play.Find("Skeleton"); }
  // Where the finger must be for the pliers' jaws to close on a point: they
  // lie 100 above the finger.
  mv::Vec2 JawsOn(const mv::GameObject& point) { return play.PointOf(point) - mv::Vec2{0, 100}; }

  mvtest::SceneDriver play;
  HS_Tools* manager = nullptr;
};

// ---- the pliers -------------------------------------------------------------------------

TEST_F(BoneTest, ElevenCutsInOneDragThePliersGoOnOnlyAfterEachSnipAndTheTrayComesASecondAfterTheLast) {
  BringIn(4);
  mv::GameObject& pliers = play.Find("Pliers");
  auto& script = *pliers.GetComponent<HS_Pliers>();
  ASSERT_EQ(pliers.tag, "MoveToolTag");
  ASSERT_TRUE(play.Reachable(pliers));
  // Earlier sounds are dropped so that the count of 22 at the end covers this drag alone.
  play.ForgetSounds();

  // Picked up: the hints of all eleven points show.
  play.Press(pliers);
  // The short move turns the press into a drag. In each cut point child 1 is the hint and child 0
  // the cut mark.
  play.MoveTo(play.Pointer() + mv::Vec2{-40, 30}, 3);
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(ImageOn(Cut(i).child(1))) << "hint of point " << i;

  // Remembers which points are done, because the pliers may touch another point on their way to
  // the one aimed at. Each round aims at the lowest index still uncut, whatever order the cuts
  // really came in.
  std::vector<bool> cut(11, false);
  double snapAt = 0;
  mv::GameObject* last = nullptr;
  for (int n = 1; n <= 11; ++n) {
    SCOPED_TRACE("cut " + std::to_string(n));
    int next = 0;
    while (cut[static_cast<std::size_t>(next)]) ++next;
    if (n > 1) {
      // About 1.1 s after the snap the pliers cannot be moved on yet.
      play.WaitTill(snapAt + 1.0);
      const mv::Vec3 before = pliers.transform.position();
      // The pointer moves here while the pliers must not, so from now on the two may lie apart
      // until the snipping is over and the drag takes hold again.
      play.MoveTo(play.Pointer() + mv::Vec2{30, -30}, 3);
      EXPECT_TRUE(Near(pliers.transform.position(), before, 0.5f)) << "still snipping: the pliers stay";
      EXPECT_EQ(pliers.parent(), last);
      play.WaitTill(snapAt + 1.12);
    }
    if (n == 6) {
      // Let go between two points: the pliers stay where they were let go,
      // and a new drag on them takes them on.
      play.MoveTo(play.Pointer() + mv::Vec2{60, 0}, 4);
      const mv::Vec3 lay = pliers.transform.position();
      play.Release();
      play.Wait(0.5);
      EXPECT_TRUE(Near(pliers.transform.position(), lay, 0.5f)) << "released pliers stay";
      // The new press is aimed at the place where the pliers were left lying, not at their slot,
      // since that is where they have to be picked up.
      play.Press(mv::Vec2{lay.x, lay.y});
    }
    // The move stops as soon as the number of cuts reaches n. That makes snapAt the moment of
    // contact, from which the delays of this round are measured.
    ASSERT_TRUE(play.MoveUntil(JawsOn(Cut(next)), [&] { return CutCount() == n; }, 40)) << "taken on the point";
    snapAt = mv::Time::time();
    last = pliers.parent();
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->tag, "PlierColliderTag");
    // Finds the point really taken by comparing addresses; it need not be Cut(next).
    for (int i = 0; i < 11; ++i)
      if (&Cut(i) == last) cut[static_cast<std::size_t>(i)] = true;
    EXPECT_EQ(script.collision, n);
    // While the pliers snip, both their drag tag and their collider are off, and these checks run
    // before any waiting, so the change must come with the contact itself.
    EXPECT_EQ(pliers.tag, "Untagged");
    EXPECT_FALSE(ColliderOn(*last)) << "a cut point is not cut twice";
    EXPECT_FALSE(ColliderOn(pliers));
    EXPECT_FALSE(ImageOn(last->child(1))) << "its hint goes";
    EXPECT_FALSE(last->child(0)->activeSelf()) << "the mark shows with the snip, not before";

    play.WaitTill(snapAt + 0.12);
    // The local position is now measured from the cut point, the new parent. As the jaws lie 100
    // above the pliers' origin, y = -100 puts them right on the point.
    EXPECT_TRUE(Near(pliers.transform.localPosition(), {0, -100, 0}, 1.f)) << "the jaws close on the point";
    play.WaitTill(snapAt + 0.32);
    EXPECT_TRUE(last->child(0)->activeSelf()) << "the cut mark shows";
    // Siblings are drawn in order, so the last child lies on top. This reorders the group with
    // every cut, which is why Cut() looks points up by name and not by child index.
    EXPECT_EQ(last->parent()->child(last->parent()->childCount() - 1), last) << "the point cut is drawn on top";
    EXPECT_NE(script.plier1->transform.localRotation(), 0.f) << "the arms snip";
  }
  play.Release();

  // The eleventh: finish particles on the points' group, the pliers go back
  // 0.5 s after the snipping ends, the rib piece may be dragged and the tray
  // comes 1 s after the snipping ends.
  mv::GameObject& points = play.Find("PlierColliders");
  // The snipping ends about 1.1 s after the contact. The later moments are counted from there: 1.1
  // + 0.5 = 1.6 s for the pliers' return, checked at 1.58 and 1.63, and 1.1 + 1 = 2.1 s for the
  // tray, checked at 2.08 and 2.2.
  play.WaitTill(snapAt + 1.12);
  EXPECT_EQ(play.Plays("plier_cut"), 22u) << "two snips a cut";
  EXPECT_EQ(play.Find("FinishParticles").parent(), &points);
  EXPECT_TRUE(Near(play.Find("FinishParticles").transform.localPosition(), {0, -100, -10}));
  EXPECT_EQ(pliers.GetComponent<HS_Pliers>()->moving_tool->tag, "Untagged");
  EXPECT_EQ(Skeleton().tag, "Untagged");
  play.WaitTill(snapAt + 1.58);
  EXPECT_EQ(pliers.parent(), last) << "0.5 s before the pliers go back";
  play.WaitTill(snapAt + 1.63);
  EXPECT_EQ(pliers.parent(), &Slot(4));
  EXPECT_EQ(Skeleton().tag, "MoveToolTag");
  EXPECT_EQ(Skeleton().parent(), &points);
  // The tray's resting place is read rather than written down, so the checks ask only whether it
  // has moved to the right of it.
  const float hiddenX = Tray().transform.localPosition().x;
  play.WaitTill(snapAt + 2.08);
  EXPECT_FLOAT_EQ(Tray().transform.localPosition().x, hiddenX) << "the tray waits";
  play.WaitTill(snapAt + 2.2);
  EXPECT_GT(Tray().transform.localPosition().x, hiddenX + 1) << "the tray comes in";
  play.Wait(1.0);
  EXPECT_TRUE(Near(pliers.transform.localPosition(), {500, 0, 0}, 0.5f)) << "the used pliers leave their slot";
  EXPECT_TRUE(script.tray_img->enabled());
  EXPECT_FALSE(script.moving_tool->activeSelf());
}

TEST_F(BoneTest, PliersLetGoAwayFromTheRibPieceGoBackWithTheirHintsHidden) {
  BringIn(4);
  mv::GameObject& pliers = play.Find("Pliers");
  // The target lies well off the chest and the way there must cross no cut point, which the count
  // of 0 at the end confirms. The tag has to survive the miss, or the pliers could not be tried
  // again.
  play.Drag(pliers, mv::Vec2{400, 0}, 10);
  play.Wait(0.3);
  EXPECT_TRUE(Near(pliers.transform.localPosition(), {0, 0, 0}, 0.5f));
  EXPECT_EQ(pliers.tag, "MoveToolTag");
  for (int i = 0; i < 11; ++i) EXPECT_FALSE(ImageOn(Cut(i).child(1)));
  EXPECT_EQ(CutCount(), 0);
}

// ---- the rib piece ----------------------------------------------------------------------

TEST_F(BoneTest, TheRibPieceMissedReturnsWithItsAngleLaidOnTheTrayBringsSlot5AndComesBackForSlot10) {
  mv::GameObject& bone = Skeleton();
  auto& script = *bone.GetComponent<HS_Skeleton>();
  auto* tray = mv::FindObjectOfType<HS_Handtray>();
  ASSERT_NE(tray, nullptr);
  EXPECT_FALSE(bone.GetComponent<mv::Image>()->enabled()) << "hidden under the blood at first";
  // Shows the piece by hand, as the wiping of the blood is not played in this test.
  bone.GetComponent<mv::Image>()->SetEnabled(true);
  // Before the pliers are done it does not move.
  const mv::Vec3 onChest = bone.transform.position();
  // The piece does not carry the drag tag yet, so the same gesture that moves it later must leave
  // it where it is and canMove false.
  play.Drag(bone, play.PointOf(bone) + mv::Vec2{150, 0}, 10);
  play.Wait(0.3);
  EXPECT_TRUE(Near(bone.transform.position(), onChest, 0.5f));
  EXPECT_FALSE(script.canMove);

  // As the pliers leave it: draggable, the tray in.
  bone.tag = "MoveToolTag";
  // An angle other than 0, so that the return to it after a miss can be told from the upright pose
  // the piece takes while held.
  bone.transform.SetLocalRotation(12);
  tray->StartCoroutine("BringTray", {mv::Arg(0.0f)});
  play.Wait(1.0);

  // A miss: upright while held, back with its place and angle.
  const mv::Vec3 home = bone.transform.localPosition();
  play.Press(bone);
  play.MoveTo(play.Pointer() + mv::Vec2{120, -60}, 10);
  play.Wait(0.3);
  EXPECT_TRUE(SameAngle(bone.transform.localRotation(), 0));
  // The angle is stored when the piece is picked up, before it is turned upright; without that
  // there would be nothing to turn it back to.
  EXPECT_FLOAT_EQ(script.returnRotation, 12);
  play.Release();
  play.Wait(0.3);
  EXPECT_TRUE(Near(bone.transform.localPosition(), home, 0.5f));
  EXPECT_TRUE(SameAngle(bone.transform.localRotation(), 12));

  // Onto the tray.
  play.ForgetSounds();
  ASSERT_TRUE(play.CarryOnto(bone, Tray(), 30));
  // Noted before the release, so any time the release takes is already part of the offsets below.
  const double laidAt = mv::Time::time();
  play.Release();
  EXPECT_EQ(bone.tag, "Untagged");
  EXPECT_FALSE(ColliderOn(bone));
  EXPECT_FALSE(play.Find("PlierColliders").activeSelf()) << "the cut marks go with the piece";
  EXPECT_EQ(play.Plays("metal_collision"), 1u);
  play.WaitTill(laidAt + 0.62);
  EXPECT_TRUE(Near(bone.transform.localScale(), {0.75f, 0.75f, 0.75f}, 0.01f));
  EXPECT_TRUE(Near(bone.transform.localPosition(), {-45, 164, 0}, 0.5f));
  // SameAngle() also accepts -65 here: -65 - 295 is -360, which leaves no remainder. The direction
  // in which the piece was turned does not matter.
  EXPECT_TRUE(SameAngle(bone.transform.localRotation(), 295));
  mv::GameObject& retractor = play.Find("tray_strecher");
  play.WaitTill(laidAt + 0.76);
  EXPECT_EQ(retractor.tag, "Untagged") << "slot 5 comes 0.8 s after the drop";
  play.WaitTill(laidAt + 0.82);
  EXPECT_EQ(retractor.tag, "MoveToolTag");
  // The tag shows that the retractor can be dragged, the manager's pointer that it is the current
  // tool; bringing in a slot has to set both.
  EXPECT_EQ(manager->tool.get(), &retractor);
  play.WaitTill(laidAt + 4.95);
  EXPECT_TRUE(bone.activeSelf());
  play.WaitTill(laidAt + 5.02);
  EXPECT_FALSE(bone.activeSelf()) << "hidden 5 s after it was laid on the tray";

  // Back: the tray brings it, it is dragged onto the chest.
  mv::GameObject& place = play.Find("SkeletonCut");
  // The place on the chest has its collider off until the piece is due back.
  // BringTrayWithSkeleton() switches it on within the call, so it is checked again with no wait
  // between.
  EXPECT_FALSE(ColliderOn(place));
  tray->BringTrayWithSkeleton();
  EXPECT_TRUE(ColliderOn(place));
  play.Wait(2.0);
  ASSERT_TRUE(bone.activeSelf());
  ASSERT_TRUE(play.CarryOnto(bone, place, 30));
  const double backAt = mv::Time::time();
  play.Release();
  EXPECT_EQ(bone.tag, "Untagged");
  EXPECT_FALSE(ColliderOn(place));
  EXPECT_FALSE(ColliderOn(bone));
  EXPECT_TRUE(play.Find("PlierColliders").activeSelf()) << "the cut marks show again";
  play.WaitTill(backAt + 0.62);
  EXPECT_TRUE(Near(bone.transform.localScale(), {1, 1, 1}, 0.01f));
  EXPECT_TRUE(Near(bone.transform.localPosition(), {-3, -5, 0}, 0.5f));
  EXPECT_TRUE(SameAngle(bone.transform.localRotation(), 0));
  // Compares world positions, because the local (-3, -5) above only says where the piece lies
  // within its parent.
  EXPECT_TRUE(Near(bone.transform.position(), play.Find("SkeletonParent").transform.position(), 0.5f))
      << "the piece lies where it was cut out";
  mv::GameObject& clips = play.Find("Clips");
  play.WaitTill(backAt + 0.76);
  EXPECT_EQ(clips.tag, "Untagged");
  play.WaitTill(backAt + 0.82);
  EXPECT_EQ(clips.tag, "MoveToolTag") << "slot 10 comes 0.8 s after the drop";
}

// ---- the clips --------------------------------------------------------------------------

TEST_F(BoneTest, OneSweepPlacesThreeClipsAndTheEleventhBringsSlot5AtOnce) {
  BringIn(10);
  mv::GameObject& tool = play.Find("Clips");
  mv::GameObject& clip = *tool.child(0);
  // Child 0 of the tool is the clip that travels with the finger. Its script counts the clips
  // placed in the field clip, which the checks below follow from 0 to 11.
  auto& sweep = *clip.GetComponent<HS_ClipCollision>();
  ASSERT_EQ(tool.tag, "MoveToolTag");

  // One sweep down the left side: three clips.
  play.Press(tool);
  play.MoveTo(play.Pointer() + mv::Vec2{-30, 20}, 3);
  EXPECT_TRUE(ImageOn(&clip)) << "the clip is in the finger";
  EXPECT_TRUE(ImageOn(&tool)) << "the tray picture stays";
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(ImageOn(ClipPoint(i).child(1)));
  // Round the chest to the left of the rib piece, then down its left side.
  const mv::Vec2 left0 = play.PointOf(ClipPoint(0)) + mv::Vec2{-200, 0};
  // The way round runs below the chest and then up, 200 to the left of the first point, so that no
  // clip is placed too early. The count of 0 after it proves the path clear before the sweep
  // begins.
  play.MoveTo(mv::Vec2{left0.x, -480}, 12);
  play.MoveTo(left0, 8);
  EXPECT_EQ(sweep.clip, 0);
  play.MoveTo(play.PointOf(ClipPoint(0)), 8);
  // There is no release between the points: touching the next one is enough to place the next clip
  // in the same drag.
  for (int i = 1; i <= 2; ++i) play.MoveTo(play.PointOf(ClipPoint(i)), 6);
  EXPECT_EQ(sweep.clip, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(ImageOn(ClipPoint(i).child(0))) << "clip " << i << " placed";
    EXPECT_FALSE(ImageOn(ClipPoint(i).child(1)));
    EXPECT_FALSE(ColliderOn(ClipPoint(i)));
  }
  EXPECT_FALSE(ImageOn(&clip)) << "the clip has left the finger";
  play.Release();
  // The clip needs a moment to fly back to its tool; the second press comes only after it has
  // arrived.
  play.WaitExactly(0.26);
  EXPECT_TRUE(Near(clip.transform.localPosition(), {0, 0, 0}, 1.f)) << "the clip flies back into the tool";
  EXPECT_FALSE(ImageOn(ClipPoint(5).child(1))) << "hints hidden when let go";

  // The rest, the last one alone.
  play.Press(tool);
  play.MoveTo(play.Pointer() + mv::Vec2{-30, 20}, 3);
  // Points 3 to 9 are seven more clips, 3 + 7 = 10, which leaves point 10 to be placed under
  // closer watch.
  for (int i = 3; i <= 9; ++i) play.MoveTo(play.PointOf(ClipPoint(i)), 10);
  ASSERT_EQ(sweep.clip, 10);
  EXPECT_TRUE(ImageOn(ClipPoint(10).child(1))) << "the hint of the one left shows";
  EXPECT_EQ(manager->tool.get(), &tool) << "slot 5 not yet";
  // Stops at the very contact that places the last clip. The checks after it run without a wait,
  // so the change of tool and of parents must happen in that same step.
  ASSERT_TRUE(play.MoveUntil(ClipPoint(10), [&] { return sweep.clip == 11; }, 20));
  mv::GameObject& retractor = play.Find("tray_strecher");
  EXPECT_EQ(manager->tool.get(), &retractor) << "the eleventh clip brings slot 5 at once";
  EXPECT_EQ(retractor.tag, "MoveToolTag");
  EXPECT_EQ(tool.tag, "Untagged");
  EXPECT_TRUE(Near(clip.transform.localPosition(), {0, 0, 0}));
  mv::GameObject& skeletonParent = play.Find("SkeletonParent");
  // Both groups of points now hang from SkeletonParent, so the cut marks and the clips follow
  // whatever moves that object.
  EXPECT_EQ(play.Find("PlierColliders").parent(), &skeletonParent);
  EXPECT_EQ(play.Find("ClipColliders").parent(), &skeletonParent);
  EXPECT_EQ(play.Find("FinishParticles").parent(), &play.Find("ClipColliders"));
  EXPECT_TRUE(Near(play.Find("FinishParticles").transform.localPosition(), {0, -120, -10}));
  play.Release();
  play.Wait(0.6);
  EXPECT_TRUE(Near(tool.transform.localPosition(), {500, 0, 0}, 0.5f)) << "the clips leave their slot";
}

// ---- the retractor ----------------------------------------------------------------------

class RetractorTest : public BoneTest {
 protected:
  // Dragged onto the top of the opening; the opening as the wiped blood leaves it.
  void Place() {
    wound = &play.Find("OpenWound");
    heart = &play.Find("YellowHeart");
    // Sets the starting width of 230 from which the tests work out each later width of the
    // opening.
    wound->transform.SetSize({230, 560});
    BringIn(5);
    tool = &play.Find("tray_strecher");
    script = tool->GetComponent<HS_Strecher>();
    ASSERT_TRUE(play.CarryOnto(*tool, play.Find("StrecherCollider"), 30));
    play.Release();
    play.Wait(0.25);
    // Both positions are read once the retractor has settled in the chest, so the steps are
    // measured from there and not from the tray.
    bodyX = script->body->transform.localPosition().x;
    sideX = script->side->transform.localPosition().x;
  }
  // A press on the handle, and the game's time to answer it.
  void Press() {
    play.Tap(*script->handle);
  }
  float WoundWidth() const { return wound->transform.size().x; }
  float HeartWidth() const { return heart->transform.size().x; }

  mv::GameObject* wound = nullptr;
  mv::GameObject* heart = nullptr;
  mv::GameObject* tool = nullptr;
  HS_Strecher* script = nullptr;
  float bodyX = 0, sideX = 0;
};

TEST_F(RetractorTest, FivePressesOpenItStepByStepPressesDuringAStepAreIgnoredThenSlot5) {
  Place();
  EXPECT_TRUE(Near(tool->transform.localPosition(), {-120, 86, 0}, 0.5f));
  EXPECT_EQ(script->handle->tag, "ClickToolTag");
  EXPECT_TRUE(script->handle_hint->activeSelf());
  EXPECT_TRUE(play.Reachable(*script->handle));
  // The heart's width comes from the scene, unlike the opening's fixed 230, so it is read before
  // the first press.
  const float heart0 = HeartWidth();

  double pressAt = 0;
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("press " + std::to_string(n));
    play.Press(*script->handle);
    pressAt = mv::Time::time();
    play.Release();
    EXPECT_EQ(script->strecher_click, n);
    EXPECT_EQ(script->handle->tag, "Untagged") << "a step runs";
    // At 0.06 s the step is still running and the handle has lost its tag, so the extra press must
    // not raise the count.
    play.WaitTill(pressAt + 0.06);
    Press();  // during the step: not counted
    EXPECT_EQ(script->strecher_click, n);
    play.WaitTill(pressAt + 0.15);
    // Each step moves the body 31 to the right and the side 31 to the left, and widens the opening
    // by 120.6 and the heart by 76.8. After the third press the body stands at bodyX + 93 and the
    // opening is 230 + 361.8 = 591.8 wide.
    EXPECT_NEAR(script->body->transform.localPosition().x, bodyX + 31.f * n, 0.5f);
    EXPECT_NEAR(script->side->transform.localPosition().x, sideX - 31.f * n, 0.5f);
    EXPECT_NEAR(WoundWidth(), 230 + 120.6f * n, 0.01f);
    EXPECT_NEAR(HeartWidth(), heart0 + 76.8f * n, 0.01f);
    // A step lasts 0.2 s, after which the handle gets its tag back. The fifth is left out, as its
    // end is checked separately below.
    if (n < 5) {
      play.WaitTill(pressAt + 0.22);
      EXPECT_EQ(script->handle->tag, "ClickToolTag") << "the next press is taken";
    }
  }
  EXPECT_FALSE(script->isStrecherOpen) << "the fifth step has not ended";
  mv::GameObject* retractorSlotTool = manager->tool.get();
  EXPECT_EQ(retractorSlotTool, tool);
  play.WaitTill(pressAt + 0.22);
  EXPECT_TRUE(script->isStrecherOpen);
  EXPECT_EQ(script->strecher_click, 0);
  EXPECT_FALSE(script->handle_hint->activeSelf());
  EXPECT_NE(manager->tool.get(), retractorSlotTool) << "slot 5 again";
  // The retractor hangs in the chest now and is no longer a child of slot 5, so child 0 of that
  // slot is the tool that lay behind it. Bringing in the same slot a second time therefore gives a
  // different tool.
  EXPECT_EQ(manager->tool.get(), Slot(5).child(0));
  EXPECT_EQ(tool->parent(), &play.Find("StrecherCollider")) << "the retractor stays in the chest";

  // Open, the middle of the surgery runs: presses do nothing.
  Press();
  play.Wait(0.3);
  EXPECT_EQ(script->strecher_click, 0);
  // Five steps of 120.6 make 603; a press counted by mistake would show as another width.
  EXPECT_NEAR(WoundWidth(), 230 + 603, 0.05f);
}

TEST_F(RetractorTest, ReArmedFivePressesCloseItThenItDropsLeavesAndSlot11FollowsAfter041Seconds) {
  Place();
  const float heart0 = HeartWidth();
  for (int n = 1; n <= 5; ++n) {
    Press();
    // Longer than the 0.2 s of a step, so the handle is armed again and no press is lost.
    play.Wait(0.25);
  }
  ASSERT_TRUE(script->isStrecherOpen);

  // The membrane is back: its tool re-arms the handle.
  script->handle->tag = "ClickToolTag";
  // The test sets tag and hint itself in place of the membrane's tool; the opening took both away
  // when it ended.
  script->handle_hint->SetActive(true);
  mv::GameObject& skinSew = *Slot(11).child(0);
  double lastStepEnds = 0;
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("closing press " + std::to_string(n));
    Press();
    EXPECT_EQ(script->strecher_click, n) << "the closing presses count from 0";
    lastStepEnds = mv::Time::time() + 0.2;
    play.Wait(0.25);
    // The closing runs the same steps backwards: after the second closing press three are left,
    // 230 + 3 * 120.6 = 591.8.
    EXPECT_NEAR(WoundWidth(), 230 + 120.6f * (5 - n), 0.05f);
    EXPECT_NEAR(HeartWidth(), heart0 + 76.8f * (5 - n), 0.05f);
  }
  EXPECT_NEAR(script->body->transform.localPosition().x, bodyX, 0.5f);
  EXPECT_NEAR(script->side->transform.localPosition().x, sideX, 0.5f);
  EXPECT_FALSE(script->handle_hint->activeSelf());

  // 50 down in 0.1 s, then to x 800 in 0.3 s, then slot 11.
  play.WaitTill(lastStepEnds + 0.1);
  // The drop takes y from 86 to 36. The slide out then ends at 0.1 + 0.3 = 0.4 s and slot 11
  // follows at 0.41 s, so the checks at 0.38 and 0.43 s lie on either side.
  EXPECT_TRUE(Near(tool->transform.localPosition(), {-120, 36, 0}, 1.f));
  play.WaitTill(lastStepEnds + 0.38);
  EXPECT_EQ(skinSew.tag, "Untagged");
  play.WaitTill(lastStepEnds + 0.43);
  EXPECT_TRUE(Near(tool->transform.localPosition(), {800, 36, 0}, 1.f));
  EXPECT_EQ(skinSew.tag, "MoveToolTag") << "slot 11 0.41 s after the fifth closing step";
  EXPECT_EQ(tool->parent(), &play.Find("StrecherCollider"));
}

TEST_F(RetractorTest, HeldItShowsItsArrowAndLetGoItGoesBack) {
  wound = &play.Find("OpenWound");
  BringIn(5);
  tool = &play.Find("tray_strecher");
  script = tool->GetComponent<HS_Strecher>();
  // Place() is not used here, as it would carry the retractor onto the chest; this drag ends short
  // of it.
  play.Press(*tool);
  play.MoveTo(play.Pointer() + mv::Vec2{-60, 60}, 4);
  EXPECT_TRUE(script->strecher_hint->activeSelf());
  play.Release();
  play.Wait(0.3);
  EXPECT_FALSE(script->strecher_hint->activeSelf());
  EXPECT_TRUE(Near(tool->transform.localPosition(), {0, 0, 0}, 0.5f));
  // The handle is armed by placing the retractor, so a press on it in the tray must leave the
  // count at 0.
  Press();
  EXPECT_EQ(script->strecher_click, 0) << "the handle takes no press in the tray";
}

// ---- the retractor that opens by itself -------------------------------------------------

TEST_F(BoneTest, TheSelfOpeningRetractorIsTakenOnContactAndOpensAndClosesInFiveStepsHalfASecondApart) {
  mv::GameObject& target = play.Find("StrecherCollider");
  mv::GameObject& wound = play.Find("OpenWound");
  wound.transform.SetSize({230, 560});
  mv::GameObject* self = play.Find("Canvas").CreateChild("tray_strecher_auto");
  self->name = "tray_strecher";
  self->tag = "MoveToolTag";
  // Starts 400 above the target so that the first frames run without a contact; otherwise the
  // check that it is still under the canvas would mean nothing.
  self->transform.SetPosition(target.transform.position() + mv::Vec3{0, 400, 0});
  self->AddComponent<mv::Body>();
  self->AddComponent<mv::BoxCollider2D>()->SetSize({100, 100});
  mv::GameObject* arm = self->CreateChild("arm");
  auto* script = self->AddComponent<HS_StrecherCollision>();
  script->body = arm;
  script->openwound_img = wound.GetComponent<mv::Image>();
  play.Frames(2);
  EXPECT_EQ(self->parent(), &play.Find("Canvas")) << "not touching yet";

  // The object is put on the target without a pointer, so it is the contact alone that has it
  // taken. The frames after it let the physics report the touch.
  self->transform.SetPosition(target.transform.position());
  play.Frames(3);
  EXPECT_EQ(self->parent(), &target);
  EXPECT_EQ(self->tag, "Untagged");
  EXPECT_FALSE(ColliderOn(*self));
  EXPECT_FALSE(ColliderOn(target));
  // One line in the log means that the contact was handled once, although the two objects stay on
  // top of each other for several frames.
  EXPECT_EQ(mv::Log::Count("Strecher Collision"), 1u);

  // Two objects are called tray_strecher by now, so the tool is reached through its slot and not
  // by name.
  mv::GameObject& slot5Tool = *Slot(5).child(0);
  script->StartCoroutine("StrecherAnimation");
  // A coroutine runs up to its first wait inside StartCoroutine(), so the first step shows before
  // any time has passed.
  EXPECT_NEAR(wound.transform.size().x, 230 + 120.6f, 0.01f) << "the first step at once";
  play.WaitExactly(0.25);
  EXPECT_NEAR(wound.transform.size().x, 230 + 120.6f, 0.01f);
  play.WaitExactly(0.3);
  EXPECT_NEAR(wound.transform.size().x, 230 + 2 * 120.6f, 0.01f);
  // The steps fall at 0, 0.5, 1, 1.5 and 2 s. The waits add up to 0.25 + 0.3 + 1.4 = 1.95 s here,
  // just before the fifth, and to 2.05 s after the next one, just past it.
  play.WaitExactly(1.4);
  EXPECT_EQ(slot5Tool.tag, "Untagged");
  play.WaitExactly(0.1);
  EXPECT_NEAR(wound.transform.size().x, 230 + 5 * 120.6f, 0.01f);
  EXPECT_EQ(slot5Tool.tag, "MoveToolTag") << "the last opening step brings slot 5";
  play.Wait(0.2);
  // Five steps of 31 make 155; the short wait before it lets the arm finish its last slide.
  EXPECT_NEAR(arm->transform.localPosition().x, 155, 0.5f);

  script->StartCoroutine("CloseStrecher");
  // Covers five closing steps half a second apart, the last at 2 s, and leaves 0.3 s for the arm
  // to come to rest at its start.
  play.Wait(2.3);
  EXPECT_NEAR(wound.transform.size().x, 230, 0.05f);
  EXPECT_NEAR(arm->transform.localPosition().x, 0, 0.5f);
}

}  // namespace
}  // namespace medivane
