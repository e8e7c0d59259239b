// The play button's heartbeat: the first beat 0.21 s after it is switched
// on, then every 2 s, a double throb to 1.15 that leaves the button as it
// was, with the heartbeat cue only while the effects switch is on.
#include <gtest/gtest.h>

#include "engine/tween/tween_component.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/shell/play_button_scaling.h"
#include "menu_test_support.h"

namespace medivane {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class PlayButtonScalingTest : public menutest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    engine().RegisterScene("Beat", [](mv::Scene& s) {
      prefab::SoundControllerObject(s);
      mv::GameObject* canvas = prefab::Canvas(s);
      mv::GameObject* play = prefab::Picture(canvas, "Play", "menu/btn_play", 0, -300, 420, 170);
      play->AddComponent<PlayButtonScaling>()->SetEnabled(false);
    });
    ASSERT_TRUE(engine().LoadSceneNow("Beat"));
    button = Find("Play");
    pulse = button->GetComponent<PlayButtonScaling>();
    engine().RunFor(0.5);
  }
  float scale() const { return button->transform.localScale().x; }
  std::size_t throbs() const { return button->GetComponents<mv::ScaleTween>().size(); }

  mv::GameObject* button = nullptr;
  PlayButtonScaling* pulse = nullptr;
};

TEST_F(PlayButtonScalingTest, BeatsFirstAfterTwentyOneHundredthsWithTheCueOnlyWhenEffectsAreOn) {
  for (bool effects : {true, false}) {
    TearDown();
    SetUp();
    MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, effects);
    const double on = mv::Time::unscaledTime();
    pulse->SetEnabled(true);
    RunUntilTime(on + 0.2);
    EXPECT_EQ(throbs(), 0u) << effects;
    EXPECT_EQ(scale(), 1.f) << effects;
    RunUntilTime(on + 0.21 + kFrame);
    EXPECT_EQ(throbs(), 1u) << effects;
    const auto beats = PlaysOf("button_heartbeat");
    ASSERT_EQ(beats.size(), effects ? 1u : 0u) << effects;
    if (effects) {
      EXPECT_NEAR(beats[0] - on, 0.21, kFrame);
    }
    // The throb: up to 1.15 after 0.1 s, back at 1 after 0.2 s, up again.
    RunUntilTime(on + 0.31);
    EXPECT_NEAR(scale(), 1.15f, 0.01f) << effects;
    RunUntilTime(on + 0.41);
    EXPECT_NEAR(scale(), 1.f, 0.01f) << effects;
    RunUntilTime(on + 0.51);
    EXPECT_NEAR(scale(), 1.15f, 0.01f) << effects;
    // After 0.4 s the throb is gone and the button is as it was.
    RunUntilTime(on + 0.65);
    EXPECT_EQ(throbs(), 0u) << effects;
    EXPECT_EQ(scale(), 1.f) << effects;
    RunUntilTime(on + 2.3);
    EXPECT_EQ(PlaysOf("button_heartbeat").size(), effects ? 2u : 0u) << effects;
  }
}

TEST_F(PlayButtonScalingTest, StopSoundKeepsTheThrobWithoutTheCue) {
  pulse->SetEnabled(true);
  engine().RunFor(0.3);
  ASSERT_EQ(PlaysOf("button_heartbeat").size(), 1u);
  SendMessage(*button, "StopSound");
  engine().RunFor(2.0);
  EXPECT_EQ(PlaysOf("button_heartbeat").size(), 1u);
  EXPECT_EQ(throbs(), 1u) << "the second beat throbs";
}

TEST_F(PlayButtonScalingTest, SwitchingItOffAndOnAgainDoesNotDoubleTheBeat) {
  pulse->SetEnabled(true);
  engine().RunFor(1.0);
  pulse->SetEnabled(false);
  pulse->SetEnabled(true);
  engine().RunFor(4.1);
  // Beats at 0.21 s, then 0.21 s and 2.21 s after the second switch-on.
  EXPECT_EQ(PlaysOf("button_heartbeat").size(), 3u);
}

TEST_F(PlayButtonScalingTest, HidingTheButtonMidThrobLeavesNoThrobBehind) {
  pulse->SetEnabled(true);
  engine().RunFor(0.35);
  ASSERT_EQ(throbs(), 1u);
  button->SetActive(false);
  engine().Step();
  EXPECT_EQ(throbs(), 0u);
  // Shown again, it beats afresh and comes to rest at its own size.
  button->SetActive(true);
  engine().RunFor(0.25);
  EXPECT_EQ(throbs(), 1u);
  engine().RunFor(0.4);
  EXPECT_EQ(throbs(), 0u);
  EXPECT_EQ(scale(), 1.f);
}

}  // namespace
}  // namespace medivane
