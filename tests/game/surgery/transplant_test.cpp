// The middle of the heart repair and the transplant in the real
// "5_HeartTransplant": the vessel scissors cut four vessels and the heart
// stops, the tongs carry the heart onto the hand tray and the heart-lung
// machine follows, four pipes connect (each once, on any socket) and come
// off again by clicks, the tray brings the fresh heart back, and the second
// use of the tongs massages the heart back to its beat. Each test starts
// from the step it is about, with the chest already open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/pointer_driver.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/common/constans.h"
#include "game/scenes/scene_registry.h"
#include "game/surgery/heart_animation.h"
#include "game/surgery/hs_handtray.h"
#include "game/surgery/hs_heart_machine.h"
#include "game/surgery/hs_pipes.h"
#include "game/surgery/hs_scissor.h"
#include "game/surgery/hs_tongs.h"
#include "game/surgery/hs_tools.h"
#include "support/surgery_fixture.h"
#include "support/scene_driver.h"

namespace medivane {
namespace {

using mvtest::Near;

class TransplantTest : public mvtest::SurgeryRoomTest {
 protected:
  void Load(int gameplay) {
    OpenSurgery(gameplay);
    scissors = mv::FindObjectOfType<HS_Scissor>();
    tongs = mv::FindObjectOfType<HS_Tongs>();
    machine = mv::FindObjectOfType<HS_HeartMachine>();
    heart = mv::FindObjectOfType<Heart_Animation>();
    tray = mv::FindObjectOfType<HS_Handtray>();
    ASSERT_TRUE(manager && scissors && tongs && machine && heart && tray);
    // The earlier tools have opened the chest.
    play.Find("OpenWound").SetActive(true);
    // The scene fades in; it takes no touches before.
    play.Wait(1.5);
  }

  // EnableTool(slot) and the slide in that follows.
  void BringIn(int slot) {
    manager->EnableTool(slot);
    play.Wait(0.9);
  }

  static mv::Vec2 At(const mv::GameObject& g) { return mv::PointerDriver::CentreOf(g); }
  static bool ImageOn(const mv::GameObject& g) { return g.GetComponent<mv::Image>()->enabled(); }
  static float X(const mv::Component& c) { return c.gameObject().transform.localPosition().x; }

  // Moves the held pointer to `goal` the way a player reaches a target among
  // its neighbours: down, across below them, then straight up to it. True
  // once `arrived` holds.
  bool ReachFromBelow(mv::Vec2 goal, const std::function<bool()>& arrived) {
    const mv::Vec2 from = play.Pointer();
    const float low = std::min(from.y, goal.y - 200);
    return play.MoveUntil(mv::Vec2{from.x, low}, arrived, 12) || play.MoveUntil(mv::Vec2{goal.x, low}, arrived, 20) ||
           play.MoveUntil(goal, arrived, 25);
  }

  // The heart's sprites seen over `seconds`.
  std::set<std::string> HeartFrames(double seconds) {
    std::set<std::string> seen;
    const double end = mv::Time::time() + seconds;
    while (mv::Time::time() < end) {
      play.Frames(1);
      seen.insert(heart->heart_img->sprite);
    }
    return seen;
  }

  // The tongs have laid the heart on the tray, which is away.
  void HeartOnTray() {
    heart->StopHeartBeat();
    heart->gameObject().SetParent(&tray->gameObject(), false);
    heart->gameObject().transform.SetLocalPosition({-70, 95, 0});
  }

  // Connects the offered pipe `pipe` (1..4) to socket `socket` (1..4).
  void Connect(int pipe, int socket) {
    mv::GameObject& p = *machine->pipes[static_cast<std::size_t>(pipe - 1)];
    mv::GameObject& s = play.Find("PipeSockets/Socket" + std::to_string(socket));
    play.Press(p);
    ASSERT_TRUE(ReachFromBelow(At(s) - mv::Vec2{50, 167}, [&] { return p.parent() == &s; }))
        << "pipe " << pipe << " on socket " << socket;
    play.Release();
    play.Wait(0.2);
  }

  HS_Scissor* scissors = nullptr;
  HS_Tongs* tongs = nullptr;
  HS_HeartMachine* machine = nullptr;
  Heart_Animation* heart = nullptr;
  HS_Handtray* tray = nullptr;
};

TEST_F(TransplantTest, NothingOfItShowsInTheHeartBlockAndValveGameplays) {
  for (int gameplay : {2, 3}) {
    SCOPED_TRACE("gameplay " + std::to_string(gameplay));
    Load(gameplay);
    play.Wait(1.0);
    EXPECT_TRUE(mvtest::SceneDriver::OffCanvas(play.Find("HeartMachine")));
    for (int i = 1; i <= 4; ++i) {
      const std::string n = std::to_string(i);
      EXPECT_FALSE(ImageOn(play.Find("HeartMachine/Pipes/" + n))) << "pipe " << n;
      EXPECT_FALSE(ImageOn(play.Find("Vessel" + n + "/CutMark")));
      EXPECT_FALSE(play.Find("Vessel" + n + "/Hint").activeSelf());
      EXPECT_FALSE(play.Find("PipeSockets/Socket" + n + "/SocketHint").activeSelf());
    }
    EXPECT_FALSE(play.Find("TongHint").activeSelf());
  }
}

TEST_F(TransplantTest, TheScissorsCutFourVesselsAndTheHeartStopsOnTheFrameTheFourthCutFound) {
  Load(5);
  BringIn(7);
  mv::GameObject& tool = scissors->gameObject();
  mv::GameObject& vessels = play.Find("OpenWound/Vessels");
  play.Press(tool);
  // Any order will do; the scissors are carried on from one vessel to the next.
  const std::vector<int> order{4, 1, 2, 3};
  for (std::size_t i = 0; i < order.size(); ++i) {
    mv::GameObject& vessel = play.Find("Vessel" + std::to_string(order[i]));
    SCOPED_TRACE(vessel.name);
    // The blades meet 100 above and 30 left of the finger.
    ASSERT_TRUE(ReachFromBelow(At(vessel) + mv::Vec2{30, -100}, [&] { return tool.parent() == &vessel; }));
    EXPECT_EQ(scissors->cut, static_cast<int>(i) + 1);
    for (std::size_t k = i + 1; k < order.size(); ++k)
      EXPECT_TRUE(play.Find("Vessel" + std::to_string(order[k]) + "/Hint").activeSelf()) << "the vessels still to cut show";
    EXPECT_FALSE(ImageOn(play.Find(vessel.name + "/Hint")));
    EXPECT_FALSE(vessel.GetComponent<mv::BoxCollider2D>()->enabled());
    play.Wait(0.45);
    EXPECT_FALSE(ImageOn(play.Find(vessel.name + "/CutMark"))) << "the cut shows with the first snip, 0.5 s in";
    play.Wait(0.1);
    EXPECT_TRUE(ImageOn(play.Find(vessel.name + "/CutMark")));
    if (i + 1 == order.size()) break;
    play.Wait(0.8);  // the snipping
    ASSERT_EQ(scissors->moving_tool->tag, "MoveToolTag") << "free to be carried on";
    if (i + 2 == order.size()) {
      // Three vessels cut: the heart beats on.
      EXPECT_GT(HeartFrames(1.6).size(), 3u);
    }
  }
  ASSERT_TRUE(play.WaitUntil([&] { return vessels.parent() == heart->heartParent.get(); }, 2.0,
                             "the cut vessels hung on the heart's place"));
  const std::string still = heart->heart_img->sprite;
  EXPECT_EQ(still.rfind("surgery/heart/sick/", 0), 0u) << still;
  EXPECT_EQ(HeartFrames(3.0), std::set<std::string>{still}) << "the heart stands on the frame it had";
  play.Release();

  // Back into the slot and out to the right; the tongs come in.
  EXPECT_EQ(tool.parent(), manager->tools[7].get());
  EXPECT_TRUE(Near(tool.transform.localPosition(), {500, 0, 0}, 0.5f));
  EXPECT_EQ(manager->tool.get(), &tongs->gameObject());
  EXPECT_EQ(tongs->gameObject().tag, "MoveToolTag");
}

TEST_F(TransplantTest, TheTongsCarryTheHeartOntoTheTrayWhichLeavesWithItAndTheMachineFollows) {
  Load(5);
  heart->StopHeartBeat();
  BringIn(8);
  mv::GameObject& tool = tongs->gameObject();
  mv::GameObject& grip = play.Find("TongCollider");
  mv::GameObject& trayObject = tray->gameObject();
  const float trayHidden = X(*tray);

  // The jaws are 120 above the finger.
  ASSERT_TRUE(play.CarryUntil(tool, At(grip) - mv::Vec2{0, 120}, [&] { return tool.parent() == &grip; }, 40));
  const double gripped = mv::Time::time();
  EXPECT_TRUE(Near(tool.transform.localScale(), {-1, 1, 1}, 0.001f)) << "mirrored";
  EXPECT_FALSE(play.Find("TongHint").activeSelf());
  play.WaitTill(gripped + 0.3);
  EXPECT_EQ(heart->gameObject().parent(), &tool) << "the heart hangs in the tongs";
  EXPECT_EQ(tool.child(0), &heart->gameObject()) << "behind the tongs";
  play.WaitTill(gripped + 0.45);
  EXPECT_FLOAT_EQ(X(*tray), trayHidden) << "the tray comes 0.5 s after the grip";
  play.WaitTill(gripped + 0.6);
  EXPECT_GT(X(*tray), trayHidden);

  play.WaitTill(gripped + 1.3);
  const float trayShown = X(*tray);
  ASSERT_TRUE(play.MoveUntil(trayObject, [&] { return tool.parent() == &trayObject; }, 40)) << "carried to the tray";
  const double touched = mv::Time::time();
  const float machineHidden = X(*machine);
  play.WaitTill(touched + 0.35);
  EXPECT_FLOAT_EQ(X(*tray), trayShown);
  play.WaitTill(touched + 0.5);
  EXPECT_GT(std::abs(X(*tray) - trayShown), 1.f) << "the tray leaves 0.4 s after the touch";
  play.WaitTill(touched + 1.05);
  EXPECT_FLOAT_EQ(X(*machine), machineHidden);
  play.WaitTill(touched + 1.2);
  EXPECT_LT(X(*machine), machineHidden) << "the machine comes 1.1 s after the touch";
  play.Release();

  play.WaitTill(touched + 3.2);
  EXPECT_EQ(heart->gameObject().parent(), &trayObject) << "laid on the tray";
  EXPECT_EQ(tool.parent(), manager->tools[8].get());
  EXPECT_TRUE(Near(tool.transform.localPosition(), {-500, 0, 0})) << "waiting hidden on the left";
  EXPECT_TRUE(ImageOn(tool)) << "the tray picture is back";
  mv::BoxCollider2D& massage = *play.Find("TongMassageCollider").GetComponent<mv::BoxCollider2D>();
  play.WaitTill(touched + 8.0);
  EXPECT_FALSE(massage.enabled());
  play.WaitTill(touched + 8.2);
  EXPECT_TRUE(massage.enabled()) << "the massage target comes on 8.1 s after the touch";
}

TEST_F(TransplantTest, TongsLetGoWithTheHeartStayWhereTheyAreAndAreCarriedOnLater) {
  Load(5);
  heart->StopHeartBeat();
  BringIn(8);
  mv::GameObject& tool = tongs->gameObject();
  mv::GameObject& grip = play.Find("TongCollider");
  mv::GameObject& trayObject = tray->gameObject();
  ASSERT_TRUE(play.CarryUntil(tool, At(grip) - mv::Vec2{0, 120}, [&] { return tool.parent() == &grip; }, 40));
  play.Wait(1.3);
  play.MoveTo(mv::Vec2{-250, 0}, 10);
  play.Release();
  const mv::Vec3 left = tool.transform.position();
  play.Wait(1.0);
  EXPECT_TRUE(Near(tool.transform.position(), left)) << "let go, the tongs stay with the heart";
  EXPECT_EQ(heart->gameObject().parent(), &tool);
  ASSERT_TRUE(play.Reachable(mv::Vec2{left.x, left.y}));
  ASSERT_TRUE(play.CarryUntil(mv::Vec2{left.x, left.y}, trayObject, [&] { return tool.parent() == &trayObject; }, 40))
      << "picked up again and carried to the tray";
  play.Release();
}

TEST_F(TransplantTest, EachPipeConnectsOnceOnAnySocketAndTakesClicksOnlyOnceTheHeartIsBack) {
  Load(5);
  HeartOnTray();
  machine->StartCoroutine("BringMachine", {mv::Arg(0.f)});
  play.Wait(1.0);
  std::vector<mv::GameObject*> pipes;
  for (auto& p : machine->pipes) pipes.push_back(p.get());
  EXPECT_TRUE(ImageOn(*pipes[0]));
  EXPECT_FALSE(ImageOn(*pipes[1])) << "one pipe at a time";

  // Pipe 1 into socket 4: any socket takes any pipe.
  mv::GameObject& socket4 = play.Find("PipeSockets/Socket4");
  mv::GameObject& socket1 = play.Find("PipeSockets/Socket1");
  play.Press(*pipes[0]);
  ASSERT_TRUE(ReachFromBelow(At(socket4) - mv::Vec2{50, 167}, [&] { return pipes[0]->parent() == &socket4; }));
  EXPECT_TRUE(play.Find("PipeSockets/Socket1/SocketHint").activeSelf()) << "the sockets show once a pipe is dragged";
  EXPECT_EQ(pipes[0]->tag, "Untagged");
  EXPECT_FALSE(socket4.GetComponent<mv::BoxCollider2D>()->enabled());
  EXPECT_FALSE(ImageOn(play.Find("PipeSockets/Socket4/SocketHint")));
  play.Wait(0.5);
  EXPECT_TRUE(ImageOn(*pipes[1])) << "the next pipe comes";
  EXPECT_TRUE(Near(pipes[0]->transform.localPosition(), {-50, -167, 0}, 0.5f));
  // Dragged on, it stays where it connected; nor does another socket take it.
  ReachFromBelow(At(socket1) - mv::Vec2{50, 167}, [] { return false; });
  play.Release();
  pipes[0]->GetComponent<HS_HeartMachine>()->OnTriggerEnter2D(*socket1.GetComponent<mv::BoxCollider2D>());
  EXPECT_EQ(pipes[0]->parent(), &socket4);
  EXPECT_TRUE(socket1.GetComponent<mv::BoxCollider2D>()->enabled());

  Connect(2, 1);
  Connect(3, 3);
  Connect(4, 2);
  mv::GameObject& machineObject = machine->gameObject();
  HS_Pipes& counter = *mv::FindObjectOfType<HS_Pipes>();

  // Before the heart is back, clicks do nothing.
  for (mv::GameObject* pipe : pipes) {
    mv::GameObject* socket = pipe->parent();
    play.Tap(*pipe);
    play.Wait(0.1);
    EXPECT_EQ(pipe->parent(), socket) << "pipe " << pipe->name;
  }
  EXPECT_EQ(counter.pipe_no, 0);

  machine->ChangePipeTags();
  for (mv::GameObject* pipe : pipes) EXPECT_TRUE(pipe->child(0)->activeSelf()) << "click hint of pipe " << pipe->name;
  // The pipes overlap: take them off from the top one down (socket 4, 3, 2, 1).
  mvtest::SceneDriver::ForgetSounds();
  std::vector<mv::GameObject*> topDown;
  for (int s : {4, 3, 2, 1}) {
    mv::GameObject* pipe = play.Find("PipeSockets/Socket" + std::to_string(s)).child(1);
    ASSERT_NE(pipe, nullptr) << "socket " << s << " holds a pipe";
    topDown.push_back(pipe);
  }
  mv::GameObject& sewTool = manager->tools[9]->childCount() ? *manager->tools[9]->child(0)
                                                            : *manager->tools[9]->CreateChild("StandIn");
  sewTool.transform.SetLocalPosition({500, 0, 0});
  for (std::size_t i = 0; i < topDown.size(); ++i) {
    ASSERT_TRUE(play.Reachable(*topDown[i]));
    play.Tap(*topDown[i]);
    EXPECT_EQ(counter.pipe_no, static_cast<int>(i) + 1);
    EXPECT_EQ(topDown[i]->parent(), &machineObject);
    EXPECT_FALSE(topDown[i]->child(0)->activeSelf());
    if (i + 1 < topDown.size()) play.Wait(0.3);
  }
  const double last = mv::Time::time();
  const float shownX = X(*machine);

  // The vessel-sewing tool is enabled twice, 0.2 s apart: two sounds, one slide.
  play.WaitTill(last + 0.85);
  EXPECT_EQ(manager->tool.get(), &sewTool);
  EXPECT_EQ(mvtest::SceneDriver::Plays("tool_begin"), 2u);
  EXPECT_TRUE(Near(sewTool.transform.localPosition(), {0, 0, 0}, 0.01f));
  EXPECT_FALSE(mv::Tween::IsTweening(&sewTool)) << "the second Enable did not start the slide over";
  play.Wait(0.8);
  EXPECT_GT(X(*machine), shownX + 400) << "the machine has gone";
  for (mv::GameObject* pipe : pipes) EXPECT_TRUE(mvtest::SceneDriver::OffCanvas(*pipe)) << "pipe " << pipe->name;
}

// After the fourth pipe the machine pulses and the heart on the tray turns
// fresh; the transplant brings the tray back at once, the heart repair opens
// its popup and leaves the tray away.
struct FourthPipeCase {
  int gameplay;
  bool trayComes;
};

TEST_F(TransplantTest, TheFourthPipeTurnsTheHeartFreshAndBringsTheTrayOrThePopup) {
  for (const FourthPipeCase c : {FourthPipeCase{5, true}, FourthPipeCase{4, false}}) {
    SCOPED_TRACE("gameplay " + std::to_string(c.gameplay));
    Load(c.gameplay);
    HeartOnTray();
    machine->StartCoroutine("BringMachine", {mv::Arg(0.f)});
    play.Wait(1.0);
    const float trayHidden = X(*tray);
    Connect(1, 1);
    Connect(2, 2);
    Connect(3, 4);
    mv::GameObject& pipe4 = *machine->pipes[3];
    mv::GameObject& socket3 = play.Find("PipeSockets/Socket3");
    play.Press(pipe4);
    ASSERT_TRUE(ReachFromBelow(At(socket3) - mv::Vec2{50, 167}, [&] { return pipe4.parent() == &socket3; }));
    const double fourth = mv::Time::time();
    play.Release();
    EXPECT_EQ(heart->heart_img->sprite, "Zoom_Gameplay_2/heart insides/heart/1");
    EXPECT_EQ(heart->gameObject().tag, "MoveToolTag") << "the fresh heart can be dragged";
    play.WaitTill(fourth + 0.15);
    EXPECT_FLOAT_EQ(X(*tray), trayHidden);
    play.WaitTill(fourth + 0.35);
    EXPECT_EQ(X(*tray) > trayHidden, c.trayComes);
    std::set<std::string> frames;
    for (int i = 0; i < 60; ++i) {
      play.Frames(1);
      frames.insert(pipe4.GetComponent<HS_HeartMachine>()->machine_img->sprite);
    }
    EXPECT_TRUE(frames.count("Zoom_Gameplay_2/Moving Tools/pipe_machine/machine_2")) << "the machine pulses";
    play.WaitTill(fourth + 1.8);
    EXPECT_EQ(play.Find("Canvas/Popups/heartrepair_1").activeSelf(), !c.trayComes);
    if (!c.trayComes) {
      EXPECT_FLOAT_EQ(X(*tray), trayHidden) << "the tray waits for the popup";
      continue;
    }
    // The fresh heart dragged from the tray into the chest: the pipes take clicks.
    mv::GameObject& fresh = heart->gameObject();
    ASSERT_TRUE(play.CarryOnto(fresh, *heart->heartParent, 40));
    play.Release();
    for (auto& pipe : machine->pipes) {
      EXPECT_EQ(pipe->tag, "ClickToolTag") << "pipe " << pipe->name;
      EXPECT_TRUE(pipe->child(0)->activeSelf());
    }
  }
}

TEST_F(TransplantTest, TheMassageSqueezesThreeSecondsStartsTheFreshBeatAndBringsSlotFiveSixSecondsIn) {
  Load(5);
  // The heart came back and its vessels were sewn: it lies still, fresh,
  // and only the massage target is on.
  heart->StopHeartBeat();
  heart->heart_img->sprite = "Zoom_Gameplay_2/heart insides/heart/1";
  play.Find("TongCollider").GetComponent<mv::BoxCollider2D>()->SetEnabled(false);
  mv::GameObject& target = play.Find("TongMassageCollider");
  target.GetComponent<mv::BoxCollider2D>()->SetEnabled(true);
  BringIn(8);
  mv::GameObject& tool = tongs->gameObject();
  ASSERT_TRUE(play.CarryUntil(tool, At(target) - mv::Vec2{0, 120}, [&] { return tool.parent() == &target; }, 40));
  const double snapped = mv::Time::time();
  play.Release();
  EXPECT_TRUE(tongs->tong_inpos->GetComponent<mv::ScaleTween>()->enabled()) << "squeezing";
  EXPECT_TRUE(ImageOn(*tongs->tong_inpos));
  EXPECT_EQ(HeartFrames(2.9), std::set<std::string>{"Zoom_Gameplay_2/heart insides/heart/1"});
  play.WaitTill(snapped + 3.7);
  EXPECT_EQ(heart->heart_img->sprite.rfind("surgery/heart/fresh/", 0), 0u) << heart->heart_img->sprite;
  EXPECT_FALSE(tongs->tong_inpos->GetComponent<mv::ScaleTween>()->enabled());
  play.WaitTill(snapped + 5.95);
  EXPECT_EQ(manager->tool.get(), &tool);
  EXPECT_EQ(tool.parent(), manager->tools[8].get());
  EXPECT_TRUE(Near(tool.transform.localPosition(), {500, 0, 0}, 0.5f)) << "slid out";
  play.WaitTill(snapped + 6.05);
  EXPECT_EQ(manager->tool.get(), manager->tools[5]->child(0)) << "slot 5 comes 6 s after the snap";
}

}  // namespace
}  // namespace medivane
