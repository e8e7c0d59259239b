// Sequences: steps on one time line (no drift whatever the frame lengths),
// joins, callbacks, loops, the two clocks, fills and objects that go.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/sequence.h"
#include "engine/ui/image.h"
#include "tween_test_support.h"

namespace {

using mv::Ease;
using mv::GameObject;
using mv::Sequence;
using mv::Time;
using mv::Vec3;
using mvtest::FrameReaching;

// Builds tween chains on a headless engine, steps frames, and compares object values and callback
// counts with figures worked out from elapsed time. The frame counts rest on a default step of
// 1/60 s, so 30 frames are 0.5 s, and FrameReaching turns seconds into the first frame that
// reaches them. A chain plays by itself as the engine steps; tests keep a Sequence handle where
// they need to query, kill or extend it. Callbacks capture locals by reference and so record
// straight into the running test.
class SequenceTest : public mvtest::TweenTest {};

TEST_F(SequenceTest, StepsFollowOneAnotherOnOneTimeLineWhateverTheFrameLengths) {
  // Uneven frames that never land on a step boundary.
  const double frames[] = {0.013, 0.021, 0.034, 0.017, 0.029, 0.041, 0.011};
  GameObject* g = Make("panel", {0, 0, 0});
  std::vector<double> callbackTimes;
  const double t0 = Time::time();
  Sequence::Create()
      .Append(mv::Interval(0.3))
      .AppendScale(g, 2.f, 0.4, Ease::Linear)
      .AppendMove(g, {90, 0, 0}, 0.25, Ease::Linear)
      .AppendCallback([&] { callbackTimes.push_back(Time::time() - t0); })
      .AppendScale(g, 1.f, 0.2, Ease::Linear);
  // The closed form of the timeline, by seconds since it was built.
  auto scaleAt = [](double s) {
    // The boundaries are running sums of the step lengths: 0.3, then +0.4 = 0.7, +0.25 = 0.95 and
    // +0.2 = 1.15. At s = 0.5 the first scale step is half done, giving 1 + 0.2 / 0.4 = 1.5.
    // Changing a duration above means changing these limits and those in xAt.
    if (s < 0.3) return 1.0;
    if (s < 0.7) return 1 + (s - 0.3) / 0.4;
    if (s < 0.95) return 2.0;
    if (s < 1.15) return 2 - (s - 0.95) / 0.2;
    return 1.0;
  };
  auto xAt = [](double s) {
    if (s < 0.7) return 0.0;
    if (s < 0.95) return 90 * (s - 0.7) / 0.25;
    return 90.0;
  };
  double lastFrameEnd = 0;
  // Runs to 1.4 s, past the end at 1.15 s, so the final values are also checked after the chain is
  // over.
  for (int i = 0; Time::time() - t0 < 1.4; ++i) {
    engine().Step(frames[i % 7]);
    const double s = Time::time() - t0;
    EXPECT_NEAR(g->transform.localScale().x, scaleAt(s), 1e-4) << "at " << s;
    EXPECT_NEAR(g->transform.position().x, xAt(s), 1e-3) << "at " << s;
    // The callback runs inside Step, so on the frame that fires it the vector is no longer empty
    // and this keeps the end of the frame before.
    if (callbackTimes.empty()) lastFrameEnd = s;
  }
  // An assert, because the next check reads element 0 and must not run on an empty vector.
  ASSERT_EQ(callbackTimes.size(), 1u);
  EXPECT_GE(callbackTimes[0] + 1e-9, 0.95) << "not before its place on the time line";
  EXPECT_LT(lastFrameEnd, 0.95) << "and on the first frame that reaches it";
  EXPECT_EQ(g->transform.localScale(), Vec3::One());
  EXPECT_EQ(tweens().sequenceCount(), 0u) << "a played sequence ends";
}

TEST_F(SequenceTest, AJoinedStepRunsBesideTheLastAppendedOne) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  int frameOfCallback = -1, frame = 0;
  Sequence s = Sequence::Create()
                   .AppendScale(a, 3.f, 1.0, Ease::Linear)
                   .Join(mv::MoveStep(b, {0, 60, 0}, 0.5, Ease::Linear))
                   .AppendCallback([&] { frameOfCallback = frame; });
  EXPECT_DOUBLE_EQ(s.duration(), 1.0) << "the shorter join does not lengthen it";
  // The loop uses the captured variable itself as its counter, so the callback sees the number of
  // the frame being stepped.
  for (frame = 1; frame <= 90; ++frame) {
    engine().Step();
    if (frame == 15) {
      // Frame 15 is 0.25 s: the scale is a quarter of the way from 1 to 3, while the joined move,
      // started at the same moment, is halfway to 60.
      EXPECT_NEAR(a->transform.localScale().x, 1.5f, 1e-4);
      EXPECT_NEAR(b->transform.position().y, 30, 1e-3);
    }
    if (frame == 30) {
      EXPECT_EQ(b->transform.position().y, 60.f);
    }
  }
  EXPECT_EQ(frameOfCallback, FrameReaching(1.0));
  EXPECT_EQ(a->transform.localScale().x, 3.f);
}

TEST_F(SequenceTest, AStepGivenAStartValueBeginsFromIt) {
  GameObject* g = Make("title");
  g->transform.SetLocalScale({5, 5, 5});
  Sequence::Create().Append(mv::ScaleStep(g, 1.f, 0.5, Ease::Linear).From(0.f));
  engine().Step();
  // One frame is 1/60 s of a 0.5 s step, so 1/30 of the way from 0 to 1; the scale of 5 set before
  // plays no part.
  EXPECT_NEAR(g->transform.localScale().x, 1.0 / 30, 1e-5);
}

TEST_F(SequenceTest, AnUnscaledSequencePlaysWhileGameTimeIsStoppedAndAGameTimeOneHolds) {
  // The cross-promotion throb: four scale tweens of 0.15 s on the unscaled clock.
  GameObject* icon = Make("icon");
  GameObject* other = Make("other");
  Time::SetTimeScale(0);
  Sequence::Create()
      .AppendScale(icon, 1.2f, 0.15, Ease::OutQuad)
      .AppendScale(icon, 1.f, 0.15, Ease::OutQuad)
      .AppendScale(icon, 1.2f, 0.15, Ease::OutQuad)
      .AppendScale(icon, 1.f, 0.15, Ease::OutQuad)
      .SetUnscaled();
  Sequence held = Sequence::Create().AppendScale(other, 2.f, 0.3);
  std::vector<float> peaks;
  for (int frame = 1; frame <= 40; ++frame) {
    engine().Step();
    // Nine frames are 0.15 s, so these four frames fall exactly on the ends of the four steps.
    if (frame == 9 || frame == 18 || frame == 27 || frame == 36) peaks.push_back(icon->transform.localScale().x);
  }
  // Exact comparison: a finished step must leave its end value itself, not one close to it.
  EXPECT_EQ(peaks, (std::vector<float>{1.2f, 1.f, 1.2f, 1.f}));
  EXPECT_EQ(other->transform.localScale().x, 1.f);
  EXPECT_TRUE(held.active());
  Time::SetTimeScale(1);
  // No time was used up while the clock stood still, so the held sequence still needs its full 0.3
  // s, 18 frames.
  Frames(FrameReaching(0.3));
  EXPECT_EQ(other->transform.localScale().x, 2.f);
  EXPECT_FALSE(held.active());
}

TEST_F(SequenceTest, AFillStepFillsAnImageAfterItsWait) {
  // The filling bar: empty at once, then filled after a wait.
  GameObject* g = Make("bar");
  auto* bar = g->AddComponent<mv::Image>("ui/bar");
  bar->SetFillAmount(0);
  Sequence::Create().Append(mv::Interval(0.5)).AppendFill(bar, 1.f, 1.0, Ease::Linear);
  Frames(30);
  EXPECT_EQ(bar->fillAmount(), 0.f);
  // 60 frames in all: 0.5 s of waiting and half of the 1 s fill.
  Frames(30);
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 1e-4);
  Frames(30);
  EXPECT_EQ(bar->fillAmount(), 1.f);
}

TEST_F(SequenceTest, LoopsReplayTheSameValuesAndCountTheirPasses) {
  GameObject* g = Make("heart");
  int beats = 0;
  Sequence s = Sequence::Create()
                   .AppendScale(g, 1.5f, 0.25, Ease::Linear)
                   .AppendScale(g, 1.f, 0.25, Ease::Linear)
                   .AppendCallback([&] { ++beats; })
                   .SetLoops(3);
  for (int frame = 1; frame <= 120; ++frame) {
    engine().Step();
    // A pass lasts 0.5 s, or 30 frames, so these are the eighth frames of passes one, two and
    // three. Each is 8/15 through the first 0.25 s step.
    if (frame == 8 || frame == 38 || frame == 68) {
      EXPECT_NEAR(g->transform.localScale().x, 1 + 0.5 * 8 / 15.0, 1e-4) << "frame " << frame;
    }
  }
  // Three passes end at frame 90; the 30 frames after that would show a fourth.
  EXPECT_EQ(beats, 3);
  EXPECT_FALSE(s.active());

  int forever = 0;
  Sequence endless = Sequence::Create().Append(mv::Interval(0.1)).AppendCallback([&] { ++forever; }).SetLoops(-1);
  Frames(FrameReaching(1.0));
  EXPECT_EQ(forever, 10) << "one call per 0.1 s pass, without drift";
  endless.Kill();
  Frames(30);
  EXPECT_EQ(forever, 10);

  // Frames of 0.07 s: each pass starts where the last one should have ended, not where it was seen to.
  int uneven = 0;
  Sequence::Create().Append(mv::Interval(0.1)).AppendCallback([&] { ++uneven; }).SetLoops(-1);
  // Twenty passes end at 2.0 s. Were each pass to start on the frame that saw the last one end, it
  // would take two frames, 0.14 s, and only 14 would fit.
  for (int i = 0; i < 29; ++i) engine().Step(0.07);  // 2.03 s
  EXPECT_EQ(uneven, 20);
}

TEST_F(SequenceTest, ASequenceWhoseObjectGoesEndsSilently) {
  GameObject* g = Make("tissue");
  int after = 0;
  Sequence s = Sequence::Create()
                   .AppendMove(g, {100, 0, 0}, 1.0)
                   .AppendCallback([&] { ++after; })
                   .AppendInterval(0.2)
                   .AppendCallback([&] { ++after; });
  // 20 frames are a third of a second, so the object goes in the middle of its move.
  Frames(20);
  engine().Destroy(g);
  Frames(120);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(s.active());
  EXPECT_EQ(Errors(), 0u);

  // Also an image of a fill step, and the linked owner of a callback-only sequence.
  GameObject* barObj = Make("bar");
  auto* bar = barObj->AddComponent<mv::Image>();
  GameObject* owner = Make("owner");
  Sequence fill = Sequence::Create().AppendFill(bar, 0.f, 1.0).AppendCallback([&] { ++after; });
  // This chain has no step that names an object, so the link is what ties its life to the owner.
  Sequence linked = Sequence::Create().AppendInterval(0.5).AppendCallback([&] { ++after; }).SetLink(owner);
  Frames(5);
  // Destroys the image component alone; its object stays, and the fill must still end.
  engine().Destroy(bar);
  engine().Destroy(owner);
  Frames(120);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(fill.active());
  EXPECT_FALSE(linked.active());
}

TEST_F(SequenceTest, CallbacksMayBuildAndKillSequences) {
  GameObject* g = Make("g");
  std::vector<int> order;
  Sequence second;
  Sequence victim = Sequence::Create().AppendInterval(0.5).AppendCallback([&] { order.push_back(99); });
  Sequence::Create()
      .AppendInterval(0.25)
      .AppendCallback([&] {
        order.push_back(1);
        victim.Kill();
        // Many new sequences at once, so that the pool grows while this runs.
        for (int i = 0; i < 50; ++i) Sequence::Create().AppendInterval(0.01);
        second = Sequence::Create().AppendScale(g, 2.f, 0.25).AppendCallback([&] { order.push_back(2); });
      })
      .AppendCallback([&] { order.push_back(3); });
  Frames(60);
  // 3 comes before 2 because both callbacks of the outer chain are due at 0.25 s, while the chain
  // built there needs another 0.25 s. No 99 shows that the killed one stayed silent.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(g->transform.localScale().x, 2.f);
  EXPECT_EQ(tweens().sequenceCount(), 0u);
}

TEST_F(SequenceTest, StepsAddedAfterTheStartAreRefusedWithAWarning) {
  GameObject* g = Make("g");
  Sequence s = Sequence::Create().AppendScale(g, 2.f, 0.5);
  engine().Step();
  // One step has started the sequence, so this append must change nothing: the scale ends at 2,
  // not 9.
  s.AppendScale(g, 9.f, 0.1);
  s.SetUnscaled();
  Frames(60);
  EXPECT_EQ(g->transform.localScale().x, 2.f);
  EXPECT_TRUE(mv::Log::Contains("steps can only be added before it starts", mv::LogLevel::Warning));
  // A tween step without an object keeps its time and says so.
  int at = -1, frame = 0;
  Sequence::Create().AppendMove(nullptr, {1, 1, 0}, 0.5).AppendCallback([&] { at = frame; });
  // Checked before any frame is stepped: the error comes while the chain is being built.
  EXPECT_TRUE(mv::Log::Contains("a tween step names no object", mv::LogLevel::Error));
  for (frame = 1; frame <= 60; ++frame) engine().Step();
  EXPECT_EQ(at, FrameReaching(0.5));
}

}  // namespace
