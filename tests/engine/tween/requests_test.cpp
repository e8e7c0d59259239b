// Tween requests: defaults, timing of the end and of the completion, the
// take-over and drop rules, delays, the two clocks, destroyed objects and
// completions that start new tweens.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/tween/tween.h"
#include "tween_test_support.h"

namespace {

using mv::Ease;
using mv::GameObject;
using mv::Time;
using mv::Tween;
using mv::Vec3;
using mvtest::FrameReaching;
using mvtest::kFrame;

// easeOutExpo written out: 1 - 2^(-10 t).
double OutExpo(double t) { return t >= 1 ? 1 : 1 - std::pow(2.0, -10 * t); }

// The fixture adds nothing of its own: Make, Frames, FramesUntil, engine(), tweens() and Errors()
// all come from the shared base class.
class RequestsTest : public mvtest::TweenTest {};

// ---- what each kind of request touches -----------------------------------------

struct KindCase {
  const char* name;
  // Each case writes its target twice, inside this lambda and again in `to`. Change both together,
  // because the checks compare only against `to`.
  std::function<mv::TweenHandle(GameObject*)> request;  // towards `to`, default duration and ease
  // Rotations come back as a Vec3 with the angle in z and zeros elsewhere, so the same three
  // component checks serve every kind.
  std::function<Vec3(GameObject*)> read;
  Vec3 to;
};

// No duration or ease is passed, so the checks pin down the defaults themselves. At 0.5 s the
// factor is 1 - 2^-5 = 0.96875: MoveLocal from (10, 0, 0) to (30, 20, 0) should then read about
// (29.375, 19.375, 0).
TEST_F(RequestsTest, EachKindEasesOutExpoOverOneSecondInItsSpace) {
  // The object sits under a moved, turned and scaled parent so that world and
  // local values differ.
  const KindCase cases[] = {
      {"Move (world)", [](GameObject* g) { return Tween::Move(g, {300, -40, 0}); },
       [](GameObject* g) { return g->transform.position(); }, {300, -40, 0}},
      {"MoveLocal", [](GameObject* g) { return Tween::MoveLocal(g, {30, 20, 0}); },
       [](GameObject* g) { return g->transform.localPosition(); }, {30, 20, 0}},
      {"Scale (local)", [](GameObject* g) { return Tween::Scale(g, {3, 0.5f, 1}); },
       [](GameObject* g) { return g->transform.localScale(); }, {3, 0.5f, 1}},
      {"Rotate (world)", [](GameObject* g) { return Tween::Rotate(g, 120.f); },
       [](GameObject* g) { return Vec3{0, 0, g->transform.rotation()}; }, {0, 0, 120}},
      {"RotateLocal", [](GameObject* g) { return Tween::RotateLocal(g, -45.f); },
       [](GameObject* g) { return Vec3{0, 0, g->transform.localRotation()}; }, {0, 0, -45}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = Make("parent", {100, 50, 0});
    parent->transform.SetLocalRotation(30);
    parent->transform.SetLocalScale({2, 2, 1});
    GameObject* g = Make("thing", {10, 0, 0}, parent);
    // Read only after the parent is set up, and through the case's own reader, so that start,
    // middle and target are all in the same space.
    const Vec3 start = c.read(g);
    c.request(g);
    Frames(30);  // half way
    const double k = OutExpo(0.5);
    const Vec3 mid = c.read(g);
    EXPECT_NEAR(mid.x, start.x + (c.to.x - start.x) * k, 0.05);
    EXPECT_NEAR(mid.y, start.y + (c.to.y - start.y) * k, 0.05);
    EXPECT_NEAR(mid.z, start.z + (c.to.z - start.z) * k, 0.05);
    // Frame 59 of 60. The curve stands at about 0.9989 here, so even this late the value must
    // still differ from the target.
    Frames(29);
    EXPECT_TRUE(Tween::IsTweening(g)) << "still short of its second";
    EXPECT_NE(c.read(g), c.to);
    engine().Step();
    const Vec3 end = c.read(g);
    // A tolerance is used because world values pass through the parent's rotation and scale, where
    // float rounding can creep in. Exact landing is checked in the next test, on local values.
    EXPECT_NEAR(end.x, c.to.x, 1e-3);
    EXPECT_NEAR(end.y, c.to.y, 1e-3);
    EXPECT_NEAR(end.z, c.to.z, 1e-3);
    EXPECT_FALSE(Tween::IsTweening(g));
    engine().Destroy(parent);
    engine().Step();
  }
}

// Exact equality is the point: targets such as 123.456f may not survive being recomputed as start
// plus difference, so the last write has to be the target itself. The back and elastic eases swing
// past their targets on the way, which makes them good candidates for a leftover error.
TEST_F(RequestsTest, LocalValuesLandExactlyOnTheirTargets) {
  GameObject* g = Make("thing", {5, 5, 0});
  Tween::MoveLocal(g, {123.456f, -7.89f, 0.5f}, 0.3).Ease(Ease::OutBack);
  Tween::Scale(g, {1.1f, 1.1f, 1.1f}, 0.2).Ease(Ease::InOutSine);
  Tween::RotateLocal(g, 33.3f, 0.25).Ease(Ease::OutElastic);
  // The longest of the three lasts 0.3 s, so the 0.2 s and 0.25 s ones are over by then too and
  // must have kept their values.
  Frames(FrameReaching(0.3));
  EXPECT_EQ(g->transform.localPosition(), (Vec3{123.456f, -7.89f, 0.5f}));
  EXPECT_EQ(g->transform.localScale(), (Vec3{1.1f, 1.1f, 1.1f}));
  EXPECT_EQ(g->transform.localRotation(), 33.3f);
}

// ---- the end and the completion -----------------------------------------------------

TEST_F(RequestsTest, TheCompletionRunsOnceOnTheFrameTheDelayAndDurationElapse) {
  struct Case {
    double duration, delay, step;
  };
  // Besides plain durations, these cover an empty tween, a delay with no duration, a longer frame
  // and a frame length that does not divide the total: 0.35 + 0.1 = 0.45 s in frames of 0.07 s is
  // first reached on frame 7 (0.49 s).
  const Case cases[] = {
      {1.0, 0, kFrame}, {0.5, 0, kFrame},    {0.25, 0, kFrame}, {0.1, 0, kFrame},  {0.3, 0.2, kFrame},
      {0.7, 0.45, kFrame}, {0, 0, kFrame},   {0, 0.5, kFrame},  {1.0, 0, 1.0 / 30}, {0.35, 0.1, 0.07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("duration " + std::to_string(c.duration) + ", delay " + std::to_string(c.delay) + ", frame " +
                 std::to_string(c.step));
    GameObject* g = Make("mover", {0, 0, 0});
    int completions = 0;
    int frame = 0;
    int completedOn = -1;
    Vec3 seenAtCompletion{};
    // The callback captures by reference, so it sees the loop's current frame number and the
    // object's position at the very moment it runs, not after the step has finished.
    Tween::Move(g, {80, 40, 0}, c.duration).Delay(c.delay).Ease(Ease::InOutQuad).OnComplete([&] {
      ++completions;
      completedOn = frame;
      seenAtCompletion = g->transform.position();
    });
    // With no delay and no duration there is nothing to wait for, but the completion still runs
    // inside a step, so frame 1 is the earliest possible answer.
    const int expected = std::max(1, FrameReaching(c.delay + c.duration, c.step));
    // The loop counts in the outer `frame`, which the completion reads; declaring a new variable
    // here would leave completedOn at 0. The 30 extra frames would reveal a second completion.
    for (frame = 1; frame <= expected + 30; ++frame) engine().Step(c.step);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedOn, expected);
    EXPECT_EQ(seenAtCompletion, (Vec3{80, 40, 0})) << "the object is on its target when the completion runs";
    engine().Destroy(g);
  }
}

TEST_F(RequestsTest, ABigFrameEndsTheTweenOnItsTargetWithoutOvershooting) {
  GameObject* g = Make("mover");
  int done = 0;
  Tween::Move(g, {10, 0, 0}, 0.05).Ease(Ease::Linear).OnComplete([&] { ++done; });
  // One frame is twice the duration. Without a clamp, linear progress would be 2 and x would be 20
  // instead of 10.
  engine().Step(0.1);
  EXPECT_EQ(g->transform.position(), (Vec3{10, 0, 0}));
  EXPECT_EQ(done, 1);
}

// ---- one request of each kind per object --------------------------------------------

TEST_F(RequestsTest, ANewRequestOfTheSameKindTakesOverFromWhereTheRunningOneIs) {
  GameObject* g = Make("tool", {0, 0, 0});
  int first = 0, second = 0;
  Tween::Move(g, {100, 0, 0}, 1.0).Ease(Ease::Linear).OnComplete([&] { ++first; });
  Frames(30);
  const Vec3 there = g->transform.position();
  EXPECT_NEAR(there.x, 50, 0.01);
  Tween::Move(g, {0, 100, 0}, 1.0).Ease(Ease::Linear).OnComplete([&] { ++second; });
  engine().Step();  // the new one starts from where the old one stopped
  Frames(29);
  // The second tween runs from (50, 0) to (0, 100). Half way, after 1 + 29 frames, that gives x =
  // 25 and y = 50.
  EXPECT_NEAR(g->transform.position().x, there.x * 0.5, 0.01);
  EXPECT_NEAR(g->transform.position().y, 50, 0.01);
  Frames(30);
  EXPECT_EQ(g->transform.position(), (Vec3{0, 100, 0}));
  // The first request would have ended on frame 60, which is already past; the extra second also
  // shows that the second completion does not repeat.
  Frames(60);
  EXPECT_EQ(first, 0) << "a stopped request never completes";
  EXPECT_EQ(second, 1);
}

TEST_F(RequestsTest, RequestsOfDifferentKindsRunSideBySide) {
  GameObject* g = Make("tool");
  int done = 0;
  // None of the three may replace another, although they share an object, a duration and a
  // starting frame.
  Tween::Move(g, {50, 0, 0}, 0.5).OnComplete([&] { ++done; });
  Tween::Scale(g, 2.f, 0.5).OnComplete([&] { ++done; });
  Tween::Rotate(g, 90.f, 0.5).OnComplete([&] { ++done; });
  Frames(FrameReaching(0.5));
  EXPECT_EQ(done, 3);
  EXPECT_EQ(g->transform.position(), (Vec3{50, 0, 0}));
  EXPECT_EQ(g->transform.localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(g->transform.rotation(), 90.f);
}

TEST_F(RequestsTest, AnIdenticalRequestIsDroppedAndTheRunningOneGoesOnUntouched) {
  GameObject* g = Make("tool");
  int first = 0, again = 0;
  Tween::Move(g, {100, 0, 0}, 1.0).Ease(Ease::Linear).OnComplete([&] { ++first; });
  Frames(30);
  // Ease is set on the handle after Move has returned, so the match must take in the chained
  // settings and not just Move's own arguments.
  Tween::Move(g, {100, 0, 0}, 1.0).Ease(Ease::Linear).OnComplete([&] { ++again; });
  engine().Step();
  // After 31 frames the untouched tween is at 51.67. A restart from 50 towards the same target
  // would be at only 50.83, so the tolerance of 0.01 tells the two apart.
  EXPECT_NEAR(g->transform.position().x, 100 * 31.0 / 60.0, 0.01) << "no restart from the current value";
  Frames(29);
  EXPECT_EQ(g->transform.position(), (Vec3{100, 0, 0})) << "it ends at the first request's time";
  EXPECT_EQ(first, 1);
  Frames(60);
  // A dropped request loses its completion as well: it is neither run nor handed to the request
  // that goes on.
  EXPECT_EQ(again, 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(tweens().requestCount(), 0u);
}

// The counterpart of the identical-request test: each variant changes exactly one thing about the
// base request, and that alone must be enough to replace it. The "space" variant also shows that
// Move and MoveLocal count as one kind, since the world move is stopped by the local one.
TEST_F(RequestsTest, ARequestThatDiffersInAnyOneArgumentTakesOver) {
  struct Variant {
    const char* what;
    std::function<mv::TweenHandle(GameObject*)> request;
  };
  // Returns the handle so that the caller can still attach its own completion.
  auto base = [](GameObject* g) { return Tween::Move(g, {100, 0, 0}, 1.0).Ease(Ease::Linear); };
  const Variant variants[] = {
      {"target", [](GameObject* g) { return Tween::Move(g, {100, 1, 0}, 1.0).Ease(Ease::Linear); }},
      {"duration", [](GameObject* g) { return Tween::Move(g, {100, 0, 0}, 1.5).Ease(Ease::Linear); }},
      {"ease", [](GameObject* g) { return Tween::Move(g, {100, 0, 0}, 1.0).Ease(Ease::InQuad); }},
      {"space", [](GameObject* g) { return Tween::MoveLocal(g, {100, 0, 0}, 1.0).Ease(Ease::Linear); }},
      {"clock", [](GameObject* g) { return Tween::Move(g, {100, 0, 0}, 1.0).Ease(Ease::Linear).Unscaled(); }},
      {"delay", [](GameObject* g) { return Tween::Move(g, {100, 0, 0}, 1.0).Ease(Ease::Linear).Delay(0.1); }},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    GameObject* g = Make("tool");
    int first = 0, second = 0;
    base(g).OnComplete([&] { ++first; });
    Frames(30);
    v.request(g).OnComplete([&] { ++second; });
    // Long enough for the slowest variant, 1.5 s or 90 frames. The delayed one takes over 6 frames
    // after it is made, on frame 36, well before the base request would have completed on frame
    // 60.
    Frames(200);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    engine().Destroy(g);
  }
}

// Neither request has had a tick when the second is made, so the rule has to hold for requests
// that have not moved anything yet.
TEST_F(RequestsTest, TwoRequestsInOneFrameLeaveTheLaterOne) {
  GameObject* g = Make("tool");
  int a = 0, b = 0;
  Tween::Move(g, {100, 0, 0}, 0.5).OnComplete([&] { ++a; });
  Tween::Move(g, {-100, 0, 0}, 0.5).OnComplete([&] { ++b; });
  Frames(FrameReaching(0.5));
  EXPECT_EQ(g->transform.position(), (Vec3{-100, 0, 0}));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

// ---- delays ---------------------------------------------------------------------------

TEST_F(RequestsTest, ADelayedRequestReadsItsStartValueWhenItStarts) {
  GameObject* g = Make("tool", {0, 0, 0});
  Tween::Move(g, {100, 0, 0}, 1.0).Delay(0.5).Ease(Ease::Linear);
  Frames(15);
  EXPECT_EQ(g->transform.position(), (Vec3{0, 0, 0})) << "nothing moves during the delay";
  // This shift tells the two possible readings apart. The tween starts at 0.5 s from 50 and is at
  // 75 half way; had it kept the value from the moment of the request, it would be at 50.
  g->transform.SetPosition({50, 0, 0});  // something else moves it meanwhile
  Frames(15 + 30);                        // 0.5 s into the tween
  EXPECT_NEAR(g->transform.position().x, 75, 0.01);
  Frames(30);
  EXPECT_EQ(g->transform.position(), (Vec3{100, 0, 0}));
}

TEST_F(RequestsTest, ADelayedRequestLetsTheRunningOneGoOnUntilItStarts) {
  GameObject* g = Make("tool", {0, 0, 0});
  int first = 0;
  Tween::Move(g, {100, 0, 0}, 1.0).Ease(Ease::Linear).OnComplete([&] { ++first; });
  // The target equals the object's position at the time of the request, so this only moves
  // anything if the start value is read after the delay, when x is 50.
  Tween::Move(g, {0, 0, 0}, 0.5).Ease(Ease::Linear).Delay(0.5);
  Frames(30);
  EXPECT_NEAR(g->transform.position().x, 50, 0.01);
  EXPECT_TRUE(Tween::IsTweening(g));
  Frames(15);
  // 15 frames are 0.25 s, half of the second tween's 0.5 s, so x has come back from 50 to 25.
  EXPECT_NEAR(g->transform.position().x, 25, 0.01) << "back from 50 towards 0";
  Frames(15);
  EXPECT_EQ(g->transform.position(), (Vec3{0, 0, 0}));
  Frames(60);
  EXPECT_EQ(first, 0);
}

// The tie case: the delay equals the running tween's duration, so the end and the take-over fall
// on the same instant. The end wins, and the first request completes instead of being stopped.
TEST_F(RequestsTest, ARequestStartingJustAsTheRunningOneEndsLetsItComplete) {
  GameObject* g = Make("tool");
  int first = 0, second = 0;
  Tween::Move(g, {100, 0, 0}, 0.5).OnComplete([&] { ++first; });
  Tween::Move(g, {100, 100, 0}, 0.5).Delay(0.5).Ease(Ease::Linear).OnComplete([&] { ++second; });
  Frames(FrameReaching(0.5));
  EXPECT_EQ(first, 1) << "it reached its end at the moment the next one took over";
  Frames(15);
  EXPECT_NEAR(g->transform.position().y, 50, 0.01) << "the next one went on from the first one's target";
  EXPECT_NEAR(g->transform.position().x, 100, 1e-3);
  Frames(15);
  EXPECT_EQ(second, 1);
}

TEST_F(RequestsTest, TheTakeOverHappensWhereTheRunningOneIsWhenTheNewOneStartsWhateverTheFrames) {
  // Frames of 0.08 s do not land on 0.35 s, when the delayed request starts.
  GameObject* g = Make("tool");
  Tween::Move(g, {100, 0, 0}, 1.0).Ease(Ease::Linear);
  Tween::Move(g, {0, 0, 0}, 0.35).Ease(Ease::Linear).Delay(0.35);
  for (int i = 0; i < 5; ++i) engine().Step(0.08);  // 0.40 s: 0.05 s into the second
  // The first one stood at 35 when the second started; 0.05 of 0.35 s back from there.
  EXPECT_NEAR(g->transform.position().x, 35 * (1 - 0.05 / 0.35), 1e-3);
}

// ---- the two clocks ---------------------------------------------------------------------

TEST_F(RequestsTest, UnscaledTweensRunWhileGameTimeIsStoppedAndGameTimeOnesHold) {
  GameObject* game = Make("game");
  GameObject* real = Make("real");
  GameObject* realDelayed = Make("realDelayed");
  int gameDone = 0, realDone = 0, delayedDone = 0;
  Time::SetTimeScale(0);
  Tween::Move(game, {100, 0, 0}, 0.5).OnComplete([&] { ++gameDone; });
  Tween::Move(real, {100, 0, 0}, 0.5).Unscaled().OnComplete([&] { ++realDone; });
  // Delay and duration add up to 0.5 s, the same as the tween above, so both must be finished on
  // the frame where the wait below ends.
  Tween::Scale(realDelayed, 2.f, 0.25).Delay(0.25).Unscaled().OnComplete([&] { ++delayedDone; });
  const int realFrames = FramesUntil([&] { return realDone > 0; });
  EXPECT_EQ(realFrames, FrameReaching(0.5));
  EXPECT_EQ(real->transform.position(), (Vec3{100, 0, 0}));
  EXPECT_EQ(delayedDone, 1);
  EXPECT_EQ(realDelayed->transform.localScale(), (Vec3{2, 2, 2}));
  Frames(120);
  // Two seconds of real time have passed, yet the game-time tween is held on its start value and
  // still counts as running.
  EXPECT_EQ(game->transform.position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(gameDone, 0);
  EXPECT_TRUE(Tween::IsTweening(game));
  Time::SetTimeScale(1);
  // The full 0.5 s is still to run: no part of the stopped time is credited once the scale goes
  // back to 1.
  EXPECT_EQ(FramesUntil([&] { return gameDone > 0; }), FrameReaching(0.5));
  EXPECT_EQ(game->transform.position(), (Vec3{100, 0, 0}));
}

TEST_F(RequestsTest, AGameTimeDelayHoldsWhileThePauseLasts) {
  GameObject* g = Make("tool");
  int done = 0;
  Tween::Move(g, {10, 0, 0}, 0.2).Delay(0.3).OnComplete([&] { ++done; });
  Frames(6);  // 0.1 s of the delay
  Time::SetTimeScale(0);
  Frames(120);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(g->transform.position(), (Vec3{0, 0, 0}));
  Time::SetTimeScale(1);
  // Of the 0.3 s delay, 0.1 s was used before the pause. The remaining 0.2 s plus the 0.2 s
  // duration makes 0.4 s.
  EXPECT_EQ(FramesUntil([&] { return done > 0; }), FrameReaching(0.4));
}

// ---- rotations ---------------------------------------------------------------------------

TEST_F(RequestsTest, RotationsGoFromTheCurrentAngleToTheTargetAsWritten) {
  struct Case {
    float from, to;
    float parent;  // world rotation of the parent
    bool local;
  };
  // The last two cases use the same numbers under a parent turned by 30 degrees, once in world and
  // once in local space; both must pass through 55 in their own space.
  const Case cases[] = {
      {350, -10, 0, false}, {-10, 350, 0, false}, {0, 720, 0, false},
      {90, 0, 0, true},     {10, 100, 30, false}, {10, 100, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + (c.local ? " local" : " world") +
                 " under " + std::to_string(c.parent));
    GameObject* parent = Make("parent");
    parent->transform.SetLocalRotation(c.parent);
    GameObject* g = Make("arm", {}, parent);
    auto angle = [&] { return c.local ? g->transform.localRotation() : g->transform.rotation(); };
    // The start angle is set in the same space the tween works in, otherwise the parent's 30
    // degrees would shift the expected middle.
    if (c.local)
      g->transform.SetLocalRotation(c.from);
    else
      g->transform.SetRotation(c.from);
    (c.local ? Tween::RotateLocal(g, c.to, 1.0) : Tween::Rotate(g, c.to, 1.0)).Ease(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(angle(), (c.from + c.to) / 2, 0.01) << "half way along the written path";
    Frames(30);
    EXPECT_NEAR(angle(), c.to, 1e-4);
    engine().Destroy(parent);
    engine().Step();
  }
}

// ---- cancel and destroyed objects ------------------------------------------------------------

TEST_F(RequestsTest, CancelStopsEveryRequestOnTheObjectWithoutCompletions) {
  GameObject* g = Make("tool");
  GameObject* other = Make("other");
  int done = 0, otherDone = 0;
  Tween::Move(g, {100, 0, 0}, 1.0).OnComplete([&] { ++done; });
  // After 10 frames this one is still waiting out its delay. Cancel must remove it too, which is
  // why the scale is later expected to be untouched.
  Tween::Scale(g, 3.f, 1.0).Delay(0.5).OnComplete([&] { ++done; });
  Tween::Move(other, {100, 0, 0}, 1.0).OnComplete([&] { ++otherDone; });
  Frames(10);
  const Vec3 stoppedAt = g->transform.position();
  EXPECT_TRUE(Tween::IsTweening(g));
  Tween::Cancel(g);
  EXPECT_FALSE(Tween::IsTweening(g));
  EXPECT_TRUE(Tween::IsTweening(other));
  // Long enough for both cancelled requests to have ended had they survived, and for the other
  // object's tween to complete normally.
  Frames(120);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(otherDone, 1);
  EXPECT_EQ(g->transform.position(), stoppedAt);
  EXPECT_EQ(g->transform.localScale(), Vec3::One());
  EXPECT_EQ(tweens().requestCount(), 0u);
}

TEST_F(RequestsTest, ARequestOnAnObjectDestroyedMidTweenEndsSilently) {
  GameObject* g = Make("tool");
  GameObject* waiting = Make("waiting");
  int done = 0;
  Tween::Move(g, {100, 0, 0}, 1.0).OnComplete([&] { ++done; });
  Tween::Move(waiting, {100, 0, 0}, 1.0).Delay(0.5).OnComplete([&] { ++done; });
  // A third of a second: the first tween is under way while the second is still inside its 0.5 s
  // delay, so both states are covered when the objects are destroyed.
  Frames(20);
  engine().Destroy(g);
  engine().Destroy(waiting);
  Frames(120);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Errors(), 0u);
  EXPECT_EQ(tweens().requestCount(), 0u);
  EXPECT_EQ(tweens().runningCount(), 0u);
  // A request on an object already on its way out is refused quietly.
  GameObject* doomed = Make("doomed");
  engine().Destroy(doomed);
  // The null handle alone signals the refusal; unlike a null object, a doomed one adds no error to
  // the log.
  EXPECT_TRUE(Tween::Move(doomed, {1, 1, 0}).IsNull());
  engine().Step();
  EXPECT_EQ(Errors(), 0u);
}

// Both tweens end on the same frame, so b's completion is already due when a's runs and destroys
// b. It must still be held back, which relies on completions running in the order of the requests.
TEST_F(RequestsTest, ACompletionThatDestroysAnotherTweensObjectStopsItsCompletion) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  int bDone = 0;
  Tween::Move(a, {10, 0, 0}, 0.5).OnComplete([&] { engine().Destroy(b); });
  Tween::Move(b, {10, 0, 0}, 0.5).OnComplete([&] { ++bDone; });
  Frames(60);
  EXPECT_EQ(bDone, 0);
  EXPECT_EQ(Errors(), 0u);
}

struct Owner : mv::Behaviour {
  MV_SCRIPT(Owner)
 public:
  void Landed() { ++landed; }
  int landed = 0;
};

TEST_F(RequestsTest, ALinkedOwnerThatIsGoneStopsTheTween) {
  GameObject* tool = Make("tool");
  GameObject* ownerObj = Make("manager");
  Owner* owner = ownerObj->AddComponent<Owner>();
  int fired = 0;
  // The owner is captured as a raw pointer, which does not keep it alive. Link is what ties the
  // completion to the owner's lifetime.
  Tween::Move(tool, {100, 0, 0}, 0.5).Link(owner).OnComplete([owner, &fired] {
    ++fired;
    owner->Landed();  // would touch a freed script without the link
  });
  Frames(10);
  engine().Destroy(ownerObj);
  Frames(60);
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(Tween::IsTweening(tool));
  // Ten frames into the default ease x is already about 90, so the comparison only proves that the
  // tween did not reach its end.
  EXPECT_LT(tool->transform.position().x, 100.f) << "it stopped where it was";
}

TEST_F(RequestsTest, CancellingOrLinkingOneTweenAfterOthersEndedTouchesOnlyThatOne) {
  // The short ones end first; the long ones go on, and each is then reached
  // by its own handle.
  std::vector<GameObject*> objs;
  std::vector<mv::TweenHandle> handles;
  for (int i = 0; i < 6; ++i) {
    objs.push_back(Make("t" + std::to_string(i)));
    // Short and long tweens alternate, so the ones that end lie between the ones that go on. A
    // handle that relied on a position among the running tweens would now reach the wrong one.
    handles.push_back(Tween::Move(objs.back(), {100, 0, 0}, i % 2 == 0 ? 0.1 : 1.0).Ease(Ease::Linear));
  }
  GameObject* ownerObj = Make("manager");
  Owner* owner = ownerObj->AddComponent<Owner>();
  Frames(12);  // 0.2 s: tweens 0, 2 and 4 are over
  EXPECT_EQ(tweens().runningCount(), 3u);
  handles[3].Cancel();
  handles[5].Link(owner);
  engine().Destroy(ownerObj);
  const float stopped3 = objs[3]->transform.position().x;
  // Gives the linked tween a few frames to stop after its owner is destroyed. The value is sampled
  // after that and must then stay put.
  Frames(3);
  const float stopped5 = objs[5]->transform.position().x;
  Frames(60);
  EXPECT_EQ(objs[3]->transform.position().x, stopped3);
  EXPECT_EQ(objs[5]->transform.position().x, stopped5);
  EXPECT_LT(stopped5, 100.f);
  // The control: tween 1 was neither cancelled nor linked, so it must run its full second while
  // its neighbours stop.
  EXPECT_EQ(objs[1]->transform.position(), (Vec3{100, 0, 0}));
  for (int i : {0, 2, 4}) EXPECT_EQ(objs[i]->transform.position(), (Vec3{100, 0, 0})) << i;
  EXPECT_EQ(tweens().runningCount(), 0u);
}

// ---- completions that start tweens -------------------------------------------------------

TEST_F(RequestsTest, ACompletionCanChainANewTweenOnTheSameObject) {
  GameObject* g = Make("tool");
  std::vector<int> legEnds;
  int frame = 0;
  // Four legs around a square, each started by the completion of the one before.
  const Vec3 corners[] = {{100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 0}};
  // The function refers to itself by reference and so must outlive every leg, while `i` is copied
  // because each completion needs its own index.
  std::function<void(int)> leg = [&](int i) {
    Tween::Move(g, corners[i], 0.5).Ease(Ease::Linear).OnComplete([&, i] {
      legEnds.push_back(frame);
      EXPECT_EQ(g->transform.position(), corners[i]);
      if (i + 1 < 4) leg(i + 1);
    });
  };
  leg(0);
  for (frame = 1; frame <= 200; ++frame) {
    engine().Step();
    if (frame == 45) {  // half way along the second leg
      EXPECT_NEAR(g->transform.position().x, 100, 1e-3);
      EXPECT_NEAR(g->transform.position().y, 50, 0.01);
    }
  }
  // Each new leg counts from the frame of the completion that made it.
  EXPECT_EQ(legEnds, (std::vector<int>{30, 60, 90, 120}));
  EXPECT_EQ(tweens().requestCount(), 0u);
}

TEST_F(RequestsTest, ACompletionThatCancelsOrReplacesOtherTweensIsSafe) {
  std::vector<GameObject*> objs;
  for (int i = 0; i < 20; ++i) objs.push_back(Make("o" + std::to_string(i)));
  int done = 0;
  // All end in the same frame; each completion replaces the next object's
  // request with a new one and cancels the one after.
  for (int i = 0; i < 20; ++i)
    Tween::Move(objs[i], {1, 0, 0}, 0.2).OnComplete([&, i] {
      ++done;
      // The replacements have no completion, so they cannot add to `done`. Object 1 gets its new
      // request from the first completion, and no later completion cancels it, which is why it
      // ends on 2.
      if (i + 1 < 20) Tween::Move(objs[i + 1], {2, 0, 0}, 0.2);
      if (i + 2 < 20) Tween::Cancel(objs[i + 2]);
    });
  Frames(60);
  // Completions of one frame were all due before any of them ran.
  EXPECT_EQ(done, 20);
  EXPECT_EQ(objs[0]->transform.position().x, 1.f);
  EXPECT_EQ(objs[1]->transform.position().x, 2.f) << "the new request ran to its end";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(RequestsTest, AThrowingCompletionIsLoggedAndTheOthersStillRun) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  // An empty reference: using -> on it in the completion raises the MissingReference that the last
  // check looks for, and the log entry must name the object whose completion threw.
  mv::Ref<GameObject> gone;
  int bDone = 0;
  Tween::Move(a, {1, 0, 0}, 0.1).OnComplete([&] { gone->SetActive(false); });
  Tween::Move(b, {1, 0, 0}, 0.1).OnComplete([&] { ++bDone; });
  Frames(10);
  EXPECT_EQ(bDone, 1);
  EXPECT_TRUE(mv::Log::Contains("MissingReference in a tween completion on 'a'", mv::LogLevel::Error));
}

// ---- bad input -----------------------------------------------------------------------------

TEST_F(RequestsTest, BadRequestsAreLoggedAndNeverCrash) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(Tween::Move(nullptr, {1, 2, 0}).IsNull());
  EXPECT_TRUE(mv::Log::Contains("Tween.Move: no object given", mv::LogLevel::Error));
  GameObject* g = Make("tool");
  EXPECT_TRUE(Tween::Move(g, {std::nanf(""), 0, 0}).IsNull());
  EXPECT_TRUE(mv::Log::Contains("the target is not a number", mv::LogLevel::Error));
  // A negative or NaN duration or delay counts as 0: the tween ends on the next tick.
  int done = 0;
  // The three unusable values here, -1, NaN and -3, account for the three or more warnings
  // expected below.
  Tween::Scale(g, 2.f, -1).OnComplete([&] { ++done; });
  Tween::Rotate(g, 45.f, nan).Delay(-3).OnComplete([&] { ++done; });
  engine().Step();
  EXPECT_EQ(done, 2);
  EXPECT_EQ(g->transform.localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(g->transform.rotation(), 45.f);
  EXPECT_GE(mv::Log::Count("is not a usable number of seconds", mv::LogLevel::Warning), 3u);
  // A handle of a request that is over does nothing.
  mv::TweenHandle h = Tween::Move(g, {5, 0, 0}, 0.1);
  // Ten frames outlast the 0.1 s tween, so the handle is stale by the time it is used.
  Frames(10);
  EXPECT_FALSE(h.active());
  // Every call on a finished handle has to return something that can be chained further. The
  // completion attached here must not run, so `done` stays at 2.
  h.Delay(1).Ease(Ease::InBack).OnComplete([&] { ++done; }).Cancel();
  Frames(10);
  EXPECT_EQ(done, 2);
}

}  // namespace
