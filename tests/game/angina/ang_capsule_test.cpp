// The capsule of the real angina screen through the real pointer: let go
// away from the mouth it goes back with its tray picture shown all along;
// carried to the mouth it is swallowed on contact, the timer comes in and
// its hand turns while the clock ticks, the report pops up and goes, and the
// balloon rod is brought in while the emptied slot 4 itself slides out of
// the tray.
#include "game/angina/ang_capsule.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/shell/sound_controller.h"
#include "support/ward_fixture.h"

namespace medivane {
namespace {

using mvtest::Near;

class CapsuleTest : public mvtest::WardTest {
 protected:
  void SetUp() override {
    WardTest::SetUp();
    Open(1);
    BringIn(4);
  }
  mv::GameObject& Capsule() { return Tool(4); }
  ANG_capsule& Script() { return *Capsule().GetComponent<ANG_capsule>(); }
  bool TrayShown() { return Script().tray_img->enabled(); }
  static std::size_t Heard(const mv::Ref<mv::AudioSource>& s) { return mvtest::SceneDriver::Plays(s->clip); }
  static SoundController& Sound() { return *SoundController::_sc; }
};

TEST_F(CapsuleTest, LetGoAwayFromTheMouthItGoesBackShowingItsTrayPictureAllAlong) {
  const mv::Vec2 from = play.PointOf(Capsule());
  bool alwaysShown = true;
  play.Press(from);
  for (int i = 1; i <= 10; ++i) {
    play.MoveTo(from + mv::Vec2{-30.f * static_cast<float>(i), 20.f * static_cast<float>(i)});
    alwaysShown = alwaysShown && TrayShown();
  }
  EXPECT_TRUE(Hint(4).activeSelf()) << "its hint shows while held";
  EXPECT_GT((play.PointOf(Capsule()) - from).x * -1.f, 200.f) << "it follows the finger";
  play.Release();
  for (int f = 0; f < 30; ++f) {
    play.Frames(1);
    alwaysShown = alwaysShown && TrayShown();
  }
  EXPECT_TRUE(alwaysShown) << "the capsule is dragged as its tray picture";
  EXPECT_TRUE(Near(Capsule().transform.localPosition(), Script().returnPosition, 0.5f));
  EXPECT_EQ(Capsule().parent(), &Slot(4));
  EXPECT_EQ(Capsule().tag, "MoveToolTag") << "still usable";
  EXPECT_EQ(HintsShown(), 0);
  EXPECT_TRUE(Capsule().GetComponent<mv::ScaleTween>()->enabled()) << "the idle pulse runs again";
  EXPECT_FALSE(play.Find("Timer").GetComponent<mv::PositionTween>()->enabled());
  EXPECT_EQ(Heard(Sound()._eatingCap), 0u);
}

TEST_F(CapsuleTest, SwallowedOnContactThenTheTimerTheReportAndTheRodComeInTurn) {
  mv::GameObject& mouth = play.Find("CapsuleCollider");
  ASSERT_TRUE(play.CarryOnto(Capsule(), mouth, 30)) << "taken on contact, before the release";
  const double t0 = mv::Time::time();
  play.Release();
  EXPECT_EQ(Capsule().tag, "Untagged");
  EXPECT_FALSE(Capsule().GetComponent<mv::BoxCollider2D>()->enabled());
  EXPECT_EQ(Script().capsule_collider.get(), &mouth);
  EXPECT_EQ(HintsShown(), 0);
  EXPECT_EQ(Heard(Sound()._eatingCap), 1u);

  // Swallowed in 0.3 s: at the mouth and shrunk to nothing.
  play.WaitTill(t0 + 0.35);
  EXPECT_TRUE(Near(Capsule().transform.localPosition(), {-2.6f, 1.6f, 0}, 0.05f));
  EXPECT_TRUE(Near(Capsule().transform.localScale(), {0, 0, 0}, 0.01f));
  auto* slide = play.Find("Timer").GetComponent<mv::PositionTween>();
  auto* turn = play.Find("Timer/Hand").GetComponent<mv::RotationTween>();
  EXPECT_FALSE(slide->enabled());

  // 0.5 s: the timer comes in; 1.0 s: the clock ticks and the hand turns.
  play.WaitTill(t0 + 0.55);
  EXPECT_TRUE(slide->enabled());
  EXPECT_FALSE(turn->enabled());
  EXPECT_FALSE(Sound()._clockTick->isPlaying());
  play.WaitTill(t0 + 1.05);
  EXPECT_TRUE(Near(play.Find("Timer").transform.localPosition(), slide->to, 0.5f)) << "the timer stands in view";
  EXPECT_TRUE(Sound()._clockTick->isPlaying());
  EXPECT_TRUE(turn->enabled());
  const float early = play.Find("Timer/Hand").transform.localRotation();
  play.WaitTill(t0 + 6.0);
  const float later = play.Find("Timer/Hand").transform.localRotation();
  EXPECT_LT(later, early - 90.f) << "the hand turns clockwise";
  EXPECT_TRUE(Sound()._clockTick->isPlaying());

  // 11.0 s: the ticking stops; 11.1 s: the finish ring; 11.2 s: the timer leaves.
  play.WaitTill(t0 + 10.95);
  EXPECT_TRUE(Sound()._clockTick->isPlaying());
  play.WaitTill(t0 + 11.05);
  EXPECT_FALSE(Sound()._clockTick->isPlaying());
  EXPECT_EQ(Heard(Sound()._clockFinish), 0u);
  play.WaitTill(t0 + 11.15);
  EXPECT_EQ(Heard(Sound()._clockFinish), 1u);
  play.WaitTill(t0 + 11.25);
  EXPECT_EQ(slide->direction(), -1) << "the timer goes back the way it came";

  // 11.7 s: the report pops up (with its sound) and stays 5 s.
  auto* pop = play.Find("CapsuleReport").GetComponent<mv::ScaleTween>();
  play.WaitTill(t0 + 11.65);
  EXPECT_FALSE(pop->enabled());
  EXPECT_EQ(Heard(Sound()._popupDown), 0u);
  play.WaitTill(t0 + 12.3);
  EXPECT_EQ(Heard(Sound()._popupDown), 1u);
  EXPECT_TRUE(Near(play.Find("CapsuleReport").transform.localScale(), {1, 1, 1}, 0.02f)) << "the report shows";
  EXPECT_TRUE(Near(play.Find("Timer").transform.localPosition(), slide->from, 0.5f)) << "the timer has gone";
  play.WaitTill(t0 + 16.65);
  EXPECT_TRUE(Near(play.Find("CapsuleReport").transform.localScale(), {1, 1, 1}, 0.02f));
  EXPECT_EQ(Tool(5).tag, "Untagged") << "the rod waits until the report has gone";
  play.WaitTill(t0 + 17.1);
  EXPECT_TRUE(Near(play.Find("CapsuleReport").transform.localScale(), {0, 0, 0}, 0.02f));

  // 17.2 s: slot 5 is brought in, and slot 4 itself slides out.
  const float slot4y = Slot(4).transform.localPosition().y;
  const mv::Vec3 capsuleInSlot = Capsule().transform.localPosition();
  play.WaitTill(t0 + 17.25);
  EXPECT_EQ(Tool(5).tag, "MoveToolTag");
  play.Wait(0.9);
  EXPECT_TRUE(Near(Slot(4).transform.localPosition(), {500, slot4y, 0}, 0.5f));
  EXPECT_TRUE(Near(Capsule().transform.localPosition(), capsuleInSlot, 0.01f)) << "not a child of slot 4";
  EXPECT_NEAR(Tool(5).transform.localPosition().x, 0.f, 0.5f) << "the rod lies in its slot";
  EXPECT_EQ(mv::Log::Count("", mv::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace medivane
