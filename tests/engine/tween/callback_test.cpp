// Completions hold their captures in place when small and on the heap when
// large; either way the captures are destroyed exactly once, whether the
// completion runs or its tween is replaced, dropped, cancelled or loses its
// object, and the call reaches the captured state.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "engine/tween/callback.h"
#include "engine/tween/tween.h"
#include "tween_test_support.h"

namespace {

using mv::GameObject;
using mv::Tween;
using mv::TweenCallback;

struct Counted {
  static inline int alive = 0;
  int* calls;
  explicit Counted(int* c) : calls(c) { ++alive; }
  Counted(const Counted& o) noexcept : calls(o.calls) { ++alive; }
  Counted(Counted&& o) noexcept : calls(o.calls) { ++alive; }
  ~Counted() { --alive; }
};

template <std::size_t Pad>
TweenCallback MakeCallback(int* calls) {
  return [c = Counted(calls), pad = std::array<char, Pad>{}]() { *c.calls += 1 + pad[0]; };
}

TEST(TweenCallbackTest, SmallCapturesStayInPlaceAndLargeOnesGoToTheHeap) {
  int calls = 0;
  TweenCallback small = MakeCallback<8>(&calls);
  TweenCallback large = MakeCallback<200>(&calls);
  TweenCallback wrapped = std::function<void()>([&] { ++calls; });
  EXPECT_TRUE(small.isInline());
  EXPECT_FALSE(large.isInline());
  EXPECT_TRUE(wrapped.isInline()) << "a std::function fits";
  TweenCallback moved = std::move(large);
  EXPECT_FALSE(static_cast<bool>(large));
  small();
  moved();
  wrapped();
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(static_cast<bool>(TweenCallback(std::function<void()>())));
  EXPECT_FALSE(static_cast<bool>(TweenCallback(static_cast<void (*)()>(nullptr))));
}

class CompletionLifetimeTest : public mvtest::TweenTest {};

TEST_F(CompletionLifetimeTest, CapturesAreDestroyedOnceHoweverTheTweenEnds) {
  struct Case {
    const char* how;
    std::function<void(GameObject*)> end;  // after the request with the counted completion
    int calls;
  };
  const Case cases[] = {
      {"runs", [](GameObject*) {}, 1},
      {"replaced", [](GameObject* g) { Tween::Move(g, {-5, 0, 0}, 0.2); }, 0},
      {"dropped", [](GameObject* g) { Tween::Move(g, {5, 5, 0}, 0.2); }, 1},
      {"cancelled", [](GameObject* g) { Tween::Cancel(g); }, 0},
      {"object destroyed", [](GameObject* g) { mv::Destroy(g); }, 0},
  };
  for (bool large : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.how) + (large ? ", heap" : ", in place"));
      GameObject* g = Make("g");
      int calls = 0;
      Tween::Move(g, {5, 5, 0}, 0.2).OnComplete(large ? MakeCallback<200>(&calls) : MakeCallback<8>(&calls));
      Tween::Move(g, {5, 5, 0}, 0.2).OnComplete(large ? MakeCallback<200>(&calls) : MakeCallback<8>(&calls));
      EXPECT_EQ(Counted::alive, 2);
      engine().Step();  // the second, identical request is dropped
      EXPECT_EQ(Counted::alive, 1);
      c.end(g);
      Frames(30);
      EXPECT_EQ(calls, c.calls);
      EXPECT_EQ(Counted::alive, 0);
      if (std::string(c.how) != "object destroyed") mv::Destroy(g);
      engine().Step();
    }
  }
}

TEST_F(CompletionLifetimeTest, ClosingTheEngineReleasesWaitingCompletions) {
  int calls = 0;
  Tween::Move(Make("g"), {1, 0, 0}, 1.0).Delay(10).OnComplete(MakeCallback<200>(&calls));
  engine().Step();
  EXPECT_EQ(Counted::alive, 1);
  engine_.reset();
  EXPECT_EQ(Counted::alive, 0);
  EXPECT_EQ(calls, 0);
  Restart();  // the fixture tears a running engine down
}

}  // namespace
