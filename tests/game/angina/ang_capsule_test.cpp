// The capsule through the real pointer: let go away from the mouth it goes
// back with its tray picture shown all along; carried to the mouth it is
// swallowed on contact, the timer comes in and its hand turns while the
// clock ticks, the report pops up and goes, and the balloon rod is brought
// in while the emptied slot 4 itself slides out of the tray.
#include "game/angina/ang_capsule.h"

#include <gtest/gtest.h>

#include "angina_scene.h"

namespace medivane::anginatest {
namespace {

class CapsuleTest : public AnginaTest {
 protected:
  void SetUp() override {
    AnginaTest::SetUp();
    LoadWithToolIn(ANG_capsule::kSlot);
  }
  mv::GameObject& Tool() { return capsule->gameObject(); }
  bool TrayShown() { return capsule->tray_img->enabled(); }
};

TEST_F(CapsuleTest, LetGoAwayFromTheMouthItGoesBackShowingItsTrayPictureAllAlong) {
  const mv::Vec2 from = mv::PointerDriver::CentreOf(Tool());
  bool alwaysShown = true;
  finger.Press(from);
  for (int i = 1; i <= 10; ++i) {
    finger.MoveTo(from + mv::Vec2{-30.f * static_cast<float>(i), 20.f * static_cast<float>(i)});
    alwaysShown = alwaysShown && TrayShown();
  }
  EXPECT_TRUE(hints[ANG_capsule::kSlot]->activeSelf()) << "its hint shows while held";
  EXPECT_GT((mv::PointerDriver::CentreOf(Tool()) - from).x * -1.f, 200.f) << "it follows the finger";
  finger.Release();
  for (int f = 0; f < 30; ++f) {
    engine().Step();
    alwaysShown = alwaysShown && TrayShown();
  }
  EXPECT_TRUE(alwaysShown) << "the capsule is dragged as its tray picture";
  EXPECT_TRUE(Near(Tool().transform.localPosition(), capsule->returnPosition, 0.5f));
  EXPECT_EQ(Tool().parent(), slots[ANG_capsule::kSlot]);
  EXPECT_EQ(Tool().tag, tags::kMoveTool) << "still usable";
  EXPECT_EQ(HintsShown(), 0);
  EXPECT_TRUE(Tool().GetComponent<mv::ScaleTween>()->enabled()) << "the idle pulse runs again";
  EXPECT_FALSE(timer.timer->GetComponent<mv::PositionTween>()->enabled());
  EXPECT_EQ(PlaysOf(Sound()._eatingCap), 0u);
}

TEST_F(CapsuleTest, SwallowedOnContactThenTheTimerTheReportAndTheRodComeInTurn) {
  ASSERT_TRUE(CarryOnto(Tool(), *mouth)) << "taken on contact, before the release";
  const double t0 = mv::Time::time();
  finger.Release();
  EXPECT_EQ(Tool().tag, tags::kUntagged);
  EXPECT_FALSE(Tool().GetComponent<mv::BoxCollider2D>()->enabled());
  EXPECT_EQ(capsule->capsule_collider.get(), mouth);
  EXPECT_EQ(HintsShown(), 0);
  EXPECT_EQ(PlaysOf(Sound()._eatingCap), 1u);

  // Swallowed in 0.3 s: at the mouth and shrunk to nothing.
  WaitTill(t0 + 0.35);
  EXPECT_TRUE(Near(Tool().transform.localPosition(), ANG_capsule::kSwallowAt, 0.05f));
  EXPECT_TRUE(Near(Tool().transform.localScale(), {0, 0, 0}, 0.01f));
  auto* slide = timer.timer->GetComponent<mv::PositionTween>();
  auto* turn = timer.hand->GetComponent<mv::RotationTween>();
  EXPECT_FALSE(slide->enabled());

  // 0.5 s: the timer comes in; 1.0 s: the clock ticks and the hand turns.
  WaitTill(t0 + 0.55);
  EXPECT_TRUE(slide->enabled());
  EXPECT_FALSE(turn->enabled());
  EXPECT_FALSE(Sound()._clockTick->isPlaying());
  WaitTill(t0 + 1.05);
  EXPECT_TRUE(Near(timer.timer->transform.localPosition(), slide->to, 0.5f)) << "the timer stands in view";
  EXPECT_TRUE(Sound()._clockTick->isPlaying());
  EXPECT_TRUE(turn->enabled());
  const float early = timer.hand->transform.localRotation();
  WaitTill(t0 + 6.0);
  const float later = timer.hand->transform.localRotation();
  EXPECT_LT(later, early - 90.f) << "the hand turns clockwise";
  EXPECT_TRUE(Sound()._clockTick->isPlaying());

  // 11.0 s: the ticking stops; 11.1 s: the finish ring; 11.2 s: the timer leaves.
  WaitTill(t0 + 10.95);
  EXPECT_TRUE(Sound()._clockTick->isPlaying());
  WaitTill(t0 + 11.05);
  EXPECT_FALSE(Sound()._clockTick->isPlaying());
  EXPECT_EQ(PlaysOf(Sound()._clockFinish), 0u);
  WaitTill(t0 + 11.15);
  EXPECT_EQ(PlaysOf(Sound()._clockFinish), 1u);
  WaitTill(t0 + 11.25);
  EXPECT_EQ(slide->direction(), -1) << "the timer goes back the way it came";

  // 11.7 s: the report pops up (with its sound) and stays 5 s.
  auto* pop = report->GetComponent<mv::ScaleTween>();
  WaitTill(t0 + 11.65);
  EXPECT_FALSE(pop->enabled());
  EXPECT_EQ(PlaysOf(Sound()._popupDown), 0u);
  WaitTill(t0 + 12.3);
  EXPECT_EQ(PlaysOf(Sound()._popupDown), 1u);
  EXPECT_TRUE(Near(report->transform.localScale(), {1, 1, 1}, 0.02f)) << "the report shows";
  EXPECT_TRUE(Near(timer.timer->transform.localPosition(), slide->from, 0.5f)) << "the timer has gone";
  WaitTill(t0 + 16.65);
  EXPECT_TRUE(Near(report->transform.localScale(), {1, 1, 1}, 0.02f));
  EXPECT_EQ(rod->gameObject().tag, tags::kUntagged) << "the rod waits until the report has gone";
  WaitTill(t0 + 17.1);
  EXPECT_TRUE(Near(report->transform.localScale(), {0, 0, 0}, 0.02f));

  // 17.2 s: slot 5 is brought in, and slot 4 itself slides out.
  const float slot4y = slots[4]->transform.localPosition().y;
  const mv::Vec3 capsuleInSlot = Tool().transform.localPosition();
  WaitTill(t0 + 17.25);
  EXPECT_EQ(rod->gameObject().tag, tags::kMoveTool);
  Wait(0.9);
  EXPECT_TRUE(Near(slots[4]->transform.localPosition(), {SP_Manager::kSlideOutX, slot4y, 0}, 0.5f));
  EXPECT_TRUE(Near(Tool().transform.localPosition(), capsuleInSlot, 0.01f)) << "not a child of slot 4";
  EXPECT_NEAR(rod->gameObject().transform.localPosition().x, 0.f, 0.5f) << "the rod lies in its slot";
  EXPECT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace medivane::anginatest
