// The membrane tool and the lungs: the four turns (flaps aside, lungs aside,
// lungs back, flaps back), each side in either order with its pose and the
// piece it moves; the lock between the two membrane targets; the tool back
// in its slot for the other side; and what each turn hands on to (slot 6,
// the popup or slot 7, the hand tray with the rib piece, the retractor).
//
// The fixture is the operating room with the membrane tool's own kind in
// slot 5 (the retractor has already left it for the chest), a stand-in
// first tool and vessel scissors in slot 7, the surgery's two managers, the
// hand tray's rib piece and the screen fade.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/event_trigger.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/common/constans.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/scene_registry.h"
#include "game/scenes/shell_prefabs.h"
#include "game/scenes/surgery_parts.h"
#include "game/scenes/surgery_tools.h"
#include "game/scenes/tool_prefabs.h"
#include "game/surgery/hs_handtray.h"
#include "game/surgery/hs_jhilri.h"
#include "game/surgery/hs_jhilri_animation.h"
#include "game/surgery/hs_popup_manager.h"
#include "game/surgery/hs_strecher.h"
#include "game/surgery/hs_tools.h"
#include "support/game_fixture.h"
#include "support/scene_driver.h"

namespace medivane {
namespace {

using mvtest::Near;
namespace room = prefab::surgery;

constexpr const char* kScene = "MembraneTest";

// One side of a turn: its target, the piece it moves, where the tool lies
// on the target (and whether mirrored), and where the press takes both.
struct Side {
  const char* target;
  const char* piece;
  mv::Vec3 snap;
  // 1 or -1, used both as the expected final x scale and, by its sign, as the mirrored check while
  // the take is still animating.
  float scaleX;
  mv::Vec3 toolTo;
  mv::Vec3 pieceTo;
};
// The group is the parent object of both targets and is switched on when its turn comes; left and
// right name the side of the body the piece belongs to, not the way it travels.
struct Turn {
  const char* group;
  Side left, right;
};

// Indexed by the tool's turn counter. Positions are local: snap and toolTo to the target, pieceTo
// to the piece's own parent. Turns 0 and 1 push outward, turns 2 and 3 inward, so the mirroring
// swaps. The left lung, for example, goes from -300 to -180 in turn 2 (120 to the right) while the
// tool goes from 85 to 210.
const Turn kTurns[4] = {
    {"jhilri_coll",
     {"JhilriCollider_left", "jhilri_left", {-40, 140, 0}, 1, {-230, 140, 0}, {-320, 0, 0}},
     {"JhilriCollider_right", "jhilri_right", {40, 140, 0}, -1, {230, 140, 0}, {320, 0, 0}}},
    {"lung_coll",
     {"LungCollider_left", "lung_left", {-48, 140, 0}, 1, {-167, 140, 0}, {-300, 50, 0}},
     {"LungCollider_right", "lung_right", {55, 140, 0}, -1, {167, 140, 0}, {300, 50, 0}}},
    {"lungback_coll",
     {"LungBack_left", "lung_left", {85, 140, 0}, -1, {210, 140, 0}, {-180, 50, 0}},
     {"LungBack_right", "lung_right", {-85, 140, 0}, 1, {-205, 140, 0}, {180, 50, 0}}},
    {"jhilriback_coll",
     {"JhilriBack_left", "jhilri_left", {100, 140, 0}, -1, {278, 140, 0}, {-120, 50, 0}},
     {"JhilriBack_right", "jhilri_right", {-100, 140, 0}, 1, {-278, 140, 0}, {120, 50, 0}}},
};

// The scene builder fills the members while the scene loads, so a test has to call Load before it
// touches the tool, the managers or the slots.
class MembraneTest : public mvtest::GameTest {
 protected:
  // Only registers the builder; nothing is built until Load asks for the scene by name. The
  // gameplay number set here is a default that Load overwrites.
  void SetUp() override {
    GameTest::SetUp();
    Constans::GP_NO = 4;
    engine().RegisterScene(kScene, [this](mv::Scene& scene) { Build(scene); });
  }

  // The order matters: the slots come before the tools that sit in them, and the tool before the
  // manager that lists the slots. The ASSERT inside only leaves this function, so if the kind
  // hands back no tool, the managers, popups, tray piece and fade are not built.
  void Build(mv::Scene& scene) {
    s = room::OperatingRoom(scene, 1);
    scenes::GameplayBuild b;
    b.scene = &scene;
    b.patient = 1;
    b.canvas = s.canvas;
    b.surgery = &s;

    // Slots 0 to 5 and 7; the manager names slot 5 twice.
    const prefab::ToolTrayParts tray = prefab::ToolTray(s.canvas, {.slots = 7});
    // The index here is the manager's slot number, not the tray's. The tray has seven places for
    // eight numbers: 5 and 6 are the same object, and number 7 is the tray's last place,
    // tray.slots[6].
    slots = {tray.slots[0], tray.slots[1], tray.slots[2], tray.slots[3],
             tray.slots[4], tray.slots[5], tray.slots[5], tray.slots[6]};
    prefab::ToolObject(slots[0], {.name = "FirstTool", .traySprite = "tools/syringe_tray", .heldSprite = "tools/syringe"});
    // Kept because its tag is the evidence for slot 7: it reads Untagged until the manager enables
    // that slot and MoveToolTag afterwards.
    scissors = prefab::ToolObject(slots[7], {.name = "Scissor", .traySprite = "surgery/transplant/scissors_tray", .heldSprite = "surgery/transplant/scissors"}).tool;

    // The retractor, open on the chest: its handle takes no presses now.
    mv::GameObject* strecherCollider = &prefab::TargetCollider(s.cutParent, "StrecherCollider", {0, 330}, {300, 200})
                                            ->gameObject();
    const prefab::ToolParts rack = prefab::ToolObject(strecherCollider, {.name = "tray_strecher", .traySprite = "hints/ring", .heldSprite = "hints/ring"});
    // A hand-made retractor, already in its open state, because these tests start after its
    // opening. Only the last turn uses it, when the handle becomes pressable again.
    retractor = rack.tool->AddComponent<HS_Strecher>();
    rack.tool->transform.SetLocalPosition({-120, 86, 0});
    rack.tool->GetComponent<mv::Image>()->SetEnabled(false);
    rack.moving->SetActive(true);
    mv::GameObject* body = prefab::Picture(rack.moving, "body", "hints/ring", 60, 0, 80, 80);
    handle = prefab::Picture(body, "handle", "hints/ring", 0, 40, 60, 60);
    // The last turn is expected to change this tag to ClickToolTag, so it must start as something
    // else for the check to mean anything.
    handle->tag = "Untagged";
    handle->AddComponent<mv::EventTrigger>()->Add(mv::PointerEvent::Down, retractor, &HS_Strecher::OpenStrecher);
    prefab::Picture(rack.moving, "side", "hints/ring", -60, 0, 80, 80);
    retractor->handle_hint = handle->CreateChild("HandleHint");
    retractor->handle_hint->SetActive(false);
    // Set by hand, since no test here plays the opening presses that would lead to this state.
    retractor->isStrecherOpen = true;

    // The membrane tool by its own kind, in slot 5.
    const prefab::ToolParts parts = prefab::ToolObject(slots[5], scenes::surgery::kMembraneTool.look);
    scenes::SlotRow row{&scenes::surgery::kMembraneTool};
    // The tool is placed by the kind's own function, so its targets, hints and pieces are the ones
    // that function makes and not copies kept in this fixture.
    jhilri = static_cast<HS_Jhilri*>(scenes::surgery::kMembraneTool.place(b, parts, row));
    ASSERT_NE(jhilri, nullptr);
    jhilri->returnPosition = {0, 0, 0};
    prefab::BindDragEvents(parts, jhilri);
    // The retractor has opened the wound.
    s.wound->transform.SetSize({833, 560});

    mv::GameObject* managerRoot = s.canvas->CreateChild("ToolManager");
    manager = managerRoot->AddComponent<HS_Tools>();
    // Slots 5 and 6 go in as the same object, so enabling slot 6 acts on the tool that has just
    // finished in slot 5.
    for (mv::GameObject* slot : slots) manager->tools.emplace_back(slot);
    const prefab::ManagerParticles particles = prefab::ToolManagerParticles(managerRoot);
    manager->FinishParticles = particles.finish;
    manager->ToolEnableParticle = particles.enable;
    popups = managerRoot->AddComponent<HS_PopupManager>();
    // The order of the names must match the assignments from roots[0] to roots[4] below. The roots
    // start inactive, so a popup that opens shows in activeSelf.
    for (const char* name : {"heartblock_popup", "heartAorta_popup", "heartrepair_1", "heartrepair_2", "heartrepair_3"}) {
      mv::GameObject* root = s.canvas->CreateChild(name);
      root->SetActive(false);
      roots.push_back(root);
    }
    popups->heartblock_popup = roots[0];
    popups->heartAorta_popup = roots[1];
    popups->heartrepair_1 = roots[2];
    popups->heartrepair_2 = roots[3];
    popups->heartrepair_3 = roots[4];

    // The rib piece waits on the hand tray for the lungs to be back.
    skeleton = room::Art(s.handTray, "Skeleton", "hints/ring", {0, 0}, {200, 400});
    // Both the piece and its collider start off; the test of the lungs' return watches the piece
    // come on and gain its tag.
    skeleton->AddComponent<mv::BoxCollider2D>()->SetEnabled(false);
    skeleton->SetActive(false);
    s.handTrayScript->skeleton = skeleton;
    s.handTrayScript->SkeletonBackCollider = prefab::TargetCollider(s.skeletonParent, "SkeletonCut", {0, 0}, {200, 400});
    s.handTrayScript->SkeletonBackCollider->SetEnabled(false);

    prefab::AdsLayer(scene);
    // Needed by the timings too: Load waits out the fade-in, and a popup opens behind the fade.
    prefab::ScreenFade(scene);
  }

  // The gameplay number has to be set before the scene loads. The ASSERTs leave only this helper,
  // so a failed load is reported but the calling test still runs on.
  void Load(int gameplay = 4) {
    Constans::GP_NO = gameplay;
    ASSERT_TRUE(play.Load(kScene));
    play.Wait(1.2);  // the fade-in lets go of the pointer
    // Looked up after loading because the component sits on the in-place picture, which does not
    // exist before the scene is built.
    anim = jhilri->jhilri_inpos->GetComponent<HS_JhilriAnimation>();
    ASSERT_NE(anim, nullptr);
  }

  // Where the turn stands when its tool comes in: the earlier turns'
  // targets used, this turn's group on.
  void StartAtTurn(int turn) {
    // Switching off the colliders stands in for the takes of the earlier turns: a used target must
    // not catch the tool on its way to a later one.
    for (int before = 0; before < turn; ++before)
      for (const Side* side : {&kTurns[before].left, &kTurns[before].right})
        play.Find(side->target).GetComponent<mv::BoxCollider2D>()->SetEnabled(false);
    // The flaps are aside from turn 1 on, the lungs in turn 2 only.
    if (turn >= 1) {
      play.Find("jhilri_left").transform.SetLocalPosition({-320, 0, 0});
      play.Find("jhilri_right").transform.SetLocalPosition({320, 0, 0});
    }
    if (turn == 2) {
      play.Find("lung_left").transform.SetLocalPosition({-300, 50, 0});
      play.Find("lung_right").transform.SetLocalPosition({300, 50, 0});
    }
    // The turn and its group are set before the tool is enabled, so the tool comes in with the
    // state that the previous turn would have left.
    jhilri->turn = turn;
    play.Find(kTurns[turn].group).SetActive(true);
    BringIn(5);
  }
  // Waits 0.9 s after enabling so that the slide in is done before a test starts a drag; a tool
  // still moving would not be where the drag expects it.
  void BringIn(int slot) {
    manager->EnableTool(slot);
    play.Wait(0.9);
  }

  // The tool object changes parent as it is used: the slot while it waits, the target while it is
  // placed. The tests read the parent to tell the two apart.
  mv::GameObject& Tool() { return jhilri->gameObject(); }
  // The picture that takes the press once the tool is on a target. The tool shows one of three
  // pictures: the tray image in its slot, the moving tool's image while dragged, and this one in
  // place.
  mv::GameObject& InPlace() { return *jhilri->jhilri_inpos; }
  mv::Image& TrayImage() { return *Tool().GetComponent<mv::Image>(); }
  mv::GameObject& Slot5() { return *slots[5]; }

  // Drags the tool from its slot onto the piece the target covers, along
  // the bottom of the chest and then straight up, so that it meets no other
  // target on its way; the finger lets go once it is taken. True when the
  // target took it.
  bool PlaceOn(const Side& side) {
    // The end point is the piece, not the target, and it is read before the drag begins.
    mv::GameObject& target = play.Find(side.target);
    const mv::Vec2 piece = play.PointOf(play.Find(side.piece));
    // Asked during both legs of the drag. The change of parent marks the take, so the movement
    // stops there instead of pulling on at a tool that is already placed.
    auto taken = [&] { return Tool().parent() == &target; };
    play.CarryUntil(Tool(), mv::Vec2{piece.x, -330}, taken, 10);
    const bool on = play.MoveUntil(piece, taken, 20);
    // Released on a miss as well, so a false result does not leave the finger down for the next
    // step.
    play.Release();
    return on;
  }
  // The press on the placed tool, once its 0.1 s snap is over.
  void PressInPlace() {
    // 0.15 s leaves a margin over the 0.1 s snap; a press during the snap would start from a
    // position that is still changing.
    play.Wait(0.15);
    EXPECT_TRUE(play.Reachable(InPlace()));
    play.Tap(InPlace());
  }

  // The scene owns all the objects behind these pointers; the fixture only refers to them and
  // deletes nothing.
  room::SurgeryParts s;
  std::vector<mv::GameObject*> slots;
  std::vector<mv::GameObject*> roots;
  mv::GameObject* scissors = nullptr;
  mv::GameObject* skeleton = nullptr;
  mv::GameObject* handle = nullptr;
  HS_Strecher* retractor = nullptr;
  HS_Jhilri* jhilri = nullptr;
  HS_JhilriAnimation* anim = nullptr;
  HS_Tools* manager = nullptr;
  HS_PopupManager* popups = nullptr;
  mvtest::SceneDriver play;
};

// ---- the four turns -----------------------------------------------------------------------

class EitherOrder : public MembraneTest, public ::testing::WithParamInterface<bool> {};

// One continuous run through all four turns, without StartAtTurn, so each turn starts from what
// the one before really left: piece positions, used colliders, groups and the tool's tag.
TEST_P(EitherOrder, EachTurnTakesBothSidesAndMovesTheToolWithItsPiece) {
  const bool leftFirst = GetParam();
  Load(4);
  for (int turn = 0; turn < 4; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    const Turn& t = kTurns[turn];
    // Turn 1 comes by the tool itself (slot 6); the others by the surgery.
    if (turn == 0 || turn == 2 || turn == 3) BringIn(5);
    ASSERT_EQ(Tool().tag, "MoveToolTag");
    EXPECT_TRUE(play.Find(t.group).activeSelf());
    for (int i = 0; i < 2; ++i) {
      // Equality picks the side. With leftFirst false, i = 0 gives true == false, the right side,
      // and i = 1 gives false == false, the left side.
      const Side& side = (i == 0) == leftFirst ? t.left : t.right;
      SCOPED_TRACE(side.target);
      mv::GameObject& target = play.Find(side.target);
      ASSERT_TRUE(PlaceOn(side));
      EXPECT_EQ(Tool().tag, "Untagged");
      EXPECT_FALSE(target.GetComponent<mv::BoxCollider2D>()->enabled()) << "a used target takes no more";
      // Only the sign is compared here, because the pop is still changing the size; the exact
      // scale is checked after the wait.
      EXPECT_EQ(Tool().transform.localScale().x < 0, side.scaleX < 0) << "mirrored on the right of the flaps and lungs";
      play.Wait(0.35);  // past the snap and the pop
      EXPECT_TRUE(Near(Tool().transform.localPosition(), side.snap, 0.5f));
      EXPECT_TRUE(Near(Tool().transform.localScale(), {side.scaleX, 1, 1}, 0.001f));
      EXPECT_TRUE(InPlace().GetComponent<mv::Image>()->enabled());
      EXPECT_FALSE(jhilri->moving_tool->GetComponent<mv::Image>()->enabled());

      mv::GameObject& piece = play.Find(side.piece);
      PressInPlace();
      // Read after the tap has been played, so the times below count from the end of the press.
      const double pressed = mv::Time::time();
      // 0.55 s is late enough for the move to be finished and still short of 0.7 s, when the tool
      // leaves the target.
      play.Wait(0.55);
      EXPECT_TRUE(Near(Tool().transform.localPosition(), side.toolTo, 0.5f)) << "the tool moves with the piece";
      EXPECT_TRUE(Near(piece.transform.localPosition(), side.pieceTo, 0.5f));
      EXPECT_EQ(Tool().parent(), &target) << "still holding the piece";
      // 0.7 + 0.25 = 0.95 s, so at 1.0 s the tool has to be home.
      play.WaitTill(pressed + 1.0);  // 0.7 s on, 0.25 s back into the slot
      EXPECT_EQ(Tool().parent(), &Slot5());
      EXPECT_TRUE(TrayImage().enabled());
      if (i == 0) {
        EXPECT_EQ(jhilri->turn, turn) << "one side is not the turn";
        EXPECT_EQ(Tool().tag, "MoveToolTag") << "ready for the other side";
        continue;
      }
      // Turns 0, 1 and 2 step the counter to 1, 2 and 3. Turn 3 has no successor, and the counter
      // must stay inside the range of four turns.
      EXPECT_EQ(jhilri->turn, turn == 3 ? 3 : turn + 1) << "the last job leaves the turn at 3";
      if (turn == 0) {
        // Slot 6 (this same tool) 1 s after the press: its slide out at
        // 1.4 s is a dip that Enable, at 1.5 s, turns back into its slot.
        play.WaitTill(pressed + 1.1);
        EXPECT_EQ(Tool().tag, "MoveToolTag") << "slot 6";
        play.WaitTill(pressed + 1.47);
        // Taken between the slide out at 1.4 s and the return at 1.5 s. The dip lasts only 0.1 s,
        // so the check asks for a small shift and ignores its direction.
        EXPECT_GT(std::abs(Tool().transform.localPosition().x), 5.f) << "slides out at 1.4 s";
        play.WaitTill(pressed + 2.1);
        EXPECT_TRUE(Near(Tool().transform.localPosition(), {0, 0, 0}, 1.f)) << "and back in for the lungs";
        EXPECT_TRUE(play.Find("lung_coll").activeSelf());
      } else {
        // Here the tool leaves the tray and can no longer be dragged; the next pass of the loop
        // brings it in again through slot 5.
        EXPECT_EQ(Tool().tag, "Untagged");
        play.WaitTill(pressed + 2.0);
        EXPECT_GT(Tool().transform.localPosition().x, 400.f) << "slid out after the turn";
      }
    }
  }
  // The end poses after all turns: the flaps as turn 3 left them, and the lungs as turn 2 left
  // them, which shows that turn 3 did not move them.
  EXPECT_TRUE(Near(play.Find("jhilri_left").transform.localPosition(), {-120, 50, 0}, 0.5f));
  EXPECT_TRUE(Near(play.Find("jhilri_right").transform.localPosition(), {120, 50, 0}, 0.5f));
  EXPECT_TRUE(Near(play.Find("lung_left").transform.localPosition(), {-180, 50, 0}, 0.5f));
  EXPECT_TRUE(Near(play.Find("lung_right").transform.localPosition(), {180, 50, 0}, 0.5f));
}

INSTANTIATE_TEST_SUITE_P(Sides, EitherOrder, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "LeftFirst" : "RightFirst"; });

// Hints are hidden in two ways. Letting go switches both hint objects off, while a take disables
// the image of that side's hint, so a used side stays blank even when a later drag switches its
// object on again.
TEST_F(MembraneTest, HeldTheToolShowsTheHintsOfItsTurnAndEachTakenSideLosesItsOwn) {
  Load(4);
  StartAtTurn(1);
  mv::GameObject& left = *jhilri->lungsremove_hint_l;
  mv::GameObject& right = *jhilri->lungsremove_hint_r;
  EXPECT_EQ(&left, play.Find("LungCollider_left").child(0)) << "each target's first child is its hint";
  EXPECT_EQ(&right, play.Find("LungCollider_right").child(0));
  play.Press(Tool());
  // A point low on the chest, away from the targets, so the tool stays in the hand and the release
  // that follows counts as a miss.
  play.MoveTo(mv::Vec2{0, -200}, 5);
  EXPECT_TRUE(left.activeSelf());
  EXPECT_TRUE(right.activeSelf());
  EXPECT_FALSE(jhilri->jhilriremove_hint_l->activeSelf()) << "another turn's hint";
  EXPECT_TRUE(jhilri->moving_tool->activeSelf()) << "the moving tool is never switched off";
  EXPECT_TRUE(jhilri->moving_tool->GetComponent<mv::Image>()->enabled());
  EXPECT_FALSE(TrayImage().enabled());
  play.Release();
  EXPECT_FALSE(left.activeSelf());
  EXPECT_FALSE(right.activeSelf());
  play.Wait(0.3);
  EXPECT_TRUE(Near(Tool().transform.localPosition(), {0, 0, 0}, 1.f)) << "a miss goes back";
  EXPECT_TRUE(TrayImage().enabled());
  EXPECT_FALSE(jhilri->moving_tool->GetComponent<mv::Image>()->enabled());

  ASSERT_TRUE(PlaceOn(kTurns[1].left));
  EXPECT_FALSE(left.GetComponent<mv::Image>()->enabled());
  EXPECT_TRUE(right.GetComponent<mv::Image>()->enabled()) << "the other side still to do";
}

// ---- the lock between the two membrane targets ----------------------------------------------

TEST_F(MembraneTest, AMembraneTargetWithinATenthOfASecondOfTheOtherIsIgnored) {
  Load(4);
  BringIn(5);
  mv::GameObject& left = play.Find("JhilriCollider_left");
  mv::GameObject& right = play.Find("JhilriCollider_right");
  // Between the two flaps the tool touches both targets in one move.
  const mv::Vec2 between = (play.PointOf(play.Find("jhilri_left")) + play.PointOf(play.Find("jhilri_right"))) * 0.5f;
  play.Press(Tool());
  play.MoveTo(between, 1);
  const double taken_at = mv::Time::time();
  // Either side may win, since both are touched in the same move; the test works out which one it
  // was and calls the remaining one other.
  ASSERT_TRUE(Tool().parent() == &left || Tool().parent() == &right) << "taken in the frame it arrived";
  play.Frames(1);
  mv::GameObject& taken = *Tool().parent();
  mv::GameObject& other = &taken == &left ? right : left;
  EXPECT_FALSE(jhilri->toolMove);
  // Called directly so that the second contact certainly arrives while the lock holds, whatever
  // the physics step reports.
  jhilri->OnTriggerEnter2D(*other.GetComponent<mv::BoxCollider2D>());
  EXPECT_EQ(Tool().parent(), &taken);
  EXPECT_TRUE(other.GetComponent<mv::BoxCollider2D>()->enabled()) << "the other side waits for its turn";
  EXPECT_TRUE(other.child(0)->GetComponent<mv::Image>()->enabled());
  play.Release();
  // 0.07 s and 0.13 s lie on either side of the 0.1 s lock, with room for a frame of error.
  play.WaitTill(taken_at + 0.07);
  EXPECT_FALSE(jhilri->toolMove);
  play.WaitTill(taken_at + 0.13);
  EXPECT_TRUE(jhilri->toolMove) << "0.1 s after the take";
}

// No wait after the take: with a lock, toolMove would still be false at this point, as it is for
// the flaps.
TEST_F(MembraneTest, OnlyTheMembraneTargetsHoldTheLock) {
  Load(4);
  StartAtTurn(1);
  ASSERT_TRUE(PlaceOn(kTurns[1].right));
  EXPECT_TRUE(jhilri->toolMove);
}

// ---- the way back into the slot --------------------------------------------------------------

TEST_F(MembraneTest, AfterTheFirstSideTheToolCanBeDraggedAgainJustUnderASecondAfterThePress) {
  Load(4);
  BringIn(5);
  ASSERT_TRUE(PlaceOn(kTurns[0].right));
  play.Wait(0.15);
  mv::GameObject& target = *Tool().parent();
  // Read before the tap, unlike in the test of all four turns, so these times include the tap
  // itself.
  const double press = mv::Time::time();
  play.Tap(InPlace());
  play.WaitTill(press + 0.65);
  EXPECT_EQ(Tool().parent(), &target);
  play.WaitTill(press + 0.75);
  EXPECT_EQ(Tool().parent(), &Slot5()) << "back into its slot 0.7 s after the press";
  // The tool belongs to the slot from 0.7 s but needs 0.25 s more to arrive, until 0.95 s. At 0.9
  // s the tray picture is therefore still off, and at 1.0 s it is on.
  play.WaitTill(press + 0.9);
  EXPECT_FALSE(TrayImage().enabled()) << "still on its way";
  play.WaitTill(press + 1.0);
  EXPECT_TRUE(TrayImage().enabled());
  EXPECT_TRUE(Tool().GetComponent<mv::BoxCollider2D>()->enabled());
  EXPECT_FALSE(InPlace().GetComponent<mv::Image>()->enabled());
  // The right side is used first because it mirrors the tool; from the left side the scale would
  // be 1 all along and the check would prove nothing.
  EXPECT_TRUE(Near(Tool().transform.localScale(), {1, 1, 1}, 0.001f)) << "no longer mirrored";
  EXPECT_TRUE(Near(Tool().transform.localPosition(), {0, 0, 0}, 1.f));
  ASSERT_TRUE(PlaceOn(kTurns[0].left)) << "draggable again, onto the other side";
}

TEST_F(MembraneTest, APressCountsOnceForEachPlacingAndNowhereElse) {
  Load(4);
  BringIn(5);
  // Called directly, because the in-place picture is not on show in the tray. The press must be
  // refused by the handler itself and set neither side's flag.
  anim->JhilriClick();  // in the tray
  EXPECT_FALSE(anim->jhilri_l || anim->jhilri_r);
  ASSERT_TRUE(PlaceOn(kTurns[0].left));
  play.Wait(0.15);
  play.Tap(InPlace());
  play.Frames(3);
  EXPECT_TRUE(anim->jhilri_l);
  // A second press in the same placing. If it counted, it could pass for the other side and finish
  // the turn, so the checks below want turn 0, no right flag and slot 7 untouched.
  anim->JhilriClick();  // again while the tool is still on the flap
  play.Wait(1.0);
  EXPECT_EQ(Tool().parent(), &Slot5());
  EXPECT_EQ(jhilri->turn, 0);
  EXPECT_FALSE(anim->jhilri_r);
  EXPECT_EQ(Tool().tag, "MoveToolTag");
  EXPECT_EQ(scissors->tag, "Untagged");
}

// ---- what the turns hand on to ----------------------------------------------------------------

struct LungsCase {
  int gameplay;
  const char* popup;  // the popup that opens, or null: slot 7 instead
};

class LungsAside : public MembraneTest, public ::testing::WithParamInterface<LungsCase> {};

// The same two takes for four gameplay numbers: 2 and 3 end in a popup, 4 and 5 in slot 7. The two
// outcomes exclude each other, and each branch checks that the other did not happen.
TEST_P(LungsAside, TheSecondLungOpensThePopupAtOnceOrBringsSlotSevenASecondLater) {
  const LungsCase& c = GetParam();
  Load(c.gameplay);
  StartAtTurn(1);
  ASSERT_TRUE(PlaceOn(kTurns[1].left));
  PressInPlace();
  play.Wait(1.0);
  ASSERT_TRUE(PlaceOn(kTurns[1].right));
  play.Wait(0.15);
  // A zero before the press makes the count after it attributable to that press.
  EXPECT_EQ(popups->RunningCoroutines(), 0u);
  const double press = mv::Time::time();
  play.Tap(InPlace());
  play.Frames(1);
  // The turn and its new targets change in the frame of the press, well before the tool is back in
  // its slot.
  EXPECT_EQ(jhilri->turn, 2);
  EXPECT_TRUE(play.Find("lungback_coll").activeSelf());
  if (c.popup) {
    EXPECT_EQ(popups->RunningCoroutines(), 1u) << "the popup's opening starts with the press";
    // 2 + 0.7 = 2.7 s, checked just before at 2.65 s and just after at 2.85 s.
    play.WaitTill(press + 2.65);
    EXPECT_FALSE(play.Find(c.popup).activeSelf());
    play.WaitTill(press + 2.85);
    EXPECT_TRUE(play.Find(c.popup).activeSelf()) << "2 s, then 0.7 s behind the fade";
    EXPECT_EQ(scissors->tag, "Untagged") << "no slot 7 with a popup";
  } else {
    // A popup would take 2.7 s to show, so the count of running coroutines is the early sign that
    // none has been started.
    EXPECT_EQ(popups->RunningCoroutines(), 0u) << "gameplay " << c.gameplay << " has no popup here";
    play.WaitTill(press + 0.95);
    EXPECT_EQ(scissors->tag, "Untagged");
    play.WaitTill(press + 1.1);
    EXPECT_EQ(scissors->tag, "MoveToolTag") << "slot 7 a second after the press";
    for (mv::GameObject* root : roots) EXPECT_FALSE(root->activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(Gameplays, LungsAside,
                         ::testing::Values(LungsCase{2, "heartblock_popup"}, LungsCase{3, "heartAorta_popup"},
                                           LungsCase{4, nullptr}, LungsCase{5, nullptr}),
                         [](const ::testing::TestParamInfo<LungsCase>& p) {
                           return "Gameplay" + std::to_string(p.param.gameplay);
                         });

// Two delays in a row, each of 1 s: the piece appears on the tray at 1 s, and the tray starts to
// slide at 2 s. The piece has to be there first, or the tray would come in without it.
TEST_F(MembraneTest, TheLungsBackBringTheTrayWithTheRibPieceASecondLaterAndItsSlideASecondMore) {
  Load(4);
  StartAtTurn(2);
  ASSERT_TRUE(PlaceOn(kTurns[2].right));
  PressInPlace();
  play.Wait(1.0);
  ASSERT_TRUE(PlaceOn(kTurns[2].left));
  play.Wait(0.15);
  const double press = mv::Time::time();
  play.Tap(InPlace());
  play.Frames(1);
  EXPECT_EQ(jhilri->turn, 3);
  EXPECT_TRUE(play.Find("jhilriback_coll").activeSelf());
  // The tray's slide starts when this tween is enabled, so its enabled flag marks the moment.
  mv::PositionTween& slide = *s.handTrayScript->tween;
  play.WaitTill(press + 0.95);
  EXPECT_FALSE(skeleton->activeSelf());
  play.WaitTill(press + 1.1);
  EXPECT_TRUE(skeleton->activeSelf());
  EXPECT_EQ(skeleton->tag, "MoveToolTag") << "the rib piece can be taken from the tray";
  play.WaitTill(press + 1.95);
  EXPECT_FALSE(slide.enabled());
  play.WaitTill(press + 2.15);
  EXPECT_TRUE(slide.enabled()) << "the tray slides in 1 s after that";
  EXPECT_EQ(scissors->tag, "Untagged") << "no slot is brought in";
}

// The last turn brings in no tool. It gives the open retractor back its press, which the test
// follows through to the first closing click.
TEST_F(MembraneTest, TheMembraneBackReArmsTheRetractorsHandleAtOnce) {
  Load(4);
  StartAtTurn(3);
  ASSERT_TRUE(PlaceOn(kTurns[3].left));
  PressInPlace();
  play.Wait(1.0);
  EXPECT_EQ(handle->tag, "Untagged") << "one side is not enough";
  EXPECT_FALSE(retractor->handle_hint->activeSelf());
  ASSERT_TRUE(PlaceOn(kTurns[3].right));
  PressInPlace();
  // One frame only: the handle is armed by the press itself and does not wait for the tool to go
  // back.
  play.Frames(1);
  EXPECT_EQ(handle->tag, "ClickToolTag");
  EXPECT_TRUE(retractor->handle_hint->activeSelf());
  EXPECT_EQ(Tool().tag, "Untagged") << "the membrane tool's work is over";
  play.Wait(0.25);
  EXPECT_TRUE(play.Reachable(*handle));
  play.Tap(*handle);
  play.Frames(1);
  EXPECT_EQ(retractor->strecher_click, 1) << "the first closing press";
}

// A pure function of turn and gameplay, so no scene is needed. A slot number means that the
// manager brings in that slot; -1 means that the turn continues some other way. Turn 1, for
// instance, gives 7 for gameplay 4 but -1 for gameplay 2, which opens a popup.
TEST(MembraneOrder, EachTurnNamesTheSlotItBringsIn) {
  struct Case {
    int turn, gameplay, slot;
  };
  for (const Case c : {Case{0, 2, 6}, Case{0, 5, 6}, Case{1, 2, -1}, Case{1, 3, -1}, Case{1, 4, 7}, Case{1, 5, 7},
                       Case{2, 2, -1}, Case{2, 4, -1}, Case{3, 3, -1}, Case{3, 5, -1}}) {
    EXPECT_EQ(HS_Jhilri::NextSlot(c.turn, c.gameplay), c.slot) << "turn " << c.turn << ", gameplay " << c.gameplay;
  }
  EXPECT_EQ(scenes::surgery::kMembraneTool.handOff(3), 6) << "the kind's first hand-off is the membrane's";
}

// ---- in the real operating room ----------------------------------------------------------------

TEST_F(MembraneTest, TheOperatingRoomKeepsTheMembraneToolBehindTheRetractorAndThePiecesInsideTheWound) {
  // Loads the game's own scene instead of the fixture's. Build does not run here, so the fixture's
  // pointers stay null and everything has to be found in the loaded scene.
  RegisterGameScenes(engine());
  Constans::GP_NO = 2;
  ASSERT_TRUE(play.Load("5_HeartTransplant"));
  auto* real = mv::FindObjectOfType<HS_Tools>();
  ASSERT_NE(real, nullptr);
  // Guards the reads of indices 5 and 6 that follow.
  ASSERT_GE(real->tools.size(), 7u);
  EXPECT_EQ(real->tools[5], real->tools[6]) << "slot 6 is slot 5";
  mv::GameObject& slot = *real->tools[5];
  mv::GameObject& tool = play.Find("Jhilri");
  ASSERT_NE(tool.GetComponent<HS_Jhilri>(), nullptr);
  EXPECT_EQ(tool.parent(), &slot);
  // The order of the children matters: both tools share this slot, the retractor first and the
  // membrane tool behind it.
  ASSERT_GE(slot.childCount(), 2u);
  EXPECT_NE(slot.child(0)->GetComponent<HS_Strecher>(), nullptr) << "the retractor comes first";
  EXPECT_EQ(slot.child(1), &tool);
  EXPECT_EQ(tool.tag, "Untagged");
  EXPECT_TRUE(tool.GetComponent<mv::Image>()->enabled());
  EXPECT_FALSE(tool.child(0)->GetComponent<mv::Image>()->enabled()) << "the held picture waits unseen";
  // The in-place picture hangs below the held picture's object, so switching that object off would
  // hide it too; this is why the tests look at the images' enabled flags.
  EXPECT_EQ(tool.child(0)->child(0)->name, "jhilri_inpos");

  mv::GameObject& wound = play.Find("OpenWound");
  for (const char* piece : {"jhilri_left", "jhilri_right", "lung_left", "lung_right"})
    EXPECT_TRUE(play.Find(piece).IsChildOf(wound)) << piece << " shows only through the wound";
  EXPECT_TRUE(play.Find("jhilri_left").IsChildOf(play.Find("Membranes")));
  EXPECT_TRUE(play.Find("lung_left").IsChildOf(play.Find("Lungs")));
  EXPECT_TRUE(play.Find("jhilri_coll").activeSelf());
  for (const char* group : {"lung_coll", "lungback_coll", "jhilriback_coll"})
    EXPECT_FALSE(play.Find(group).activeSelf()) << group << " waits for its turn";
  for (const Turn& t : kTurns)
    for (const Side* side : {&t.left, &t.right}) {
      mv::GameObject& target = play.Find(side->target);
      // The tool finds a hint as the first child of its target, so a child added in front of it
      // would break the hints.
      EXPECT_EQ(target.parent(), &play.Find(t.group));
      ASSERT_GE(target.childCount(), 1u);
      EXPECT_NE(target.child(0)->GetComponent<mv::Image>(), nullptr) << side->target << "'s hint";
    }
}

}  // namespace
}  // namespace medivane
