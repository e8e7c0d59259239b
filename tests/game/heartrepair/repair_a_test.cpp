// The heart-repair popup of gameplay 4 in the operating room, through the
// real pointer: the wall pipes fixed on the heart and taken off again, the
// laser on the fat, the syringe's doses, and the popup's place in the
// surgery (the fresh heart waits on the tray, which stays away until the
// popup closes). Each test opens the popup the way the fourth pipe of the
// heart-lung machine does; a step that a test does not play is started with
// the message the step before it would send the manager.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/image.h"
#include "game/heartrepair/her_fat.h"
#include "game/heartrepair/her_injection_injury.h"
#include "game/heartrepair/her_injection_tool_drag.h"
#include "game/heartrepair/her_laser.h"
#include "game/heartrepair/her_sub_manager.h"
#include "game/heartrepair/her_wall_pipe.h"
#include "game/scenes/scene_registry.h"
#include "game/common/constans.h"
#include "game/surgery/heart_animation.h"
#include "game/surgery/hs_handtray.h"
#include "game/surgery/hs_popup_manager.h"
#include "support/game_fixture.h"
#include "support/scene_driver.h"

namespace medivane {
namespace {

using mvtest::Near;

class RepairTest : public mvtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RegisterGameScenes(engine());
    Constans::GP_NO = 4;
    Constans::CHAR_NO = 1;
    ASSERT_TRUE(play.Load("5_HeartTransplant"));
    play.Frames(2);
    popups = mv::FindObjectOfType<HS_PopupManager>();
    tray = mv::FindObjectOfType<HS_Handtray>();
    ASSERT_TRUE(popups && tray);
    play.Wait(1.5);
  }

  // What the fourth pipe of the heart-lung machine does in gameplay 4: the
  // heart on the tray turns fresh and the popup opens (1 s, the fade, 0.7 s);
  // then pipe1 shows 1.5 s on.
  void OpenThePopup() {
    // The tongs have laid the heart, still, on the tray.
    if (auto* heart = mv::FindObjectOfType<Heart_Animation>()) heart->StopHeartBeat();
    tray->ChangeHeart();
    popups->OpenPopup();
    play.Wait(1.0 + 0.7 + 0.1);
    manager = mv::FindObjectOfType<HER_SubManager>();
    ASSERT_NE(manager, nullptr);
    play.Wait(1.6);
  }

  mv::GameObject& Root(int n) { return play.Find("Canvas/Popups/heartrepair_" + std::to_string(n)); }
  HER_WallPipe& Pipe(int n) { return play.Get<HER_WallPipe>("Pipe" + std::to_string(n)); }
  mv::GameObject& Spot(int n) { return play.Find("WallSpot" + std::to_string(n)); }
  HER_Fat& Fat(int n) { return play.Get<HER_Fat>("Fat" + std::to_string(n)); }
  HER_Laser& Laser() { return play.Get<HER_Laser>("LaserFatBurner"); }
  HER_InjectionToolDrag& Syringe() { return play.Get<HER_InjectionToolDrag>("InjectionTool"); }
  mv::GameObject& Injury(int n) { return play.Find("Injury" + std::to_string(n)); }
  static mv::Vec2 At(const mv::GameObject& g) {
    const mv::Vec3 p = g.transform.position();
    return {p.x, p.y};
  }

  // Drags pipe n so that its lower end (60 below its middle) goes onto spot s.
  void Connect(int n, int s) {
    HER_WallPipe& pipe = Pipe(n);
    play.Press(pipe.gameObject());
    ASSERT_TRUE(play.MoveUntil(At(Spot(s)) + mv::Vec2{0, 60}, [&] { return pipe.isConnected; }, 30))
        << "pipe " << n << " onto spot " << s;
    play.Release();
  }
  // The four pipes, each on its own spot, each waiting for the one before it
  // (0.76 s to pass "NextPipe" on, 0.5 s to slide out of the machine).
  void ConnectAll() {
    for (int n = 1; n <= 4; ++n) {
      Connect(n, n);
      play.Wait(1.4);
    }
  }

  // Takes the laser from the tray and puts its tip (50 left of the finger) on `target`.
  bool OnTo(const mv::GameObject& target) {
    HER_Laser& laser = Laser();
    if (!play.Held()) play.Press(laser.gameObject());
    return play.MoveUntil(At(target) + mv::Vec2{50, 0}, [&] { return laser.isEnter; }, 30);
  }
  void Away() { play.MoveTo(mv::Vec2{600, -200}, 20); }
  // Drags the syringe (held 30 above the finger) onto injury n, lets go and
  // waits for the pop; then puts the finger on the syringe.
  void SnapInto(int n) {
    HER_InjectionToolDrag& s = Syringe();
    play.Press(s.gameObject());
    // Over it first, then down onto it, so as to pass no other injury.
    play.MoveTo(At(Injury(n)) + mv::Vec2{0, 150}, 20);
    ASSERT_TRUE(play.MoveUntil(At(Injury(n)) - mv::Vec2{0, 30}, [&] { return s.isCollided; }, 30)) << "injury " << n;
    EXPECT_EQ(s.gameObject().parent(), &Injury(n));
    play.Release();
    play.Wait(0.35);
    ASSERT_TRUE(s.canInject);
    play.Press(s.gameObject());
  }
  // Moves the held pointer by (dx, dy), one pixel a frame.
  void Swipe(int dx, int dy) {
    for (int i = 0; i < std::abs(dx) + std::abs(dy); ++i) {
      const mv::Vec2 p = play.Pointer();
      const mv::Vec2 step = i < std::abs(dx) ? mv::Vec2{dx > 0 ? 1.f : -1.f, 0} : mv::Vec2{0, dy > 0 ? 1.f : -1.f};
      play.MoveTo(p + step, 1);
    }
  }
  // One dose: upwards until the syringe stops taking steps.
  void Dose() {
    for (int i = 0; i < 120 && Syringe().canInject; ++i) Swipe(0, 1);
  }

  mvtest::SceneDriver play;
  HS_PopupManager* popups = nullptr;
  HS_Handtray* tray = nullptr;
  HER_SubManager* manager = nullptr;
};

// ---- the wall pipes -------------------------------------------------------------------

TEST_F(RepairTest, PipesGoOnOneAfterTheOtherAndTheLastBringsTheLaser) {
  OpenThePopup();
  EXPECT_TRUE(Pipe(1).gameObject().activeInHierarchy());
  for (int n = 2; n <= 4; ++n) EXPECT_FALSE(Pipe(n).canMove) << "pipe " << n << " waits for its turn";
  // A pipe still in the machine does not follow the finger.
  const mv::Vec3 waiting = Pipe(2).transform().position();
  play.Press(Pipe(2).gameObject());
  play.MoveTo(mv::Vec2{0, 0}, 10);
  play.Release();
  EXPECT_TRUE(Near(Pipe(2).transform().position(), waiting, 0.5f));

  // Let go away from any spot, a pipe goes back to the rack.
  const mv::Vec3 rack = Pipe(1).transform().localPosition();
  EXPECT_FALSE(play.Find("WallMarks").activeSelf());
  play.Press(Pipe(1).gameObject());
  play.MoveTo(mv::Vec2{-500, -250}, 10);
  EXPECT_TRUE(play.Find("WallMarks").activeSelf()) << "held, the free spots show";
  play.Release();
  EXPECT_FALSE(play.Find("WallMarks").activeSelf());
  play.Wait(0.4);
  EXPECT_TRUE(Near(Pipe(1).transform().localPosition(), rack, 0.5f));

  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE("pipe " + std::to_string(n));
    Connect(n, n);
    HER_WallPipe& pipe = Pipe(n);
    EXPECT_EQ(pipe.gameObject().parent(), &Spot(n));
    EXPECT_TRUE(Near(pipe.transform().localPosition(), {-17, 100, 0}, 0.01f)) << "the pointer-up left it on its spot";
    EXPECT_FALSE(Spot(n).GetComponent<mv::BoxCollider2D>()->enabled()) << "no second pipe can take the spot";
    EXPECT_FALSE(play.Find("WallSpot" + std::to_string(n) + "Mark").activeSelf());
    EXPECT_FALSE(play.Find("LaserFatBurner").activeSelf());
    if (n < 4) {
      play.Wait(0.7);
      EXPECT_FALSE(Pipe(n + 1).canMove) << "not before 0.76 s";
      play.Wait(0.1);
      EXPECT_TRUE(Pipe(n + 1).canMove);
      play.Wait(0.6);
    }
  }
  play.Wait(0.7);
  EXPECT_FALSE(play.Find("LaserFatBurner").activeSelf());
  play.Wait(0.1);
  EXPECT_TRUE(play.Find("LaserFatBurner").activeSelf()) << "the last pipe's NextPipe reached the manager";
  EXPECT_TRUE(manager->imgOfWeightMachine->enabled());
  EXPECT_EQ(mv::Log::Count("PipeDone"), 1u);
}

TEST_F(RepairTest, AConnectedPipeDraggedOverAnotherSpotStaysOnItsOwn) {
  OpenThePopup();
  Connect(1, 1);
  play.Wait(1.4);
  HER_WallPipe& pipe = Pipe(1);
  play.Press(pipe.gameObject());
  play.MoveTo(At(Spot(3)) + mv::Vec2{0, 60}, 20);
  play.Frames(5);
  play.Release();
  play.Wait(0.5);
  EXPECT_EQ(pipe.gameObject().parent(), &Spot(1));
  EXPECT_TRUE(Near(pipe.transform().localPosition(), {-17, 100, 0}, 0.01f));
  EXPECT_TRUE(Spot(3).GetComponent<mv::BoxCollider2D>()->enabled()) << "the other spot is still free";
}

TEST_F(RepairTest, PipesComeOffOnlyOnceTheRepairIsOverEachCountingOnce) {
  OpenThePopup();
  ConnectAll();
  // Before RemovedPipe a tap on a fixed pipe does nothing.
  for (int n = 1; n <= 4; ++n) play.Tap(Pipe(n).gameObject());
  play.Wait(0.8);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_FALSE(Pipe(n).isDone) << "pipe " << n;
    EXPECT_TRUE(Near(Pipe(n).transform().localPosition(), {-17, 100, 0}, 0.01f)) << "pipe " << n;
  }
  EXPECT_EQ(manager->pipeRemoveCount, 0);

  // As the shock's end does.
  manager->RemovedPipe();
  EXPECT_TRUE(play.Find("PipeRemoveHints").activeSelf());
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE("pipe " + std::to_string(n));
    HER_WallPipe& pipe = Pipe(n);
    const mv::Vec2 where = At(pipe.gameObject());
    play.Tap(pipe.gameObject());
    play.Tap(where);  // again, while it is leaving
    EXPECT_EQ(manager->pipeRemoveCount, n);
    EXPECT_FALSE(pipe.hintForRemovePipe->activeSelf());
    play.Wait(0.8);
    EXPECT_TRUE(Near(pipe.transform().localPosition(), {-17, 1400, 0}, 0.5f)) << "it went straight up";
    play.Tap(where);
    EXPECT_EQ(manager->pipeRemoveCount, n);
  }
  // Three off: the popup stays, however long.
  play.Wait(3.0);
  EXPECT_TRUE(Root(1).activeSelf());
  EXPECT_EQ(mv::Log::Count("GameplayEnd"), 0u);

  play.Tap(Pipe(4).gameObject());
  EXPECT_EQ(manager->pipeRemoveCount, 4);
  EXPECT_EQ(mv::Log::Count("GameplayEnd"), 1u);
  play.Wait(0.6);
  EXPECT_TRUE(Root(1).activeSelf()) << "behind the fade first";
  play.Wait(0.3);
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(Root(n).activeSelf()) << "heartrepair_" << n;
}

// ---- the laser and the fat ------------------------------------------------------------

class LaserTest : public RepairTest {
 protected:
  void SetUp() override {
    RepairTest::SetUp();
    OpenThePopup();
    mv::SendMessage(manager->gameObject(), "NextPipe");  // as the last pipe does
    play.Frames(2);
  }
};

TEST_F(LaserTest, AFatNeedsItsStepsUnderTheLaserAndKeepsWhatFadedAcrossABreak) {
  HER_Fat& fat = Fat(1);
  ASSERT_TRUE(OnTo(fat.gameObject()));
  play.Wait(0.6);
  Away();
  const float kept = fat.a;
  const int first = static_cast<int>(std::lround((1.0f - kept) / 0.01f));
  EXPECT_GT(first, 20);
  EXPECT_LT(first, 45);
  EXPECT_FALSE(fat.isDone);
  play.Wait(1.0);
  EXPECT_FLOAT_EQ(fat.a, kept) << "nothing fades while the laser is away";
  EXPECT_NEAR(fat.imgOfFat->finalAlpha(), kept + 0.01f, 0.005f) << "and the picture stays as faded";

  // Back on it: only the rest of the 91 steps (0.02 s each) is needed.
  ASSERT_TRUE(OnTo(fat.gameObject()));
  const double back = mv::Time::time();
  ASSERT_TRUE(play.WaitUntil([&] { return fat.isDone; }, 3.0, "the fat burned"));
  EXPECT_NEAR(mv::Time::time() - back, (91 - first) * 0.02, 0.06);
  EXPECT_EQ(Laser().removeFatCount, 1);
  EXPECT_FALSE(play.Find("Fat1Hint").activeSelf());
  EXPECT_TRUE(play.Find("Fat1/Burst").activeSelf());
  EXPECT_TRUE(Laser().canMove) << "two more to go";
}

TEST_F(LaserTest, ABurnedFatMakesTheLaserBlinkButCountsNothing) {
  HER_Fat& fat = Fat(3);
  ASSERT_TRUE(OnTo(fat.gameObject()));
  ASSERT_TRUE(play.WaitUntil([&] { return fat.isDone; }, 3.0, "the fat burned"));
  Away();
  const float a = fat.a;
  mvtest::SceneDriver::ForgetSounds();
  ASSERT_TRUE(OnTo(fat.gameObject()));
  std::set<bool> beam;
  for (int i = 0; i < 40; ++i) {
    play.Frames(1);
    beam.insert(Laser().imgLaserOn->enabled());
  }
  EXPECT_EQ(beam.size(), 2u) << "the beam blinks";
  EXPECT_EQ(mvtest::SceneDriver::Plays("laser"), 1u);
  EXPECT_EQ(Laser().removeFatCount, 1);
  EXPECT_FLOAT_EQ(fat.a, a);
}

TEST_F(LaserTest, TheThirdFatSendsTheLaserHomeAndBringsTheSyringe) {
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE("fat " + std::to_string(n));
    ASSERT_TRUE(OnTo(Fat(n).gameObject()));
    ASSERT_TRUE(play.WaitUntil([&] { return Fat(n).isDone; }, 3.0, "the fat burned"));
  }
  play.Release();
  EXPECT_FALSE(Laser().canMove);
  play.Wait(0.4);
  EXPECT_TRUE(Near(Laser().transform().localPosition(), {0, 0, 0}, 0.5f)) << "home, the pointer-up did not matter";
  EXPECT_FALSE(play.Find("InjectionTool").activeSelf());
  play.Wait(0.2);
  EXPECT_TRUE(play.Find("InjectionTool").activeSelf());
  play.Wait(0.6);
  EXPECT_TRUE(Near(Laser().transform().localPosition(), {869, 0, 0}, 0.5f)) << "it left to the right";
  EXPECT_EQ(mv::Log::Count("FatRemovedManager"), 1u);
}

// ---- the syringe ----------------------------------------------------------------------

class SyringeTest : public RepairTest {
 protected:
  void SetUp() override {
    RepairTest::SetUp();
    OpenThePopup();
    mv::SendMessage(manager->gameObject(), "FatRemoved");  // as the laser does after its third fat
    play.Wait(0.6);
  }
};

TEST_F(SyringeTest, ADoseTakesSeventyOneUpwardStepsAndNothingElseCounts) {
  SnapInto(1);
  HER_InjectionToolDrag& s = Syringe();
  const mv::Vec3 plunger = s.injectionHandle->transform.localPosition();
  Swipe(20, 0);
  Swipe(0, -15);
  EXPECT_FLOAT_EQ(s.fillAmountSyrum, 0.f) << "sideways and downwards give nothing";
  Swipe(0, 15);
  EXPECT_FLOAT_EQ(s.fillAmountSyrum, 0.f) << "back up to where it was pressed gives nothing either";
  Swipe(0, 70);
  EXPECT_NEAR(s.fillAmountSyrum, 0.70f, 1e-4f);
  EXPECT_TRUE(s.canInject) << "70 steps are not yet a dose";
  EXPECT_NEAR(s.imgOfSyrum->fillAmount(), 0.70f, 1e-4f);
  EXPECT_NEAR(s.injectionHandle->transform.localPosition().y, plunger.y - 70, 0.01f);
  EXPECT_NEAR(Injury(1).GetComponent<mv::Image>()->color.a, 0.30f, 1e-3f);
  Swipe(0, -5);
  Swipe(0, 5);
  EXPECT_NEAR(s.fillAmountSyrum, 0.70f, 1e-4f);
  Swipe(0, 1);
  EXPECT_FALSE(s.canInject) << "the 71st step gives the dose";
  EXPECT_FLOAT_EQ(Injury(1).GetComponent<mv::Image>()->color.a, 0.f);
  EXPECT_TRUE(play.Find("Injury1/Burst").activeSelf());
  play.Release();

  // Back in the tray, ready for the next injury with an empty gauge.
  play.Wait(1.1);
  EXPECT_TRUE(s.canMove);
  EXPECT_EQ(s.gameObject().parent(), s.stationaryParent.get());
  EXPECT_TRUE(Near(s.transform().localPosition(), {0, 0, 0}, 0.5f));
  EXPECT_FLOAT_EQ(s.imgOfSyrum->fillAmount(), 0.f);
  EXPECT_TRUE(Near(s.injectionHandle->transform.localPosition(), plunger, 0.01f));
  EXPECT_FALSE(Injury(1).GetComponent<mv::BoxCollider2D>()->enabled()) << "treated once";
}

TEST_F(SyringeTest, ThreeDosesSendInjectionDoneOnceAndTheSyringeStaysHome) {
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE("injury " + std::to_string(n));
    SnapInto(n);
    Dose();
    ASSERT_FALSE(Syringe().canInject);
    play.Release();
    play.Wait(1.2);
  }
  EXPECT_EQ(mv::Log::Count("InjectionDoneManager"), 1u);
  EXPECT_FALSE(Syringe().canMove);
  // The hand-over: it leaves to the right, and a drag afterwards moves nothing.
  play.Wait(0.6);
  const mv::Vec3 gone = Syringe().transform().localPosition();
  EXPECT_TRUE(Near(gone, {869, 0, 0}, 0.5f));
  play.Press(mv::Vec2{700, 20});
  play.MoveTo(mv::Vec2{80, -100}, 10);
  play.Release();
  play.Wait(2.0);
  EXPECT_TRUE(Near(Syringe().transform().localPosition(), gone, 0.01f));
  EXPECT_EQ(mv::Log::Count("InjectionDoneManager"), 1u);
}

// ---- the popup in the surgery ---------------------------------------------------------

TEST_F(RepairTest, PipesLaserAndSyringeByHandBringInTheGelTube) {
  OpenThePopup();
  ConnectAll();
  play.Wait(0.5);
  ASSERT_TRUE(Laser().gameObject().activeInHierarchy());
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE("fat " + std::to_string(n));
    ASSERT_TRUE(OnTo(Fat(n).gameObject()));
    ASSERT_TRUE(play.WaitUntil([&] { return Fat(n).isDone; }, 3.0, "the fat burned"));
  }
  play.Release();
  play.Wait(1.0);
  ASSERT_TRUE(Syringe().gameObject().activeInHierarchy());
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE("injury " + std::to_string(n));
    SnapInto(n);
    Dose();
    play.Release();
    play.Wait(1.2);
  }
  ASSERT_NE(manager->gelTubeTool.get(), nullptr);
  EXPECT_TRUE(manager->gelTubeTool->activeSelf()) << "the third stage begins";
  EXPECT_EQ(mv::Log::Count("InjectionDoneManager"), 1u);
  EXPECT_FALSE(manager->isGameplayDone);
  EXPECT_TRUE(Root(1).activeSelf());
}


TEST_F(RepairTest, TheFreshHeartWaitsOnTheTrayWhichStaysAwayUntilThePopupCloses) {
  const float hidden = tray->transform().localPosition().x;
  OpenThePopup();
  auto* heart = mv::FindObjectOfType<Heart_Animation>();
  ASSERT_NE(heart, nullptr);
  EXPECT_EQ(heart->heart_img->sprite, "Zoom_Gameplay_2/heart insides/heart/1");
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Root(n).activeSelf()) << "heartrepair_" << n;
  ConnectAll();
  manager->RemovedPipe();
  for (int n = 1; n <= 4; ++n) {
    EXPECT_FLOAT_EQ(tray->transform().localPosition().x, hidden) << "before pipe " << n;
    play.Tap(Pipe(n).gameObject());
    play.Wait(0.3);
  }
  EXPECT_EQ(heart->heart_img->sprite, "Zoom_Gameplay_2/heart insides/heart/1");
  play.Wait(0.5);
  EXPECT_FLOAT_EQ(tray->transform().localPosition().x, hidden) << "not while the fade hides the popup";
  play.Wait(1.0);
  EXPECT_FALSE(Root(1).activeSelf());
  EXPECT_NE(tray->transform().localPosition().x, hidden) << "the tray comes with the fresh heart";
}

}  // namespace
}  // namespace medivane
