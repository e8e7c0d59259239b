// The injection of the preparation scene through the real pointer: the first
// pick-up brings the close-up in (once), the drop on the arm makes the
// plunger take presses, calm presses push it and empty the barrel, a fifth
// calm press finishes, a press too soon warns and starts over, and the tool
// goes back and asks the manager for "ToolsBack", which it does not have.
#include "game/tools/sp_injection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/event_trigger.h"
#include "sp_prep_scene.h"

namespace medivane::sptooltest {
namespace {

using mvtest::Near;

class InjectionTest : public PrepSceneTest {
 protected:
  int SlotUnderTest() const override { return 0; }
  void PlaceToolUnderTest(mv::GameObject* parent, mv::GameObject* slot) override {
    prefab::ToolParts parts;
    inj = prefab::PlaceTool<SP_Injection>(
        slot, {.name = "Injection", .traySprite = "tools/syringe_tray", .heldSprite = "tools/syringe", .heldSize = {200, 200}},
        &parts);
    inj->medicine = prefab::Picture(parts.moving, "Medicine", "tools/syringe_liquid", 0, 0, 50, 200);
    inj->medicine->transform.SetLocalScale({1, 0.8f, 1});
    inj->piston = prefab::Picture(parts.moving, "Piston", "tools/syringe_plunger", 0, -157, 60, 120);
    inj->piston->AddComponent<mv::EventTrigger>()->Add(mv::PointerEvent::Down, &inj->gameObject(), "InjectionClick");
    popup = prefab::Picture(parent, "InjectionPopup", "prep/arm_closeup", 0, 800, 1000, 700);
    arm = &prefab::TargetCollider(popup, "InjectionCollider", {-100, -50}, {160, 160})->gameObject();
    mark = prefab::Picture(arm, "Mark", "particles/spark", 0, 0, 40, 40);
    mark->transform.SetLocalScale({0, 0, 1});
    inj->injection_popup = popup;
  }
  float PopupY() const { return popup->transform.localPosition().y; }
  float PistonY() const { return inj->piston->transform.localPosition().y; }
  float LiquidY() const { return inj->medicine->transform.localScale().y; }
  double PickUp() {
    const mv::Vec2 at = play.PointOf(inj->gameObject());
    play.Press(at);
    for (int i = 1; i <= 10 && !inj->held(); ++i) play.MoveTo(at + mv::Vec2{-8.f * static_cast<float>(i), 0});
    EXPECT_TRUE(inj->held());
    return mv::Time::time();
  }
  // Picks the injection up, waits for the close-up and puts it on the arm.
  void PutOnTheArm() {
    PickUp();
    play.Wait(0.5);
    ASSERT_TRUE(play.MoveUntil(*arm, [&] { return inj->gameObject().parent() == arm; }));
    play.Release();
    play.Wait(0.5);
  }

  SP_Injection* inj = nullptr;
  mv::GameObject* popup = nullptr;
  mv::GameObject* arm = nullptr;
  mv::GameObject* mark = nullptr;
};

TEST_F(InjectionTest, TheCloseUpComesInOnTheFirstPickUpOnly) {
  LoadWithToolIn();
  PickUp();
  EXPECT_EQ(play.Plays("popup_down"), 1u);
  play.Wait(0.45);
  EXPECT_NEAR(PopupY(), 0, 1);
  EXPECT_TRUE(hints[4]->activeSelf());
  play.MoveTo(mv::Vec2{-600, -300}, 6);
  play.Release();
  play.Wait(0.6);
  EXPECT_NEAR(PopupY(), 0, 1) << "a missed drop leaves the close-up in";
  EXPECT_FALSE(hints[4]->activeSelf());
  popup->transform.SetLocalPosition({0, 10, 0});  // where it is is its own: a second pick-up must not move it
  PickUp();
  play.Wait(0.5);
  EXPECT_EQ(play.Plays("popup_down"), 1u) << "no second sound";
  EXPECT_FLOAT_EQ(PopupY(), 10) << "no second tween";
  play.Release();
}

TEST_F(InjectionTest, OnTheArmItSnapsShowsTheMarkAndThePlungerTakesPresses) {
  LoadWithToolIn();
  PutOnTheArm();
  mv::GameObject& tool = inj->gameObject();
  EXPECT_EQ(tool.tag, "Untagged");
  EXPECT_EQ(inj->moving_tool->tag, "MoveToolTag");
  EXPECT_TRUE(Near(tool.transform.localPosition(), {-87, 184, 0}, 0.5f));
  EXPECT_NEAR(tool.transform.localRotation(), -156.f, 0.5f) << "tilted to 204 degrees the short way, not a whirl";
  EXPECT_TRUE(Near(mark->transform.localScale(), {1, 1, 1}, 0.01f)) << "the arm's mark scales in after 0.3 s";
  EXPECT_EQ(HintsShown(), 0);
  EXPECT_EQ(inj->injection_collider.get(), arm);
}

// Presses on the plunger, each `gap` seconds after the previous one (the
// first after the tool settled), and what each leaves behind.
struct Press {
  double gap;
  float pistonAfter;  // local y, once its tween is over (NaN: not looked at)
  int clicksAfter;
  bool doneAfter;
  int warningsAfter;
};
struct PressCase {
  const char* name;
  std::vector<Press> presses;
  friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }
};

class InjectionPressTest : public InjectionTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(InjectionPressTest, PressesPushWarnOrFinishByTheirPace) {
  LoadWithToolIn();
  PutOnTheArm();
  const std::vector<Press>& presses = GetParam().presses;
  // Counted in frames, so the gaps the plunger sees are exact.
  int sincePress = 0;
  for (std::size_t i = 0; i < presses.size(); ++i) {
    const Press& p = presses[i];
    const int gapFrames = static_cast<int>(std::lround(p.gap * 60));
    play.Frames(gapFrames - 1 - sincePress);
    play.Tap(*inj->piston);  // pressed on its first frame, released on the next
    sincePress = 1;
    SCOPED_TRACE("press " + std::to_string(i + 1));
    EXPECT_EQ(inj->clicks, p.clicksAfter);
    EXPECT_EQ(inj->done, p.doneAfter);
    EXPECT_EQ(play.Plays("alarm"), static_cast<std::size_t>(p.warningsAfter));
    const double next = i + 1 < presses.size() ? presses[i + 1].gap : 0.3;
    if (!std::isnan(p.pistonAfter) && next >= 0.25) {
      play.Frames(13);  // the push or reset tween (0.2 s) is over
      sincePress += 13;
      EXPECT_NEAR(PistonY(), p.pistonAfter, 0.5f);
      // The liquid shrinks by 0.08 with every push the plunger made.
      EXPECT_NEAR(LiquidY(), 0.8f - 0.08f * (p.pistonAfter + 157.f) / 20.f, 0.005f);
    }
  }
}

constexpr float kNo = NAN;
INSTANTIATE_TEST_SUITE_P(
    Paces, InjectionPressTest,
    ::testing::Values(
        PressCase{"FourCalmPushesThenAFifthFinishes",
                  {{1.0, -137, 1, false, 0}, {0.5, -117, 2, false, 0}, {0.5, -97, 3, false, 0}, {0.5, -77, 4, false, 0},
                   {0.5, -77, 5, true, 0}}},
        PressCase{"TooSoonWarnsResetsAndLocksFor03Seconds",
                  {{1.0, -137, 1, false, 0}, {0.5, -117, 2, false, 0}, {0.1, -157, 0, false, 1}, {0.15, kNo, 0, false, 1},
                   {0.45, -137, 1, false, 1}}},
        PressCase{"ATooFastFifthPressWarnsInsteadOfFinishing",
                  {{1.0, -137, 1, false, 0}, {0.5, -117, 2, false, 0}, {0.5, -97, 3, false, 0}, {0.5, -77, 4, false, 0},
                   {0.2, -157, 0, false, 1}}},
        PressCase{"BetweenTheLimitsAndPastFiveAPressPushes",
                  {{1.0, -137, 1, false, 0}, {0.5, -117, 2, false, 0}, {0.5, -97, 3, false, 0}, {0.5, -77, 4, false, 0},
                   {0.32, -57, 5, false, 0}, {0.2, kNo, 6, false, 0}, {0.4, -37, 7, true, 0}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(InjectionTest, WhenDoneItGoesBackTheCloseUpLeavesAndToolsBackFindsNoReceiver) {
  LoadWithToolIn();
  PutOnTheArm();
  for (int i = 0; i < 5; ++i) {
    play.Wait(0.5);
    play.Tap(*inj->piston);
  }
  ASSERT_TRUE(inj->done);
  EXPECT_EQ(inj->moving_tool->tag, "Untagged");
  EXPECT_EQ(managerParts.finishParticles->gameObject().parent(), arm);
  mv::GameObject& tool = inj->gameObject();
  play.Wait(0.4);
  EXPECT_EQ(tool.parent(), arm);
  play.Wait(0.15);
  EXPECT_EQ(tool.parent(), &Slot(0));
  const float pistonBefore = PistonY();
  play.Tap(*inj->piston);  // a press after the end does nothing
  EXPECT_EQ(inj->clicks, 5);
  play.Wait(0.3);
  EXPECT_FLOAT_EQ(PistonY(), pistonBefore);
  EXPECT_NEAR(tool.transform.localRotation(), 0.f, 0.5f);
  EXPECT_TRUE(inj->tray_img->enabled());
  EXPECT_FALSE(inj->moving_tool->activeSelf());
  EXPECT_TRUE(mv::Log::Contains("ToolsBack", mv::LogLevel::Error)) << "SP_Manager has no ToolsBack";
  play.Wait(0.5);
  EXPECT_NEAR(PopupY(), 800, 1);
  EXPECT_EQ(play.Plays("popup_woosh"), 1u);
}

}  // namespace
}  // namespace medivane::sptooltest
