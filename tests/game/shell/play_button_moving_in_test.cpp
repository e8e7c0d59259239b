// The play button's entrance: each time it is shown it zips to 20 units past
// its place with its own sound, settles on it, and switches its heartbeat on.
#include <gtest/gtest.h>

#include "engine/tween/tween_component.h"
#include "engine/ui/audio_source.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/shell/play_button_moving_in.h"
#include "game/shell/play_button_scaling.h"
#include "menu_test_support.h"

namespace medivane {
namespace {

// Shows a hidden play button and checks its entrance at chosen moments on the unscaled clock. The
// fixture parks the button at x -900, inactive and with its heartbeat off, so that showing it
// starts the run. The tests compare position, sound count, tweens and heartbeat for a first
// showing, a repeated one and one cut short.
constexpr double kFrame = 1.0 / 60.0;

class PlayButtonMovingInTest : public menutest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    engine().RegisterScene("Entrance", [](mv::Scene& s) {
      prefab::SoundControllerObject(s);
      mv::GameObject* slot = prefab::Canvas(s)->CreateChild("Slot");
      // Local positions count from this slot, so the button's place is x 0, y 0 although the slot
      // sits 300 lower.
      slot->transform.SetLocalPosition({0, -300, 0});
      mv::GameObject* play = prefab::Picture(slot, "Play", "menu/btn_play", -900, 0, 420, 170);
      play->AddComponent<mv::AudioSource>()->clip = "play_tap";
      // Starts off, so finding it on later shows that the entrance did it.
      play->AddComponent<PlayButtonScaling>()->SetEnabled(false);
      play->AddComponent<PlayButtonMovingIn>();
      play->SetActive(false);
    });
    ASSERT_TRUE(engine().LoadSceneNow("Entrance"));
    button = Find("Play");
    engine().RunFor(0.5);
  }
  float x() const { return button->transform.localPosition().x; }
  mv::GameObject* button = nullptr;
};

TEST_F(PlayButtonMovingInTest, ZipsPastItsPlaceSettlesAndStartsTheHeartbeat) {
  MyUtils::SetBool(MyConstants::SFX_KEY_SOUND, false);  // its own sound reads no switch
  const double shown = mv::Time::unscaledTime();
  button->SetActive(true);
  auto* pulse = button->GetComponent<PlayButtonScaling>();
  // (The clock moves in whole frames; each point is the first frame at or after it.)
  struct Point {
    // Seconds since the showing. Halfway from -900 to 20 is (-900 + 20) / 2 = -440, the x expected
    // at 0.15 s; 10 is likewise midway back from 20 to 0.
    double at;
    float x;
    bool sounded, beating;
  } const points[] = {
      {0.08, -900, false, false}, {0.15, -440, true, false}, {0.2 + kFrame / 2, 20, true, false},
      {0.26, 10, true, false},    {0.31 + kFrame, 0, true, true},
  };
  for (const Point& p : points) {
    RunUntilTime(shown + p.at);
    EXPECT_NEAR(x(), p.x, 1.f) << p.at;
    EXPECT_EQ(PlaysOf("play_tap").size(), p.sounded ? 1u : 0u) << p.at;
    EXPECT_EQ(pulse->enabled(), p.beating) << p.at;
  }
  EXPECT_TRUE(button->GetComponents<mv::PositionTween>().empty());
  EXPECT_EQ(button->transform.localPosition().y, 0.f);
}

TEST_F(PlayButtonMovingInTest, ShowingItAgainRunsTheEntranceAgain) {
  button->SetActive(true);
  engine().RunFor(0.5);
  button->SetActive(false);
  // Moved off its place by hand; left at 0, the final check on x would pass without a second run.
  button->transform.SetLocalPosition({-600, 0, 0});
  button->SetActive(true);
  engine().RunFor(0.5);
  EXPECT_EQ(x(), 0.f);
  EXPECT_EQ(PlaysOf("play_tap").size(), 2u);
}

TEST_F(PlayButtonMovingInTest, HiddenMidwayItKeepsNoTweenAndComesBackCleanly) {
  button->SetActive(true);
  // 0.15 s falls in the middle of the first move, so a tween is alive when the button is hidden.
  engine().RunFor(0.15);
  ASSERT_EQ(button->GetComponents<mv::PositionTween>().size(), 1u);
  button->SetActive(false);
  engine().Step();
  EXPECT_TRUE(button->GetComponents<mv::PositionTween>().empty());
  button->SetActive(true);
  engine().RunFor(0.5);
  EXPECT_EQ(x(), 0.f);
  EXPECT_TRUE(button->GetComponents<mv::PositionTween>().empty());
}

}  // namespace
}  // namespace medivane
