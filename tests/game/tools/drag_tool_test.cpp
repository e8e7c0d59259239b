// The drag protocol through the real pointer: a held tool is taken the moment
// its collider touches its own target (before the release), a tool let go
// anywhere else goes back to its slot, an untagged tool ignores the pointer,
// and the two families differ in their follow rule and picture timing.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_system.h"
#include "tool_test_support.h"

namespace medivane::tooltest {
namespace {

using mvtest::Near;

using DragToolTest = ToolTest;

TEST_F(DragToolTest, TheToolIsTakenWhileHeldTheMomentItTouchesItsTarget) {
  LoadWithToolIn(0);
  mv::GameObject& tool = ToolObject(0);
  mv::GameObject& target = Target(0);
  const mv::Vec2 start = play.PointOf(tool);
  const mv::Vec2 goal = play.PointOf(target);

  play.Press(start);
  bool taken = false;
  constexpr int kFrames = 40;
  for (int frame = 1; frame <= kFrames && !taken; ++frame) {
    play.MoveTo(start + (goal - start) * (static_cast<float>(frame) / kFrames));
    taken = tool.parent() == &target;
    if (!taken) {
      EXPECT_TRUE(Tool(0).held()) << "frame " << frame;
    }
  }
  ASSERT_TRUE(taken) << "the pointer reached the target without the tool being taken";
  // Taken on first touch (the boxes meet some 200 units before the centres
  // do), not when the pointer came to the target's centre.
  EXPECT_GT((goal - play.Pointer()).Length(), 100.f);
  EXPECT_TRUE(play.Held()) << "still held: the player did not have to let go";
  EXPECT_EQ(tool.tag, "Untagged");
  EXPECT_FALSE(tool.GetComponent<mv::BoxCollider2D>()->enabled());
  EXPECT_FALSE(Tool(0).held());
  EXPECT_EQ(Tool(0).drops, 1);
  EXPECT_FALSE(HintObject(0).activeSelf()) << "the hint goes with the drop";

  // The snap runs (local to the target now) and the release changes nothing.
  const mv::Vec3 worldBefore = tool.transform.position();
  play.Release();
  play.Wait(0.3);
  EXPECT_TRUE(Near(tool.transform.localPosition(), Tool(0).snap)) << "snapped onto the target";
  EXPECT_NE(tool.transform.position().Distance(worldBefore), 0.f);
  EXPECT_EQ(tool.parent(), &target);
  EXPECT_TRUE(Moving(0).activeSelf()) << "no late picture swap after a drop";
  EXPECT_FALSE(TrayImage(0).enabled());
  EXPECT_FALSE(Pulse(0).enabled());
  EXPECT_EQ(Tool(0).drops, 1);
}

TEST_F(DragToolTest, PickedUpWhileAlreadyTouchingItsTargetTheToolIsTakenAtOnce) {
  Load();
  // The target lies under the tray place: the tool touches it as it slides in.
  Target(0).SetParent(&Slot(0), false);
  Target(0).transform.SetLocalPosition({0, 0, 0});
  Manager().EnableTool(0);
  play.Wait(0.9);
  ASSERT_EQ(ToolObject(0).parent(), &Slot(0)) << "not taken while lying in the tray";
  const mv::Vec2 at = play.PointOf(ToolObject(0));
  play.Press(at);
  play.MoveTo(at + mv::Vec2{14, 0}, 2);  // just past the drag threshold
  play.Frames(3);
  EXPECT_EQ(ToolObject(0).parent(), &Target(0));
  EXPECT_EQ(Tool(0).drops, 1);
  play.Release();
}

struct MissCase {
  const char* name;
  bool ontoOtherTarget;  // let go on another tool's target rather than on nothing
  friend void PrintTo(const MissCase& c, std::ostream* os) { *os << c.name; }
};

class MissedDropTest : public ToolTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(MissedDropTest, TheToolGoesBackToItsSlotAndLiesInTheTrayAgain) {
  LoadWithToolIn(0);
  mv::GameObject& tool = ToolObject(0);
  const mv::Vec2 from = play.PointOf(tool);
  const mv::Vec2 to = GetParam().ontoOtherTarget ? play.PointOf(Target(1)) : mv::Vec2{-200, -250};

  play.Press(from);
  play.MoveTo(to, 12);
  EXPECT_TRUE(Near(tool.transform.position(), {to.x, to.y, 0}, 0.5f)) << "the tool follows the pointer";
  EXPECT_TRUE(HintObject(0).activeSelf()) << "its hint shows while held";
  EXPECT_EQ(HintsShown(built.hints), 1);
  EXPECT_FALSE(TrayImage(0).enabled());
  EXPECT_TRUE(Moving(0).activeSelf());
  EXPECT_FALSE(Pulse(0).enabled());
  play.Release();

  EXPECT_EQ(tool.parent(), &Slot(0));
  EXPECT_EQ(tool.tag, "MoveToolTag");
  EXPECT_TRUE(Pulse(0).enabled()) << "pulsing again";
  EXPECT_FALSE(HintObject(0).activeSelf());
  play.Frames(12);  // 0.2 s after the release
  EXPECT_FALSE(TrayImage(0).enabled()) << "the pictures swap back only once it is home";
  EXPECT_TRUE(Moving(0).activeSelf());
  play.Frames(6);  // 0.3 s
  EXPECT_TRUE(Near(tool.transform.localPosition(), Tool(0).returnPosition));
  EXPECT_TRUE(TrayImage(0).enabled());
  EXPECT_FALSE(Moving(0).activeSelf());
  EXPECT_EQ(Tool(0).drops, 0);

  // It can be picked up again and used.
  play.Drag(tool, Target(0), 12);
  EXPECT_EQ(tool.parent(), &Target(0));
}

INSTANTIATE_TEST_SUITE_P(Drops, MissedDropTest,
                         ::testing::Values(MissCase{"OnNothing", false}, MissCase{"OnAnotherToolsTarget", true}),
                         ByName());

struct UntaggedCase {
  const char* name;
  bool used;  // a tool that has done its work (else one not brought in yet)
  friend void PrintTo(const UntaggedCase& c, std::ostream* os) { *os << c.name; }
};

class UntaggedToolTest : public ToolTest, public ::testing::WithParamInterface<UntaggedCase> {};

TEST_P(UntaggedToolTest, IgnoresBeginDragDragAndEndDrag) {
  int tool = 0;
  if (GetParam().used) {
    LoadWithToolIn(0);
    Tool(0).nextSlot = -1;
    Tool(0).workSeconds = 0.2;
    play.Drag(ToolObject(0), Target(0), 12);
    play.Wait(1.0);
    ASSERT_EQ(ToolObject(0).parent(), &Slot(0)) << "back in its slot, used";
  } else {
    // All tools wait in the middle of the tray, none brought in: the top one is hit.
    setup.waitingX = 0;
    Load();
    tool = setup.slots - 1;
  }
  mv::GameObject& g = ToolObject(tool);
  ASSERT_EQ(g.tag, "Untagged");
  const mv::Vec3 place = g.transform.localPosition();
  const bool pulsing = Pulse(tool).enabled();

  const mv::Vec2 from = play.PointOf(g);
  play.Press(from);
  play.MoveTo(from + mv::Vec2{-300, 200}, 10);
  EXPECT_TRUE(Near(g.transform.localPosition(), place)) << "Drag moved an untagged tool";
  EXPECT_TRUE(TrayImage(tool).enabled()) << "BeginDrag swapped the pictures";
  EXPECT_FALSE(Moving(tool).activeSelf());
  EXPECT_EQ(HintsShown(built.hints), 0);
  EXPECT_FALSE(Tool(tool).held());
  play.MoveTo(play.PointOf(Target(tool)), 10);
  play.Release();
  play.Wait(0.4);
  EXPECT_TRUE(Near(g.transform.localPosition(), place));
  EXPECT_EQ(Pulse(tool).enabled(), pulsing) << "EndDrag switched the pulse";
  EXPECT_EQ(g.parent(), &Slot(tool)) << "an untagged tool is never taken";
  if (!GetParam().used) {
    EXPECT_FALSE(Tool(tool).canMove) << "canMove set by a refused BeginDrag";
  }
}

INSTANTIATE_TEST_SUITE_P(States, UntaggedToolTest,
                         ::testing::Values(UntaggedCase{"Waiting", false}, UntaggedCase{"Used", true}),
                         ByName());

// The two families on the same gesture: the follow rule and the picture timing.
struct FamilyCase {
  const char* name;
  bool familyB;
  bool followsWithoutAcceptedBeginDrag;
  int framesUntilPicturesSwap;  // after the release, at 60 frames a second
  friend void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.name; }
};

class FamilyTest : public ToolTest, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(FamilyTest, FollowsTheDragOnlyAsItsFamilySays) {
  setup.familyB = GetParam().familyB;
  setup.waitingX = 0;
  Load();
  const int top = setup.slots - 1;
  mv::GameObject& g = ToolObject(top);
  const mv::Vec3 place = g.transform.position();
  // The drag begins while the tool is still untagged (refused), and the tool
  // becomes usable in the middle of it.
  play.Press(place.xy());
  play.MoveTo(place.xy() + mv::Vec2{0, 40}, 3);
  g.tag = "MoveToolTag";
  play.MoveTo(place.xy() + mv::Vec2{-250, 120}, 6);
  const bool followed = !Near(g.transform.position(), place);
  EXPECT_EQ(followed, GetParam().followsWithoutAcceptedBeginDrag);
  play.Release();
}

TEST_P(FamilyTest, AMissedDropSwapsThePicturesBackAfterTheFamilysDelay) {
  setup.familyB = GetParam().familyB;
  LoadWithToolIn(0);
  // The pulse has left the tool larger than 1; family B starts from (1, 1, 1).
  Pulse(0).SetEnabled(false);
  ToolObject(0).transform.SetLocalScale({1.06f, 1.06f, 1});
  const mv::Vec2 from = play.PointOf(ToolObject(0));
  play.Press(from);
  play.MoveTo(mv::Vec2{-100, -250}, 8);
  EXPECT_EQ(ToolObject(0).transform.localScale() == (mv::Vec3{1, 1, 1}), GetParam().familyB);
  play.Release();
  const int swapAt = GetParam().framesUntilPicturesSwap;
  play.Frames(swapAt - 1);
  EXPECT_TRUE(Moving(0).activeSelf()) << "too early";
  play.Frames(1);
  EXPECT_FALSE(Moving(0).activeSelf());
  EXPECT_TRUE(TrayImage(0).enabled());
}

// 0.26 s is due in the 16th frame after the release (0.2667 s), 0.21 s in the 13th (0.2167 s).
INSTANTIATE_TEST_SUITE_P(Families, FamilyTest,
                         ::testing::Values(FamilyCase{"A", false, false, 16}, FamilyCase{"B", true, true, 13}),
                         ByName());

TEST_F(DragToolTest, PickedUpAgainOnItsWayBackTheToolStaysInTheHand) {
  LoadWithToolIn(0);
  mv::GameObject& tool = ToolObject(0);
  play.Drag(play.PointOf(tool), mv::Vec2{-100, -250}, 8);
  play.Frames(4);  // on its way home
  const mv::Vec2 at = play.PointOf(tool);
  play.Press(at);
  play.MoveTo(at + mv::Vec2{-200, 150}, 6);
  play.Frames(20);  // the first release's return and picture swap would be due by now
  EXPECT_TRUE(Near(tool.transform.position(), {at.x - 200, at.y + 150, 0}, 0.5f)) << "the way back was called off";
  EXPECT_TRUE(Moving(0).activeSelf()) << "the late picture swap was called off";
  EXPECT_FALSE(TrayImage(0).enabled());
  play.Release();
}

TEST_F(DragToolTest, ATakenToolTweensIntoItsSlotAndBringsTheNextOneIn) {
  LoadWithToolIn(0);
  Tool(0).rotates = true;
  Tool(0).snapAngle = 350;
  Tool(0).workSeconds = 1.0;
  play.Drag(ToolObject(0), Target(0), 12);
  ASSERT_EQ(ToolObject(0).parent(), &Target(0));
  const std::uint64_t finishPlays = built.manager.finishParticles->plays();
  play.Wait(0.9);
  EXPECT_EQ(built.manager.finishParticles->plays(), finishPlays) << "the work is not done yet";
  play.Wait(0.2);
  // The return step: the finish particles on the target, with their sound.
  EXPECT_EQ(built.manager.finishParticles->plays(), finishPlays + 1);
  EXPECT_EQ(built.manager.finishParticles->gameObject().parent(), &Target(0));
  EXPECT_EQ(play.Plays("particles_effect"), 1u);
  EXPECT_EQ(ToolObject(0).parent(), &Slot(0));
  EXPECT_EQ(ToolObject(1).tag, "Untagged") << "the next slot waits for the tool to be home";
  play.Wait(0.35);
  EXPECT_TRUE(Near(ToolObject(0).transform.localPosition(), Tool(0).returnPosition, 0.5f));
  EXPECT_FLOAT_EQ(ToolObject(0).transform.localRotation(), 0.f);
  EXPECT_TRUE(TrayImage(0).enabled());
  EXPECT_FALSE(Moving(0).activeSelf());
  EXPECT_EQ(ToolObject(0).tag, "Untagged") << "used";
  EXPECT_EQ(ToolObject(1).tag, "MoveToolTag") << "EnableTool(1)";
  // The whole round, by the pointer alone.
  play.Wait(0.9);
  play.Drag(ToolObject(1), Target(1), 12);
  EXPECT_EQ(ToolObject(1).parent(), &Target(1));
}

}  // namespace
}  // namespace medivane::tooltest

namespace medivane::tooltest {
namespace {

// A tool class that forgot AddDragOperations in its RegisterMethods.
class ForgetfulTool : public ManagedDragTool<SP_Manager> {
  MV_SCRIPT(ForgetfulTool)
 public:
  ForgetfulTool() : ManagedDragTool<SP_Manager>(kFamilyA) {}

 protected:
  std::string_view TargetName() const override { return "Target0"; }
};

TEST_F(DragToolTest, AToolClassThatDoesNotRegisterItsPointerOperationsIsNamedInTheLog) {
  Load();
  mv::GameObject* g = Slot(0).CreateChild("Forgetful");
  g->AddComponent<ForgetfulTool>();
  play.Frames(1);
  for (const char* op : {"BeginDrag", "Drag", "EndDrag", "ChangeImages"})
    EXPECT_TRUE(mv::Log::Contains(std::string("ForgetfulTool on 'Forgetful' does not register ") + op,
                                  mv::LogLevel::Error))
        << op;
  EXPECT_FALSE(mv::Log::Contains("TestTool on", mv::LogLevel::Error)) << "the registered ones are fine";
}

TEST_F(DragToolTest, APlacedToolWaitsUntaggedWithItsPartsWired) {
  Load();
  for (int i = 0; i < setup.slots; ++i) {
    mv::GameObject& g = ToolObject(i);
    EXPECT_EQ(Slot(i).child(0), &g) << "the tool is its slot's first child";
    EXPECT_EQ(g.tag, "Untagged");
    EXPECT_EQ(Tool(i).tray_img.get(), &TrayImage(i));
    EXPECT_EQ(Tool(i).moving_tool.get(), &Moving(i));
    EXPECT_EQ(Tool(i).bottom_tray.get(), &Slot(i));
    EXPECT_EQ(Tool(i)._manager.get(), &Manager());
    EXPECT_TRUE(TrayImage(i).enabled());
    EXPECT_FALSE(Moving(i).activeSelf());
    EXPECT_FALSE(Pulse(i).enabled());
    EXPECT_NE(g.GetComponent<mv::Body>(), nullptr) << "a moving collider";
    EXPECT_TRUE(Near(Tool(i).returnPosition, {0, 0, 0}));
    EXPECT_TRUE(Near(g.transform.localPosition(), {500, 0, 0})) << "waiting off the canvas";
  }
  for (mv::GameObject* target : built.targets) {
    EXPECT_EQ(target->GetComponent<mv::Body>(), nullptr) << "targets lie still";
    EXPECT_NE(target->GetComponent<mv::BoxCollider2D>(), nullptr);
  }
}

}  // namespace
}  // namespace medivane::tooltest
