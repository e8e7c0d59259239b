// The blood-sugar meter of the real check-up screen through the real
// pointer: picking it up brings the close-up of the hand in and letting it
// go elsewhere takes it away, each 0.2 s after the pointer event; on the
// finger the drop of blood grows and fades, the display counts 91, 92 ... up
// to the drawn value, blinks, the meter goes back, the close-up leaves and
// the scene goes on to the surgery.
#include "game/tools/sp_sugar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/shell/sound_controller.h"
#include "support/ward_fixture.h"

namespace medivane {
namespace {

using mvtest::Near;

class SugarTest : public mvtest::WardTest {
 protected:
  void OpenWithMeterIn() {
    Open(2);
    BringIn(4);
  }
  SP_Sugar& Sugar() { return *Tool(4).GetComponent<SP_Sugar>(); }
  mv::GameObject& Popup() { return play.Find("SugarPopup"); }
  mv::GameObject& Fingertip() { return play.Find("SugarPopup/sugarCollider"); }
  mv::GameObject& Blood() { return play.Find("SugarPopup/Blood"); }
  mv::Text& Reading() { return play.Get<mv::Text>("SugarReading"); }
  float PopupY() { return Popup().transform.localPosition().y; }
  // Presses on the meter and moves until the drag has begun; returns that time.
  double PickUp() {
    const mv::Vec2 at = play.PointOf(Tool(4));
    play.Press(at);
    for (int i = 1; i <= 10 && !Sugar().held(); ++i) play.MoveTo(at + mv::Vec2{-8.f * static_cast<float>(i), 0});
    EXPECT_TRUE(Sugar().held());
    return mv::Time::time();
  }
};

TEST_F(SugarTest, LetGoAwayFromTheFingerTheHandComesAndGoesEach02SecondsAfterThePointer) {
  OpenWithMeterIn();
  for (int round = 0; round < 2; ++round) {
    const double picked = PickUp();
    play.WaitTill(picked + 0.17);
    EXPECT_FLOAT_EQ(PopupY(), 980) << "round " << round << ": not before 0.2 s";
    play.Wait(0.35);
    EXPECT_NEAR(PopupY(), 0, 1) << "round " << round;
    play.MoveTo(mv::Vec2{-500, -300}, 8);
    play.Release();
    const double released = mv::Time::time();
    play.Wait(0.17);
    EXPECT_NEAR(PopupY(), 0, 1) << "round " << round << ": still in 0.17 s after the release";
    play.WaitTill(released + 0.5);
    EXPECT_NEAR(PopupY(), 980, 1) << "round " << round;
    EXPECT_EQ(Tool(4).parent(), &Slot(4));
    EXPECT_TRUE(Near(Tool(4).transform.localPosition(), Sugar().returnPosition, 0.5f));
    EXPECT_EQ(Tool(4).tag, "MoveToolTag") << "still usable";
  }
  EXPECT_FALSE(Reading().enabled());
  EXPECT_EQ(play.SceneName(), "SurgeryPreperation_1");
}

class SugarReadingTest : public SugarTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SugarReadingTest, OnTheFingerTheBloodShowsTheMeterCountsFrom91AndTheSceneGoesOn) {
  const bool sound = GetParam();
  MyUtils::SetBool(MyConstants::KEY_SOUND, sound);
  MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, sound);
  OpenWithMeterIn();
  mv::GameObject& meter = Tool(4);
  mv::GameObject& fingertip = Fingertip();
  PickUp();
  play.Wait(0.5);  // the hand is in
  ASSERT_TRUE(play.MoveUntil(fingertip, [&] { return meter.parent() == &fingertip; })) << "taken on contact";
  const double dropped = mv::Time::time();
  EXPECT_EQ(meter.tag, "Untagged");
  EXPECT_EQ(Sugar().moving_tool->tag, "MoveToolTag");
  EXPECT_TRUE(Reading().enabled());
  EXPECT_EQ(Popup().child(0), &fingertip) << "the finger is drawn behind the rest of the hand";
  EXPECT_FALSE(Hint(4).activeSelf());
  EXPECT_EQ(play.Plays("sugar_check"), sound ? 1u : 0u);
  play.Release();

  play.WaitTill(dropped + 0.4);
  EXPECT_TRUE(Near(meter.transform.localPosition(), {-100, -87, 0}, 0.5f));
  EXPECT_NEAR(meter.transform.localRotation(), -42.f, 0.5f) << "tilted to 318 degrees the short way, not a whirl";
  EXPECT_FALSE(Blood().GetComponent<mv::ScaleTween>()->enabled());
  play.Wait(0.15);
  EXPECT_TRUE(Blood().GetComponent<mv::ScaleTween>()->enabled()) << "the drop grows 0.5 s after the drop";
  EXPECT_NEAR(PopupY(), 0, 1) << "the release after the drop leaves the hand in";
  play.WaitTill(dropped + 2.45);
  EXPECT_FALSE(Blood().GetComponent<mv::Image>()->fading());
  play.Wait(0.1);
  EXPECT_TRUE(Blood().GetComponent<mv::Image>()->fading()) << "and fades 2 s later";
  play.WaitTill(dropped + 2.85);
  ASSERT_GE(Sugar().random_reading, 160);
  ASSERT_LE(Sugar().random_reading, 199);
  EXPECT_EQ(Reading().text, "");
  Sugar().random_reading = 160;  // 70 steps

  std::vector<int> shown;
  double firstAt = -1, lastAt = -1;
  for (int frame = 0; frame < 60 * 10 && Sugar().initial_sugarlevel < 160; ++frame) {
    play.Frames(1);
    const std::string& t = Reading().text;
    if (!t.empty() && (shown.empty() || std::stoi(t) != shown.back())) {
      shown.push_back(std::stoi(t));
      if (shown.size() == 1) firstAt = mv::Time::time();
      lastAt = mv::Time::time();
    }
  }
  ASSERT_EQ(shown.size(), 70u);
  for (std::size_t i = 0; i < shown.size(); ++i) ASSERT_EQ(shown[i], 91 + static_cast<int>(i));
  EXPECT_NEAR(firstAt - dropped, 2.9, 0.05) << "the count starts 0.3 s after the fade and ticks 0.1 s later";
  EXPECT_NEAR(lastAt - firstAt, 6.9, 0.05);
  EXPECT_FALSE(SoundController::_sc->_sugerRead->isPlaying());

  // The blinks: hidden at +1.0 and +2.0 s, shown at +1.5 and +2.5 s.
  struct Check {
    double at;
    bool shown;
  };
  for (const Check& c : {Check{0.95, true}, Check{1.05, false}, Check{1.45, false}, Check{1.55, true},
                         Check{1.95, true}, Check{2.05, false}, Check{2.45, false}, Check{2.55, true}}) {
    play.WaitTill(lastAt + c.at);
    EXPECT_EQ(Reading().enabled(), c.shown) << "at +" << c.at;
  }
  // Back: particles on the finger 1.5 s after the blinks, the meter into its
  // slot 0.5 s later, the hand away 0.3 s after that, then the scene's end.
  play.WaitTill(lastAt + 2.5 + 1.55);
  EXPECT_EQ(play.Find("FinishParticles").parent(), &fingertip);
  EXPECT_EQ(meter.parent(), &fingertip);
  play.Wait(0.5);
  EXPECT_EQ(meter.parent(), &Slot(4));
  EXPECT_NEAR(PopupY(), 0, 1);
  play.Wait(0.3);
  EXPECT_TRUE(Near(meter.transform.localPosition(), Sugar().returnPosition, 0.5f));
  EXPECT_NEAR(meter.transform.localRotation(), 0.f, 0.5f);
  EXPECT_TRUE(Sugar().tray_img->enabled());
  EXPECT_FALSE(Sugar().moving_tool->activeSelf());
  EXPECT_FALSE(SoundController::_sc->_bgMusic->isPlaying()) << "the music stops with ChangeScene";
  play.Wait(0.45);
  EXPECT_NEAR(PopupY(), 980, 1);
  EXPECT_EQ(play.Plays("popup_woosh"), sound ? 1u : 0u);
  if (!sound) {
    EXPECT_EQ(mv::Audio::Headless()->plays().size(), 0u) << "silent with the sound switches off";
  }
  play.Wait(1.9);
  EXPECT_EQ(play.SceneName(), "5_HeartTransplant");
}

INSTANTIATE_TEST_SUITE_P(Sound, SugarReadingTest, ::testing::Bool(),
                         [](const auto& p) { return std::string(p.param ? "On" : "Off"); });

}  // namespace
}  // namespace medivane
