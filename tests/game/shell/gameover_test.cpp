// The game-over popup: the red background blinks on its own beat (game-time
// waits, unscaled fades) until home is pressed, which stops the blinking at
// once and reaches the patient selection 0.7 s later behind the fade.
#include <gtest/gtest.h>

#include <vector>

#include "game/shell/fade.h"
#include "game/shell/gameover.h"
#include "game/shell/gp_timer.h"
#include "overlay_test_support.h"

namespace medivane::overlaytest {
namespace {

class GameoverTest : public OverlayTest {
 protected:
  Gameover& Over() { return Get<Gameover>("GameOver"); }
  float Alpha() { return Over().bg_img->crossFadeAlpha(); }
  // The timer's way into the popup: time out, then give up.
  void OpenThroughTheTimer() {
    Tap("BringBarButton");
    Wait(2.1 + 30 + 0.5);
    Tap("TimeOutPanel/Card/GiveUp");
    Wait(0.2);
  }
  // Alpha every frame for `seconds`.
  std::vector<float> Trace(double seconds) {
    std::vector<float> out;
    const double end = mv::Time::unscaledTime() + seconds;
    while (mv::Time::unscaledTime() + 1e-9 < end) {
      engine().Step();
      out.push_back(Alpha());
    }
    return out;
  }
  static int Rises(const std::vector<float>& a) {
    int n = 0;
    for (std::size_t i = 1; i < a.size(); ++i)
      if (a[i] > a[i - 1] + 1e-4f && (i == 1 || a[i - 1] <= a[i - 2] + 1e-4f)) ++n;
    return n;
  }
};

TEST_F(GameoverTest, BackgroundBlinksUpEveryPointFourSeconds) {
  Load();
  EXPECT_FLOAT_EQ(Alpha(), 0.f);
  OpenThroughTheTimer();
  // Every 0.2 s the background turns: up to full over 0.15 s, then down again,
  // so it rises at 0.2, 0.6, 1.0 ... 2.6 s.
  const std::vector<float> a = Trace(2.8);
  EXPECT_EQ(Rises(a), 7);
  float top = 0;
  for (float v : a) top = std::max(top, v);
  EXPECT_FLOAT_EQ(top, 1.f);
}

TEST_F(GameoverTest, HomeStopsTheBlinkingAtOnceAndReachesThePatientSelection) {
  Load();
  OpenThroughTheTimer();
  Wait(0.3);  // in the middle of a beat
  Tap("GameOver/Title/Home");
  EXPECT_EQ(Over().RunningCoroutines(), 1u) << "only the way home runs";
  ASSERT_NE(Fade::_Fade.get(), nullptr);
  EXPECT_TRUE(Fade::_Fade->imgOfFade->enabled()) << "the fade covers the way out";
  // A fade already under way finishes; no new one starts.
  const std::vector<float> a = Trace(0.6);
  for (std::size_t i = 12; i < a.size(); ++i) EXPECT_FLOAT_EQ(a[i], a[11]) << "frame " << i;
  EXPECT_EQ(mv::SceneManager::ActiveSceneName(), "PrefabTest");
  Wait(0.12);
  EXPECT_EQ(mv::SceneManager::ActiveSceneName(), "CharacterSelection");
}

}  // namespace
}  // namespace medivane::overlaytest
