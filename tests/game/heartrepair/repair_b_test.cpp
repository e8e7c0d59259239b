// The heart-repair popup's third stage through the real pointer: the gel
// tube on three wounds, the spray can on two dirt spots, the two shock
// paddles on their spots, each tool handing over through the popup's own
// manager. The fixture is a small room: the popup's panels as the popup's
// builder lays them (heart panel with its layers, tool panel with the
// tray), the manager with stand-ins for the pieces of the earlier steps,
// and the third stage built into them by its own builder. Each test starts
// its step with the message the step before would send the manager.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "game/common/constans.h"
#include "game/heartrepair/her_electric_shock.h"
#include "game/heartrepair/her_gel_tube.h"
#include "game/heartrepair/her_shock_collider.h"
#include "game/heartrepair/her_spray_dirt.h"
#include "game/heartrepair/her_spray_tool.h"
#include "game/heartrepair/her_sub_manager.h"
#include "game/heartrepair/her_tube_injury.h"
#include "game/scenes/heartrepair_parts.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/scene_registry.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/shell/sound_controller.h"
#include "game/surgery/hs_popup_manager.h"
#include "support/game_fixture.h"
#include "support/scene_driver.h"

namespace medivane {
namespace {

// Two canvas points within `eps` of each other.
::testing::AssertionResult Close(mv::Vec2 a, mv::Vec2 b, float eps) {
  if (std::hypot(a.x - b.x, a.y - b.y) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not within " << eps << " of (" << b.x
                                       << ", " << b.y << ")";
}

constexpr const char* kScene = "HeartRepairStage3Room";

// What the stage's tests share: its parts and the player's hand.
class Stage3Play : public mvtest::GameTest {
 protected:
  mvtest::SceneDriver play;

  // ---- the parts ----
  HER_SubManager& Manager() { return play.Get<HER_SubManager>("HeartRepairManager"); }
  mv::GameObject& ManagerObject() { return play.Find("HeartRepairManager"); }
  HER_GelTube& Tube() { return play.Get<HER_GelTube>("GelTube"); }
  HER_SprayTool& Can() { return play.Get<HER_SprayTool>("SprayCan"); }
  HER_ElectricShock& Paddle(int n) { return play.Get<HER_ElectricShock>("Paddle" + std::to_string(n)); }
  static std::size_t Heard(const SoundController::Source& s) { return mvtest::SceneDriver::Plays(s->clip); }
  static SoundController& Sound() { return *SoundController::_sc; }
  static bool Open(const mv::GameObject& target) { return target.GetComponent<mv::BoxCollider2D>()->enabled(); }
  static mv::Vec2 At(const mv::GameObject& g) {
    const mv::Vec3 p = g.transform.position();
    return {p.x, p.y};
  }
  static mv::Vec2 Local(const mv::GameObject& g) {
    const mv::Vec3 p = g.transform.localPosition();
    return {p.x, p.y};
  }
  static mv::Vec2 Offset(const HER_GrabTool& tool) { return tool.gameObject().GetComponent<mv::BoxCollider2D>()->offset(); }

  // The step begun as the step before ends it: its message to the manager.
  void Begin(const char* message) {
    mv::SendMessage(ManagerObject(), message);
    play.Frames(2);
  }

  // Takes the tool in the tray and brings its working end (its collider) down
  // onto `target` from 150 above, until the tool has taken it; then lets go.
  bool PutOn(HER_GrabTool& tool, const mv::GameObject& target) {
    const mv::Vec2 end = At(target) - Offset(tool);
    play.Press(play.PointOf(tool.gameObject()));
    play.MoveTo(play.Pointer() + mv::Vec2{-20, 20}, 2);
    play.MoveTo(end + mv::Vec2{0, 150}, 12);
    const bool taken = play.MoveUntil(end, [&] { return !tool.canMove; }, 12);
    play.Release();
    play.Frames(1);
    return taken;
  }
  // The same way down onto `target`, let go there whatever happens.
  void LetGoOn(HER_GrabTool& tool, const mv::GameObject& target) {
    const mv::Vec2 end = At(target) - Offset(tool);
    play.Press(play.PointOf(tool.gameObject()));
    play.MoveTo(play.Pointer() + mv::Vec2{-20, 20}, 2);
    play.MoveTo(end + mv::Vec2{0, 150}, 12);
    play.MoveTo(end, 12);
    play.Release();
    play.Frames(1);
  }
};

// The stage in a small room of its own (see the top of this file).
class Stage3Test : public Stage3Play {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine().RegisterScene(kScene, [this](mv::Scene& s) { Build(s); });
    ASSERT_TRUE(play.Load(kScene));
    play.Frames(2);
  }

  static mv::GameObject* Layer(mv::GameObject* parent, const char* name) {
    mv::GameObject* g = parent->CreateChild(name);
    g->transform.SetSize({1920, 1080});
    return g;
  }

  void Build(mv::Scene& scene) {
    prefab::SoundControllerObject(scene);
    mv::GameObject* canvas = prefab::Canvas(scene);
    scenes::HeartRepairParts parts;
    for (int i = 0; i < 3; ++i) parts.roots[static_cast<std::size_t>(i)] = Layer(canvas, ("heartrepair_" + std::to_string(i + 1)).c_str());

    parts.heartPanel = Layer(parts.roots[0], "HeartPanel");
    parts.heartPanel->transform.SetSize(scenes::kRepairPanelSize);
    parts.heartPanel->AddComponent<mv::RectMask>();
    parts.heart = prefab::Picture(parts.heartPanel, "Heart", "heartblock/heart", scenes::kHeartAt.x, scenes::kHeartAt.y,
                                  scenes::kHeartSize.x, scenes::kHeartSize.y);
    parts.heart->GetComponent<mv::Image>()->raycastTarget = false;
    parts.spots = Layer(parts.heartPanel, "HeartSpots");
    parts.effects = Layer(parts.heartPanel, "HeartEffects");
    parts.hints = Layer(parts.heartPanel, "HeartHints");

    parts.toolPanel = Layer(parts.roots[2], "ToolPanel");
    parts.toolPanel->transform.SetSize(scenes::kRepairPanelSize);
    parts.toolPanel->AddComponent<mv::RectMask>();
    parts.tray = parts.toolPanel->CreateChild("ToolTray");
    parts.tray->transform.SetLocalPosition({scenes::kTrayAt.x, scenes::kTrayAt.y, 0});
    parts.tray->transform.SetSize(scenes::kTraySize);

    // The manager, with stand-ins for what the earlier steps bring.
    mv::GameObject* managerRoot = parts.roots[2]->CreateChild("HeartRepairManager");
    auto* manager = managerRoot->AddComponent<HER_SubManager>();
    parts.manager = manager;
    mv::GameObject* machine = prefab::Picture(parts.roots[1], "PipeMachine", "heartblock/heart", 0, 0, 10, 10);
    manager->imgOfPipeMachine = machine->GetComponent<mv::Image>();
    manager->spritePipeMachine1 = manager->spritePipeMachine2 = "heartblock/heart";
    mv::GameObject* pipe = parts.roots[1]->CreateChild("Pipe1");
    pipe->SetActive(false);
    manager->pipe1 = pipe;
    mv::GameObject* syringe = parts.tray->CreateChild("InjectionStandIn");
    manager->injectionTool = syringe;
    manager->imgHeart = parts.heart->GetComponent<mv::Image>();
    manager->hearts = {"hr/heart1", "hr/heart2", "hr/heart3"};
    mv::GameObject* takeOff = parts.roots[2]->CreateChild("PipeRemoveHints");
    takeOff->SetActive(false);
    manager->pipeRemoveHintParent = takeOff;

    scenes::GameplayBuild build;
    scenes::HeartRepairStage3(build, parts);
  }

};

// ---- the gel tube ---------------------------------------------------------------------

TEST_F(Stage3Test, TheGelTubePastesThreeWoundsAndReportsOnlyAfterTheThird) {
  Begin("InjectionDone");
  ASSERT_TRUE(Tube().gameObject().activeInHierarchy()) << "the manager brings the gel tube in";
  HER_GelTube& tube = Tube();
  mv::GameObject& spray = *Manager().sprayTool;
  mvtest::SceneDriver::ForgetSounds();
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE("wound " + std::to_string(i));
    mv::GameObject& wound = play.Find("TubeInjury" + std::to_string(i));
    ASSERT_TRUE(PutOn(tube, wound));
    EXPECT_EQ(tube.gameObject().parent(), &wound) << "the tube lies on the wound";
    EXPECT_FALSE(Open(wound));
    EXPECT_EQ(tube.count, i);
    // The pointer-up after the snap did not send it home.
    play.Wait(0.35);
    EXPECT_TRUE(Close(Local(tube.gameObject()), {-64.5f, 86.4f}, 0.5f));
    EXPECT_NEAR(tube.transform().localRotation(), 248.4f, 0.5f);
    // Squeezed: the paste over the wound.
    mv::GameObject& paste = play.Find("TubeInjury" + std::to_string(i) + "/Paste");
    ASSERT_TRUE(play.WaitUntil([&] { return paste.activeSelf(); }, 1.0, "the paste"));
    EXPECT_EQ(Heard(Sound()._pyodine), static_cast<std::size_t>(i)) << "the paste's sound, once a wound";
    EXPECT_TRUE(tube.moveableGO->activeSelf() && tube.pressedMoveable->activeSelf()) << "the held tube squeezed";
    // Home again in the tray, upright.
    ASSERT_TRUE(play.WaitUntil([&] { return tube.gameObject().parent() == tube.stationaryParent.get(); }, 1.0,
                               "the tube goes home"));
    play.Wait(0.3);
    EXPECT_TRUE(Close(Local(tube.gameObject()), {0, 0}, 0.5f));
    EXPECT_NEAR(tube.transform().localRotation(), 0.f, 0.5f);
    play.Wait(0.3);
    if (i < 3) {
      EXPECT_TRUE(tube.canMove) << "ready for the next wound";
      EXPECT_FALSE(tube.gameObject().GetComponent<mv::ScaleTween>()->enabled()) << "without its idle pulse";
      EXPECT_FALSE(spray.activeSelf()) << "no report before the third wound";
      EXPECT_EQ(mv::Log::Count("GelDirtRemovedManager"), 0u);
    }
  }
  EXPECT_FALSE(tube.canMove);
  EXPECT_TRUE(spray.activeSelf()) << "after the third wound the manager brings the spray can";
  play.Wait(0.5);
  EXPECT_TRUE(Close(Local(tube.gameObject()), {869, 0}, 0.5f)) << "the tube has left the tray to the right";
  EXPECT_EQ(mv::Log::Count("GelDirtRemovedManager"), 1u);
  // The wounds and their paste fade out, each with its burst.
  play.WaitRealtime(1.6);
  for (int i = 1; i <= 3; ++i) {
    mv::GameObject& wound = play.Find("TubeInjury" + std::to_string(i));
    EXPECT_FLOAT_EQ(wound.GetComponent<mv::Image>()->finalAlpha(), 0.f);
    EXPECT_FLOAT_EQ(play.Get<mv::Image>("TubeInjury" + std::to_string(i) + "/Paste").finalAlpha(), 0.f);
    EXPECT_TRUE(play.Find("TubeInjury" + std::to_string(i) + "/Burst").activeSelf());
  }
}

TEST_F(Stage3Test, AGelTubeLetGoAwayFromAWoundGoesHomeTakingNothingOnItsWay) {
  Begin("InjectionDone");
  HER_GelTube& tube = Tube();
  // Let go over the heart, on no wound.
  play.Drag(tube.gameObject(), mv::Vec2{60, -200}, 16);
  play.Wait(0.4);
  EXPECT_TRUE(Close(Local(tube.gameObject()), {0, 0}, 0.5f));
  EXPECT_TRUE(tube.canMove);
  EXPECT_TRUE(tube.stationaryGO->activeSelf());
  EXPECT_FALSE(tube.moveableGO->activeSelf());
  EXPECT_EQ(tube.count, 0);

  mv::GameObject& wound = play.Find("TubeInjury1");
  ASSERT_TRUE(PutOn(tube, wound));
  play.Wait(1.8);
  ASSERT_TRUE(tube.canMove);
  // The pasted wound takes no tube: it is let go there and slides home,
  // over the second wound, which it leaves alone.
  LetGoOn(tube, wound);
  play.Wait(0.4);
  EXPECT_EQ(tube.count, 1) << "taken by " << tube.gameObject().parent()->name;
  EXPECT_TRUE(tube.canMove);
  EXPECT_EQ(tube.gameObject().parent(), tube.stationaryParent.get());
}

// ---- the spray can ---------------------------------------------------------------------

struct SprayOrder {
  const char* first;
  const char* second;
};

class SprayTest : public Stage3Test, public ::testing::WithParamInterface<SprayOrder> {};

TEST_P(SprayTest, TheCanSpraysEachSpotFromItsSideAndReportsAfterTheSecond) {
  Begin("GelDirtRemoved");
  HER_SprayTool& can = Can();
  ASSERT_TRUE(can.gameObject().activeInHierarchy()) << "the manager brings the spray can in";
  const mv::Vec2 home = Local(can.gameObject());
  mv::GameObject& paddles = *Manager().electricShock;
  const char* order[] = {GetParam().first, GetParam().second};
  mvtest::SceneDriver::ForgetSounds();
  for (int i = 0; i < 2; ++i) {
    const std::string name = order[i];
    SCOPED_TRACE(name);
    mv::GameObject& spot = play.Find(name);
    ASSERT_TRUE(PutOn(can, spot));
    EXPECT_FALSE(Open(spot));
    EXPECT_FALSE(play.Find(name + "Hint").activeSelf()) << "the spot's hint goes as the can arrives";
    play.Wait(0.35);
    // Beside the spot: right of "spray1" spraying left, left of "spray2" turned round spraying right.
    const bool mirrored = name == "spray2";
    EXPECT_TRUE(Close(Local(can.gameObject()), mirrored ? mv::Vec2{-220, 340} : mv::Vec2{220, 340}, 0.5f));
    EXPECT_FLOAT_EQ(can.localYaw, mirrored ? 180.f : 0.f);
    EXPECT_EQ(can.moveableGO->transform.lossyScale().x < 0, mirrored);
    EXPECT_NE(can.gameObject().parent(), &spot) << "the can is no child of the spot";
    // Three puffs, the mist towards the spot each time.
    int puffs = 0;
    bool wasOn = false;
    bool mistTowardsSpot = true;
    play.WaitUntil(
        [&] {
          const bool on = can.particle->activeSelf();
          if (on && !wasOn) {
            ++puffs;
            const float mistX = At(*can.particle).x, canX = At(can.gameObject()).x;
            mistTowardsSpot = mistTowardsSpot && ((mistX < canX) != mirrored);
          }
          wasOn = on;
          return can.stationaryGO->activeSelf();
        },
        3.0, "the can goes home");
    EXPECT_EQ(puffs, 3);
    EXPECT_EQ(Heard(Sound()._spray), 3u * static_cast<std::size_t>(i + 1)) << "a hiss for each puff";
    EXPECT_TRUE(mistTowardsSpot);
    // Home, and turned back.
    play.Wait(0.35);
    EXPECT_TRUE(Close(Local(can.gameObject()), home, 0.5f));
    EXPECT_FLOAT_EQ(can.localYaw, 0.f);
    EXPECT_FLOAT_EQ(can.transform().localRotation(), 0.f);
    EXPECT_GT(can.moveableGO->transform.lossyScale().x, 0.f);
    if (i == 1) play.Wait(0.2);
    if (i == 0) {
      EXPECT_FALSE(paddles.activeSelf()) << "no report after the first spot";
      EXPECT_FALSE(can.canMove) << "the can waits a second before it can be taken again";
      play.Wait(0.7);
      EXPECT_TRUE(can.canMove);
      EXPECT_FALSE(can.isBegin);
      EXPECT_FALSE(can.gameObject().GetComponent<mv::ScaleTween>()->enabled()) << "without its idle pulse";
    }
  }
  EXPECT_TRUE(paddles.activeSelf()) << "after the second spot the manager brings the paddles";
  EXPECT_EQ(mv::Log::Count("SprayDirtRemovedManager"), 1u);
  play.WaitRealtime(1.1);
  for (const char* name : order) {
    EXPECT_FLOAT_EQ(play.Get<mv::Image>(name).finalAlpha(), 0.f) << name << " faded";
    EXPECT_TRUE(play.Find(std::string(name) + "/Burst").activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, SprayTest,
                         ::testing::Values(SprayOrder{"spray1", "spray2"}, SprayOrder{"spray2", "spray1"}));

// ---- the shock paddles -----------------------------------------------------------------

TEST_F(Stage3Test, APaddleTakesOnlyItsOwnSpot) {
  Begin("SprayDirtRemoved");
  HER_ElectricShock& paddle = Paddle(1);
  mv::GameObject& other = play.Find("ShockSpot2");
  play.Drag(paddle.gameObject(), At(other) - Offset(paddle), 16);
  play.Wait(0.4);
  EXPECT_TRUE(paddle.canMove);
  EXPECT_TRUE(Open(other));
  EXPECT_TRUE(Close(Local(paddle.gameObject()), {-70, -160}, 0.5f)) << "back in the tray";
  EXPECT_EQ(Manager().electricShockCount, 0);
}

TEST_F(Stage3Test, TheFirstPaddleOnlyCountsTheSecondStartsTheShockAndThePaddlesComeBackForGood) {
  Begin("SprayDirtRemoved");
  HER_SubManager& manager = Manager();
  mv::Image& flash = *manager.imgOfElectricShock;
  HER_ElectricShock& first = Paddle(2);
  HER_ElectricShock& second = Paddle(1);

  ASSERT_TRUE(PutOn(first, play.Find("ShockSpot2")));
  EXPECT_TRUE(Close(Local(first.gameObject()), {first.collidedPos.x, first.collidedPos.y}, 0.01f));
  EXPECT_FALSE(play.Find("ShockSpot2Mark").activeSelf()) << "the spot's ring and arrow go as the paddle lands";
  EXPECT_TRUE(play.Find("ShockSpot2/Burst").activeSelf());
  play.Wait(1.0);
  EXPECT_EQ(manager.electricShockCount, 1);
  EXPECT_FALSE(flash.enabled()) << "one paddle gives no shock";
  EXPECT_EQ(mv::Log::Count("ElectricShockDone"), 0u);
  // The placed paddle stays where it is, whatever the finger does.
  play.Drag(first.gameObject(), mv::Vec2{500, -100}, 10);
  play.Frames(2);
  EXPECT_TRUE(Close(Local(first.gameObject()), {first.collidedPos.x, first.collidedPos.y}, 0.5f));

  ASSERT_TRUE(PutOn(second, play.Find("ShockSpot1")));
  ASSERT_TRUE(play.WaitUntil([&] { return flash.enabled(); }, 1.0, "the shock flash"));
  EXPECT_EQ(manager.electricShockCount, 2);
  EXPECT_EQ(mv::Log::Count("ElectricShockDone"), 1u);
  std::vector<std::string> frames;
  play.WaitUntil(
      [&] {
        if (flash.enabled() && (frames.empty() || frames.back() != flash.sprite)) frames.push_back(flash.sprite);
        return !flash.enabled();
      },
      3.5, "the flash ends");
  const std::string f1 = "heartrepair/stage3/shock_1", f2 = "heartrepair/stage3/shock_2",
                    f3 = "heartrepair/stage3/shock_3";
  EXPECT_EQ(frames, (std::vector<std::string>{f1, f2, f3, f2, f1, f2, f3, f2, f1, f2, f3, f2}));

  // MoveBack: both home, and neither can be taken again.
  play.Wait(0.4);
  for (HER_ElectricShock* p : {&first, &second}) {
    EXPECT_TRUE(Close(Local(p->gameObject()), {p->stationartyPos.x, p->stationartyPos.y}, 0.5f));
    EXPECT_FALSE(p->canMove);
    const mv::Vec2 before = At(p->gameObject());
    play.Drag(p->gameObject(), mv::Vec2{100, 100}, 10);
    play.Frames(2);
    EXPECT_TRUE(Close(At(p->gameObject()), before, 0.5f)) << p->gameObject().name << " cannot be grabbed";
  }
  // A second later the paddles leave downwards.
  ASSERT_TRUE(play.WaitUntil([&] { return manager.isGameplayDone; }, 1.5, "the paddles leave"));
  play.Wait(0.6);
  EXPECT_TRUE(Close(Local(*manager.electricShock), {0, -486}, 0.5f));
  // Below the popup's panel (its lower edge at -410), so out of sight.
  for (HER_ElectricShock* p : {&first, &second}) EXPECT_LT(At(p->gameObject()).y + 120, -410) << p->gameObject().name;
}

// ---- the layout ------------------------------------------------------------------------

// Where the player's finger goes: every target, every tool at rest and every
// place the finger holds a tool on its target stays out of the top banner's
// band and the bottom ad's box.
TEST_F(Stage3Test, TheFingerNeverNeedsTheBannerBandOrTheAdBox) {
  auto clear = [](mv::Vec2 p) { return p.y <= 430 && !(p.x > -150 && p.x < 150 && p.y < -290); };
  auto spots = {"TubeInjury1", "TubeInjury2", "TubeInjury3", "spray1", "spray2", "ShockSpot1", "ShockSpot2"};
  for (const char* name : spots) EXPECT_TRUE(clear(At(play.Find(name)))) << name;
  Begin("InjectionDone");
  for (int i = 1; i <= 3; ++i) {
    const mv::Vec2 finger = At(play.Find("TubeInjury" + std::to_string(i))) - Offset(Tube());
    EXPECT_TRUE(clear(finger)) << "holding the tube on wound " << i;
  }
  EXPECT_TRUE(clear(At(Tube().gameObject())));
  Begin("GelDirtRemoved");
  for (const char* name : {"spray1", "spray2"}) EXPECT_TRUE(clear(At(play.Find(name)) - Offset(Can()))) << name;
  EXPECT_TRUE(clear(At(Can().gameObject())));
  Begin("SprayDirtRemoved");
  for (int n = 1; n <= 2; ++n) {
    EXPECT_TRUE(clear(At(Paddle(n).gameObject())));
    EXPECT_TRUE(clear(At(play.Find("ShockSpot" + std::to_string(n))) - Offset(Paddle(n))));
  }
}


// ---- in the operating room -------------------------------------------------------------

// The stage in the real surgery of gameplay 4: the popup opened as the
// surgery opens it, the syringe's step ended by its message, and then the
// gel tube, the spray can and both paddles used by hand, each where the
// player can touch it, up to the pipes waiting to be taken off.
class OperatingRoomStage3Test : public Stage3Play {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RegisterGameScenes(engine());
    Constans::GP_NO = 4;
    Constans::CHAR_NO = 2;
    ASSERT_TRUE(play.Load("5_HeartTransplant"));
    play.Frames(2);
  }
};

TEST_F(OperatingRoomStage3Test, TheThirdStageIsPlayedByHandUpToTheTakingOffOfThePipes) {
  play.Get<HS_PopupManager>("ToolManager").OpenPopup();
  ASSERT_TRUE(play.WaitUntil([&] { return play.Find("heartrepair_1").activeInHierarchy(); }, 3.0, "the popup opens"));
  play.Wait(1.0);
  Begin("InjectionDone");
  play.Wait(0.6);

  HER_GelTube& tube = Tube();
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE("wound " + std::to_string(i));
    ASSERT_TRUE(play.Reachable(tube.gameObject()));
    ASSERT_TRUE(PutOn(tube, play.Find("TubeInjury" + std::to_string(i))));
    ASSERT_TRUE(play.WaitUntil([&] { return tube.canMove || Manager().sprayTool->activeSelf(); }, 3.0, "the tube back"));
  }
  ASSERT_TRUE(Manager().sprayTool->activeSelf());
  play.Wait(0.6);

  HER_SprayTool& can = Can();
  for (const char* spot : {"spray1", "spray2"}) {
    SCOPED_TRACE(spot);
    ASSERT_TRUE(play.Reachable(can.gameObject()));
    ASSERT_TRUE(PutOn(can, play.Find(spot)));
    ASSERT_TRUE(play.WaitUntil([&] { return can.canMove || Manager().electricShock->activeSelf(); }, 4.0, "the can back"));
  }
  ASSERT_TRUE(Manager().electricShock->activeSelf());
  play.Wait(0.6);

  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE("paddle " + std::to_string(n));
    ASSERT_TRUE(play.Reachable(Paddle(n).gameObject()));
    ASSERT_TRUE(PutOn(Paddle(n), play.Find("ShockSpot" + std::to_string(n))));
    play.Wait(0.5);
  }
  EXPECT_TRUE(play.WaitUntil([&] { return Manager().isGameplayDone; }, 5.0, "the shock, and then the pipes to take off"));
  EXPECT_EQ(Manager().electricShockCount, 2);
  for (const mv::LogEntry& e : mv::Log::Entries())
    EXPECT_NE(e.level, mv::LogLevel::Error) << "the stage played through logs no error, but: " << e.text;
}

}  // namespace
}  // namespace medivane
