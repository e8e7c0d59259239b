// Tween components: play forward when switched on, hold when switched off,
// reverse from where they are, loop and ping-pong, and are added and removed
// by scripts at run time.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/tween/tween_component.h"
#include "tween_test_support.h"

namespace {

using mv::Ease;
using mv::GameObject;
using mv::PositionTween;
using mv::ScaleTween;
using mv::Time;
using mv::TweenStyle;
using mv::Vec3;
using mvtest::FrameReaching;

// Puts tween components on objects, steps the engine a counted number of frames and reads the
// transform back. Frames are 1/60 s, so 30 of them are half of a one second leg, and a tween's
// first step after it is added or switched on already moves it one frame along. Settings are plain
// fields filled in before that first step. Switching on starts over from the beginning, while
// PlayReverse carries on from the present place.
class ComponentsTest : public mvtest::TweenTest {
 protected:
  // The scale tweens here change all axes alike, so x stands for the whole scale.
  float ScaleX(GameObject* g) { return g->transform.localScale().x; }
};

// ---- the idle pulse of a tool ----------------------------------------------------------

TEST_F(ComponentsTest, TheIdlePulseGoesBetweenItsScalesWhileOnAndHoldsWhileOff) {
  GameObject* tool = Make("syringe");
  auto* pulse = tool->AddComponent<ScaleTween>(Vec3::One(), Vec3{1.1f, 1.1f, 1.1f}, 0.5, TweenStyle::PingPong);
  pulse->SetEnabled(false);  // the scene builds it switched off
  Frames(30);
  EXPECT_EQ(ScaleX(tool), 1.f);

  pulse->SetEnabled(true);  // the tool becomes usable
  engine().Step();
  // One frame is 1/60 s of a 0.5 s leg, a thirtieth of the way, so the scale is about 1.0033.
  EXPECT_NEAR(ScaleX(tool), 1.f + 0.1f / 30, 1e-5) << "from its start, one frame in";
  Frames(29);
  EXPECT_EQ(ScaleX(tool), 1.1f) << "the peak after one leg, exactly";
  Frames(15);
  EXPECT_NEAR(ScaleX(tool), 1.05f, 1e-5) << "on its way back";
  Frames(15);
  EXPECT_EQ(ScaleX(tool), 1.f) << "back at rest after two legs";
  // It keeps pulsing, always between the two scales.
  float low = 2, high = 0;
  // 300 frames are ten legs of 30, so both ends are met exactly. The starting values of low and
  // high lie outside the range on the wrong side, so the first sample replaces both.
  for (int i = 0; i < 300; ++i) {
    engine().Step();
    low = std::min(low, ScaleX(tool));
    high = std::max(high, ScaleX(tool));
  }
  EXPECT_EQ(low, 1.f);
  EXPECT_EQ(high, 1.1f);

  // Ten frames into a leg the scale is about 1.033, away from both ends, so a jump to either end
  // would show up in the held value.
  Frames(10);
  pulse->SetEnabled(false);  // picked up: the pulse stops where it is
  const float held = ScaleX(tool);
  Frames(60);
  EXPECT_EQ(ScaleX(tool), held);
  EXPECT_FALSE(pulse->playing());

  pulse->SetEnabled(true);  // on again: from its start
  engine().Step();
  // Carrying on from the held scale would give about 1.037 instead.
  EXPECT_NEAR(ScaleX(tool), 1.f + 0.1f / 30, 1e-5);
}

TEST_F(ComponentsTest, APulseThatResetsOnDisableLeavesTheToolAtRest) {
  GameObject* tool = Make("thermometer");
  auto* pulse = tool->AddComponent<ScaleTween>(Vec3::One(), Vec3{1.1f, 1.1f, 1.1f}, 0.5, TweenStyle::PingPong);
  pulse->resetOnDisable = true;
  pulse->ease = Ease::InOutSine;
  Frames(20);
  EXPECT_GT(ScaleX(tool), 1.f);
  pulse->SetEnabled(false);
  // No step lies between switching off and this check, so the reset has to happen inside
  // SetEnabled.
  EXPECT_EQ(ScaleX(tool), 1.f);
}

TEST_F(ComponentsTest, HidingTheObjectHoldsTheTweenAndShowingItPlaysFromTheStart) {
  GameObject* panel = Make("panel");
  auto* slide = panel->AddComponent<PositionTween>(Vec3{0, 0, 0}, Vec3{0, 300, 0}, 1.0);
  Frames(30);
  EXPECT_NEAR(panel->transform.localPosition().y, 150, 0.01);
  panel->SetActive(false);
  Frames(30);
  EXPECT_NEAR(panel->transform.localPosition().y, 150, 0.01);
  panel->SetActive(true);
  engine().Step();
  // 300 units in 60 frames is 5 a frame; going on from the held place would read 155.
  EXPECT_NEAR(panel->transform.localPosition().y, 5, 0.01);
  // One frame of the new run was already spent by the step above.
  Frames(FrameReaching(1.0) - 1);
  EXPECT_EQ(panel->transform.localPosition().y, 300.f);
  EXPECT_FALSE(slide->playing());
}

// ---- styles ---------------------------------------------------------------------------

TEST_F(ComponentsTest, EachStyleFollowsItsPathOverSeveralLegs) {
  struct Case {
    TweenStyle style;
    // Where it is (0 = from, 1 = to, linear) at 0.25 s steps over 2.5 s of a 1 s leg.
    std::vector<float> at;
    // Calls of onFinished expected within the 2.5 s; Loop and PingPong do not finish at the end of
    // a leg.
    int finishes;
  };
  // The styles part at 1 s, the fourth sample: Once stays at 1, Loop has wrapped to 0 and PingPong
  // is at 1 and about to turn. At 1.25 s they read 1, 0.25 and 0.75.
  const Case cases[] = {
      {TweenStyle::Once, {0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 1, 1}, 1},
      {TweenStyle::Loop, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f}, 0},
      {TweenStyle::PingPong, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    GameObject* g = Make("g");
    auto* tw = g->AddComponent<PositionTween>(Vec3{0, 0, 0}, Vec3{100, 0, 0}, 1.0, c.style);
    int finishes = 0;
    tw->onFinished = [&] { ++finishes; };
    for (std::size_t i = 0; i < c.at.size(); ++i) {
      Frames(15);
      EXPECT_NEAR(g->transform.localPosition().x, 100 * c.at[i], 1e-3) << "at " << 0.25 * (i + 1) << " s";
    }
    EXPECT_EQ(finishes, c.finishes);
    // onFinished refers to this pass's local count, so the object has to go before the count
    // leaves scope.
    engine().Destroy(g);
    engine().Step();
  }
}

TEST_F(ComponentsTest, ADelayHoldsTheStartAndTheEaseShapesTheWay) {
  // The object starts off the tween's path, so a tween that wrote its start value during the delay
  // would be noticed.
  GameObject* g = Make("g", {7, 7, 0});
  auto* tw = g->AddComponent<PositionTween>();
  tw->from = {0, 0, 0};
  tw->to = {0, 100, 0};
  tw->duration = 0.5;
  tw->delay = 0.25;
  tw->ease = Ease::InQuad;
  Frames(FrameReaching(0.25) - 1);
  EXPECT_EQ(g->transform.localPosition(), (Vec3{7, 7, 0})) << "untouched during the delay";
  // This frame uses up the last of the delay and leaves no play time, hence the exact start value.
  engine().Step();
  EXPECT_EQ(g->transform.localPosition(), (Vec3{0, 0, 0})) << "at its start when the delay is over";
  Frames(15);
  // 15 frames are half of 0.5 s, and InQuad squares that half to 0.25, giving 25.
  EXPECT_NEAR(g->transform.localPosition().y, 100 * 0.5 * 0.5, 0.01);
  Frames(15);
  EXPECT_EQ(g->transform.localPosition(), (Vec3{0, 100, 0}));
}

// ---- reverse and forward -------------------------------------------------------------------

TEST_F(ComponentsTest, PlayReverseGoesBackFromWhereItIsToFrom) {
  GameObject* g = Make("drawer");
  auto* tw = g->AddComponent<PositionTween>(Vec3{0, 0, 0}, Vec3{100, 0, 0}, 1.0);
  int finishes = 0;
  tw->onFinished = [&] { ++finishes; };
  Frames(36);  // 0.6 s
  EXPECT_NEAR(g->transform.localPosition().x, 60, 0.01);
  tw->PlayReverse();
  EXPECT_EQ(tw->direction(), -1);
  Frames(18);
  EXPECT_NEAR(g->transform.localPosition().x, 30, 0.01);
  // The way back takes the 0.6 s that had been played, 18 + 18 frames, and not a full leg.
  Frames(18);
  EXPECT_EQ(g->transform.localPosition().x, 0.f);
  // Arriving at the start in reverse counts as a finish too.
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(tw->playing());
  // Forward again from the start it is at, by name as a scene button would.
  EXPECT_TRUE(tw->CallMethod("PlayForward"));
  Frames(30);
  EXPECT_NEAR(g->transform.localPosition().x, 50, 0.01);
  Frames(30);
  EXPECT_EQ(g->transform.localPosition().x, 100.f);
  EXPECT_EQ(finishes, 2);
  tw->Restart();  // over again from `from`
  engine().Step();
  EXPECT_NEAR(g->transform.localPosition().x, 100.0 / 60, 1e-3);
}

TEST_F(ComponentsTest, PlayReverseOfASwitchedOffTweenStartsFromWhereItWasHeld) {
  GameObject* g = Make("lid");
  auto* tw = g->AddComponent<PositionTween>(Vec3{0, 0, 0}, Vec3{0, 80, 0}, 1.0);
  Frames(45);
  tw->SetEnabled(false);
  const float held = g->transform.localPosition().y;
  EXPECT_NEAR(held, 60, 0.01);
  // PlayReverse switches the component on by itself and keeps the held progress, unlike
  // SetEnabled(true), which would start over from 0.
  tw->PlayReverse();
  EXPECT_TRUE(tw->enabled());
  Frames(30);
  EXPECT_NEAR(g->transform.localPosition().y, 20, 0.01) << "half a second back from 60";
  Frames(15);
  EXPECT_EQ(g->transform.localPosition().y, 0.f);
}

TEST_F(ComponentsTest, PlayReverseOfAPingPongTurnsItAround) {
  GameObject* g = Make("heart");
  auto* tw = g->AddComponent<ScaleTween>(Vec3::One(), Vec3{2, 2, 2}, 1.0, TweenStyle::PingPong);
  Frames(30);
  tw->PlayReverse();
  Frames(45);  // back to 1 after 0.5 s, then out again for 0.25 s
  EXPECT_NEAR(ScaleX(g), 1.25f, 1e-4);
  // Reaching the lower end turned the tween round again, so the direction is no longer the -1 that
  // PlayReverse gave it.
  EXPECT_EQ(tw->direction(), 1);
}

// ---- scripts add and remove them ---------------------------------------------------------------

struct Hopper : mv::Behaviour {
  MV_SCRIPT(Hopper)
 public:
  // A letter hops: a position tween added, filled in, and removed when its
  // time is up (the removal takes effect at the end of the frame, after the
  // tween's last step).
  mv::Routine Hop() {
    GameObject& g = gameObject();
    // A copy, because the tween moves the live position while the later steps still need the
    // starting x and z.
    const Vec3 p = g.transform.localPosition();
    auto* up = g.AddComponent<PositionTween>();
    up->from = p;
    up->to = {p.x, p.y + 12, p.z};
    up->duration = 0.05;
    co_await mv::Wait(0.05);
    mv::Destroy(up);
    // Destroy waits for the end of the frame, so this pause lets the first tween go before a
    // second one on the same position is added.
    co_await mv::Wait(0.01);
    // Starts from wherever the letter is now and aims at y = 0, not at p.y; the two agree for a
    // letter that starts at 0.
    auto* down = g.AddComponent<PositionTween>(g.transform.localPosition(), Vec3{p.x, 0, p.z}, 0.05);
    co_await mv::Wait(0.05);
    mv::Destroy(down);
    // Counted last, so a count of 1 means the whole sequence ran.
    ++hops;
  }
  int hops = 0;
};

TEST_F(ComponentsTest, AScriptAddsATweenAtRunTimeFillsItInAndRemovesIt) {
  GameObject* letter = Make("L", {0, 0, 0});
  auto* h = letter->AddComponent<Hopper>();
  engine().Step();
  h->StartCoroutine(h->Hop());
  float top = 0;
  for (int i = 0; i < 20; ++i) {
    engine().Step();
    // Sampled after each frame, because the top is only passed through; exactly 12 shows that the
    // upward tween made its last step before it was removed.
    top = std::max(top, letter->transform.localPosition().y);
  }
  EXPECT_EQ(h->hops, 1);
  EXPECT_EQ(top, 12.f) << "the settings given after adding it were used";
  EXPECT_EQ(letter->transform.localPosition().y, 0.f);
  EXPECT_EQ(letter->GetComponent<PositionTween>(), nullptr);
  EXPECT_EQ(tweens().playingComponents(), 0u);
}

TEST_F(ComponentsTest, UnscaledComponentsRunWhileGameTimeIsStopped) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  auto* real = a->AddComponent<ScaleTween>(Vec3::One(), Vec3{3, 3, 3}, 0.5);
  real->unscaled = true;
  b->AddComponent<ScaleTween>(Vec3::One(), Vec3{3, 3, 3}, 0.5);
  Time::SetTimeScale(0);
  Frames(FrameReaching(0.5));
  EXPECT_EQ(ScaleX(a), 3.f);
  EXPECT_EQ(ScaleX(b), 1.f);
  Time::SetTimeScale(1);
  // The game-time tween made no progress while time stood still, so it needs its full duration
  // now.
  Frames(FrameReaching(0.5));
  EXPECT_EQ(ScaleX(b), 3.f);
}

TEST_F(ComponentsTest, ACopyKeepsTheSettingsAndPlaysOnItsOwn) {
  GameObject* original = Make("spark");
  auto* tw = original->AddComponent<mv::RotationTween>(Vec3{0, 0, 0}, Vec3{0, 0, 90}, 1.0);
  tw->ease = Ease::OutQuad;
  Frames(30);
  GameObject* copy = engine().Instantiate(*original);
  auto* ctw = copy->GetComponent<mv::RotationTween>();
  ASSERT_NE(ctw, nullptr);
  EXPECT_EQ(ctw->ease, Ease::OutQuad);
  Frames(30);
  EXPECT_EQ(original->transform.localRotation(), 90.f);
  // The original has played 60 frames and the copy 30. OutQuad at one half is 1 - 0.25 = 0.75, so
  // the copy stands at 67.5 degrees.
  EXPECT_NEAR(copy->transform.localRotation(), 90 * (1 - 0.5 * 0.5), 0.01) << "its own half way";
}

TEST_F(ComponentsTest, WorldSpacePositionFollowsTheWorldUnderAMovedParent) {
  GameObject* parent = Make("parent", {500, 0, 0});
  GameObject* g = Make("g", {}, parent);
  auto* tw = g->AddComponent<PositionTween>(Vec3{0, 0, 0}, Vec3{100, 0, 0}, 0.5);
  tw->worldSpace = true;
  Frames(FrameReaching(0.5));
  EXPECT_EQ(g->transform.position(), (Vec3{100, 0, 0}));
  // The parent sits at x = 500, so world 100 is local 100 - 500 = -400.
  EXPECT_EQ(g->transform.localPosition(), (Vec3{-400, 0, 0}));
}

TEST_F(ComponentsTest, ANonsenseDurationJumpsToTheEndWithAWarning) {
  GameObject* g = Make("g");
  int finishes = 0;
  auto* tw = g->AddComponent<ScaleTween>(Vec3::One(), Vec3{2, 2, 2}, -1.0, TweenStyle::PingPong);
  tw->onFinished = [&] { ++finishes; };
  Frames(3);
  EXPECT_EQ(ScaleX(g), 2.f);
  // A ping-pong does not finish by itself, but here it ends at once, and the further frames must
  // not report the finish again.
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(mv::Log::Contains("is not usable; it jumps to its end", mv::LogLevel::Warning));
}

}  // namespace
