// The screen fade: one live overlay, the fade-in of every scene (held for a
// second when asked), the covered moment of FadeInFadeOut, FadeIn and
// FadeOut, and the taps it takes while it shows.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/pointer_driver.h"
#include "engine/ui/button.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/shell_prefabs.h"
#include "game/shell/fade.h"
#include "menu_test_support.h"

namespace medivane {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class FadeTest : public menutest::MenuTest {
 protected:
  // A scene with a button under its overlay; `look` is the overlay's alpha
  // as the scene leaves it before the overlay starts.
  void Open(bool delayFadeInStart, float look = 1.f, int overlays = 1) {
    engine().RegisterScene("FadeRoom", [=](mv::Scene& s) {
      mv::GameObject* canvas = prefab::Canvas(s);
      prefab::Picture(canvas, "Behind", "menu/btn_rate", 0, 0, 160, 160)->AddComponent<mv::Button>();
      for (int i = 0; i < overlays; ++i) {
        mv::GameObject* f = prefab::ScreenFade(s, delayFadeInStart);
        f->name = "Fade" + std::to_string(i);
        f->GetComponent<mv::Image>()->CrossFadeAlpha(look, 0, true);
      }
    });
    ASSERT_TRUE(engine().LoadSceneNow("FadeRoom"));
  }
  mv::Image& image() { return *Fade::_Fade->imgOfFade; }
  // What the player sees of the overlay: 0 when its image is off.
  float seen() { return image().enabled() ? image().finalAlpha() : 0.f; }
};

TEST_F(FadeTest, ASecondOverlayRemovesItselfAndTheFirstKeepsFading) {
  Open(false, 1.f, 2);
  std::vector<Fade*> live = engine().FindObjectsOfType<Fade>();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]->gameObject().name, "Fade0");
  EXPECT_EQ(Fade::_Fade.get(), live[0]);
  RunUntilTime(1.0);
  // One brought in later goes too, before it could restart the fade.
  mv::GameObject* late = prefab::ScreenFade(engine().activeScene());
  EXPECT_TRUE(late->GetComponent<Fade>()->duplicate());
  engine().Step();
  EXPECT_EQ(engine().FindObjectsOfType<Fade>().size(), 1u);
  EXPECT_NEAR(seen(), 0.5f - kFrame / 2, 0.02f);
  // The next scene's overlay takes over.
  const mv::Ref<Fade> old = Fade::_Fade;
  Open(false);
  EXPECT_TRUE(old.Dangling());
  ASSERT_NE(Fade::_Fade.get(), nullptr);
  EXPECT_EQ(Fade::_Fade->gameObject().name, "Fade0");
}

TEST_F(FadeTest, TheOverlayIsDrawnLastInItsScene) {
  engine().RegisterScene("Late", [](mv::Scene& s) {
    prefab::ScreenFade(s);
    prefab::Canvas(s, "BuiltAfterTheFade");
  });
  ASSERT_TRUE(engine().LoadSceneNow("Late"));
  EXPECT_EQ(engine().activeScene().rootObjects().back(), &Fade::_Fade->gameObject());
}

TEST_F(FadeTest, SceneStartFadesFromOpaqueOverTwoSecondsOrAfterAHeldSecond) {
  struct Point {
    double at;
    float min, max;
  };
  struct Case {
    bool delay;
    std::vector<Point> points;
    double offAt;  // the image goes off
  } const cases[] = {
      {false, {{0.0, 1, 1}, {1.0, 0.48f, 0.52f}, {1.9, 0.02f, 0.08f}}, 2.0},
      // The scene's own look (0.3) stays for a second, then opaque at once.
      {true, {{0.0, 0.3f, 0.3f}, {0.98, 0.3f, 0.3f}, {1.0 + kFrame, 0.98f, 1}, {2.0, 0.48f, 0.52f}, {2.9, 0.02f, 0.08f}}, 3.0},
  };
  for (const Case& c : cases) {
    TearDown();  // a fresh engine for each case
    SetUp();
    Open(c.delay, 0.3f);
    const double t0 = mv::Time::unscaledTime();
    for (const Point& p : c.points) {
      RunUntilTime(t0 + p.at);
      EXPECT_TRUE(image().enabled()) << c.delay << " at " << p.at;
      EXPECT_GE(seen(), p.min) << c.delay << " at " << p.at;
      EXPECT_LE(seen(), p.max) << c.delay << " at " << p.at;
    }
    RunUntilTime(t0 + c.offAt - kFrame);
    EXPECT_TRUE(image().enabled()) << c.delay;
    RunUntilTime(t0 + c.offAt + kFrame / 2);
    EXPECT_FALSE(image().enabled()) << c.delay;
  }
}

TEST_F(FadeTest, FadeInFadeOutCoversTheScreenFromSevenToEightTenths) {
  Open(false);
  RunUntilTime(2.5);
  ASSERT_FALSE(image().enabled());
  ASSERT_EQ(SendMessage(Fade::_Fade->gameObject(), "FadeInFadeOut"), 1);
  const double t0 = mv::Time::unscaledTime();
  EXPECT_TRUE(image().enabled());
  while (mv::Time::unscaledTime() < t0 + 1.6) {
    engine().Step();
    const double t = mv::Time::unscaledTime() - t0;
    const bool covered = seen() >= 1.f;
    if (t >= 0.7 - 1e-9 && t <= 0.8 + 1e-9)
      EXPECT_TRUE(covered) << t;
    else
      EXPECT_FALSE(covered) << t;
    EXPECT_EQ(image().enabled(), t < 1.5 - 1e-9) << t;
  }
}

TEST_F(FadeTest, FadeInStaysOpaqueAndRunsWhileTheGameIsPaused) {
  Open(false);
  RunUntilTime(2.5);
  mv::Time::SetTimeScale(0);
  Fade::_Fade->FadeIn();
  EXPECT_EQ(seen(), 0.f);
  engine().RunFor(0.5);
  EXPECT_NEAR(seen(), 0.5f, 0.02f);
  engine().RunFor(3.0);
  EXPECT_EQ(seen(), 1.f);
}

TEST_F(FadeTest, FadeOutClearsInASecondAndSwitchesTheImageOff) {
  Open(false);
  RunUntilTime(2.5);
  Fade::_Fade->FadeIn();
  engine().RunFor(1.0);
  Fade::_Fade->FadeOut();
  EXPECT_EQ(seen(), 1.f);
  engine().RunFor(0.5);
  EXPECT_NEAR(seen(), 0.5f, 0.02f);
  engine().RunFor(0.5 + kFrame / 2);
  EXPECT_FALSE(image().enabled());
}

TEST_F(FadeTest, TapsLandOnTheOverlayWhileItShowsAndGoThroughOnceItIsOff) {
  Open(false);
  mv::PointerDriver finger;
  mv::GameObject* behind = Find("Behind");
  auto* button = behind->GetComponent<mv::Button>();
  RunUntilTime(1.9);
  finger.Tap(*behind);
  EXPECT_EQ(button->clicks(), 0u);
  RunUntilTime(2.1);
  finger.Tap(*behind);
  EXPECT_EQ(button->clicks(), 1u);
  Fade::_Fade->FadeInFadeOut();
  finger.Tap(*behind);
  EXPECT_EQ(button->clicks(), 1u) << "the fade covers the swap";
}

}  // namespace
}  // namespace medivane
