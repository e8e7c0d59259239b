// The finger used by tests and the autopilot: one sample a frame, blocking or
// fed from a plan while a coroutine waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/pointer_queue.h"
#include "input_test_support.h"

namespace {

using inputtest::Picture;
using inputtest::Recorder;
using mv::PointerAction;
using mv::PointerEvent;
using mv::Vec2;

// One sample as the event system took it from the queue, before it is turned into events such as
// clicks and drags.
struct Fed {
  std::uint64_t frame;
  PointerAction action;
  Vec2 at;
};

// Every sample the event system drains, with its frame.
class PointerDriverTest : public inputtest::InputTest {
 protected:
  void SetUp() override {
    inputtest::InputTest::SetUp();
    // The listener is a plain function without captures, so the list to fill travels through the
    // user pointer.
    mv::PointerQueue::SetListener(
        [](std::uint64_t frame, const mv::PointerSample& s, void* user) {
          static_cast<std::vector<Fed>*>(user)->push_back({frame, s.action, s.canvas});
        },
        &fed_);
  }
  void TearDown() override {
    // Removed while fed_ still exists, or the queue would keep a pointer into a destroyed fixture.
    mv::PointerQueue::SetListener(nullptr, nullptr);
    inputtest::InputTest::TearDown();
  }
  std::vector<Fed> fed_;
};

struct GestureCase {
  const char* name;
  void (*play)(mv::PointerDriver& f);
  // Idle has no samples at all; a drag in n steps has n + 2, for the press and the release.
  std::vector<PointerAction> samples;  // one per frame, in order
  Vec2 last;                           // where the last sample is
};

const GestureCase kGestureCases[] = {
    {"press", [](mv::PointerDriver& f) { f.Press({10, 20}); }, {PointerAction::Down}, {10, 20}},
    {"move in four steps",
     [](mv::PointerDriver& f) { f.MoveTo({400, 0}, 4); },
     {PointerAction::Move, PointerAction::Move, PointerAction::Move, PointerAction::Move},
     {400, 0}},
    {"tap", [](mv::PointerDriver& f) { f.Tap({-50, 50}); }, {PointerAction::Down, PointerAction::Up}, {-50, 50}},
    {"drag in three steps",
     [](mv::PointerDriver& f) { f.DragTo({0, 0}, {300, -300}, 3); },
     {PointerAction::Down, PointerAction::Move, PointerAction::Move, PointerAction::Move, PointerAction::Up},
     {300, -300}},
    {"idle", [](mv::PointerDriver& f) { f.Idle(3); }, {}, {0, 0}},
};

TEST_F(PointerDriverTest, EachGestureFeedsOneSampleAFrameAndReturnsWhenDone) {
  for (const GestureCase& c : kGestureCases) {
    SCOPED_TRACE(c.name);
    // Also drops the release that the end of the previous row may have fed.
    fed_.clear();
    mv::PointerDriver f;
    const std::uint64_t start = mv::Time::frameCount();
    c.play(f);
    const std::uint64_t frames = mv::Time::frameCount() - start;
    // An empty list stands for the idle row, which feeds nothing but still takes its 3 frames.
    EXPECT_EQ(frames, c.samples.empty() ? 3u : c.samples.size());
    ASSERT_EQ(fed_.size(), c.samples.size());
    for (std::size_t i = 0; i < fed_.size(); ++i) {
      EXPECT_EQ(fed_[i].action, c.samples[i]);
      // The first sample belongs to the frame after the call: a tap begun at frame 5 presses in
      // frame 6 and releases in frame 7.
      EXPECT_EQ(fed_[i].frame, start + 1 + i) << "sample " << i;
    }
    if (!fed_.empty()) {
      EXPECT_EQ(fed_.back().at, c.last);
    }
    EXPECT_FALSE(f.busy());
    // The press row leaves the pointer down, and the next row has to start with it up.
    if (f.held()) f.Release();
  }
}

TEST_F(PointerDriverTest, ADragMovesInEqualStepsAndLandsOnTheTarget) {
  mv::PointerDriver f;
  f.DragTo({-100, 0}, {200, 300}, 3);
  ASSERT_EQ(fed_.size(), 5u);
  // A third of (300, 300) is (100, 100) a step. The last point appears twice because the release
  // comes where the final move ended.
  const Vec2 expect[] = {{-100, 0}, {0, 100}, {100, 200}, {200, 300}, {200, 300}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(fed_[i].at.x, expect[i].x, 1e-3) << "sample " << i;
    EXPECT_NEAR(fed_[i].at.y, expect[i].y, 1e-3) << "sample " << i;
  }
  // Compared without tolerance, so rounding in the steps must not carry over into the final
  // position.
  EXPECT_EQ(fed_[3].at, (Vec2{200, 300})) << "the last step lands exactly";
}

// The autopilot's way: queue a gesture, wait frame by frame until it is fed.
struct Autopilot : mv::Behaviour {
  MV_SCRIPT(Autopilot)
 public:
  mv::Ref<mv::GameObject> tool, target;
  mv::PointerDriver finger;
  std::uint64_t doneFrame = 0;
  mv::Routine Play() {
    // Returns at once. The samples are fed one a frame while the loop below waits, so the
    // coroutine does not hold up the engine.
    finger.QueueDrag(*tool, *target, 6);
    while (finger.busy()) co_await mv::NextFrame();
    doneFrame = mv::Time::frameCount();
  }
};

// The frames of each event, counted from the press.
std::vector<std::pair<std::string, std::uint64_t>> Timeline(const Recorder& r) {
  std::vector<std::pair<std::string, std::uint64_t>> out;
  // Counting from the press makes runs that began at different frames comparable. With nothing
  // heard the loop body does not run, so front() is not called on an empty list.
  for (auto& h : r.heard) out.emplace_back(inputtest::Kind(h.event), h.frame - r.heard.front().frame);
  return out;
}

TEST_F(PointerDriverTest, AQueuedGesturePlaysFromACoroutineAsTheBlockingOneDoes) {
  auto* tool = Picture(nullptr, "Tool", {-400, 0}, {100, 100});
  auto* target = Picture(nullptr, "Target", {400, 0}, {100, 100});
  auto* rec = Listen(tool);

  // Eight samples give ten events, because begin drag comes with the first move and end drag with
  // the release. The Recorder moves nothing, so the tool is in the same place for the second run.
  finger.Drag(*tool, *target, 6);
  const auto blocking = Timeline(*rec);
  ASSERT_EQ(blocking.size(), 10u);  // down, begin drag, 6 drags, up, end drag
  rec->heard.clear();

  auto* pilotObj = engine().CreateObject("Autopilot");
  auto* pilot = pilotObj->AddComponent<Autopilot>();
  pilot->tool = tool;
  pilot->target = target;
  pilot->StartCoroutine(pilot->Play());
  EXPECT_TRUE(rec->heard.empty()) << "queuing plays nothing yet";
  // The 2.0 limits the wait, so a gesture that never finishes fails the test instead of hanging
  // it.
  ASSERT_TRUE(engine().RunUntil([&] { return pilot->doneFrame != 0; }, 2.0));
  EXPECT_EQ(Timeline(*rec), blocking);
  EXPECT_EQ(pilot->doneFrame, rec->heard.back().frame) << "the wait ends in the frame of the release";
}

// Calls a blocking gesture from Update, where it cannot run frames of its own because one is
// already running.
struct Impatient : mv::Behaviour {
  MV_SCRIPT(Impatient)
 public:
  mv::PointerDriver finger;
  bool tapped = false;
  void Update() override {
    if (tapped) return;
    // Set before the tap, so that Update would not tap again if it were entered while Tap is
    // running.
    tapped = true;
    finger.Tap({0, 0});
  }
};

TEST_F(PointerDriverTest, ABlockingGestureInsideAFrameIsLoggedAndPlaysOnTheComingFrames) {
  auto* button = Picture(nullptr, "Play", {0, 0}, {200, 100})->AddComponent<mv::Button>();
  engine().CreateObject("Script")->AddComponent<Impatient>();
  const std::uint64_t start = mv::Time::frameCount();
  engine().Step();
  EXPECT_EQ(mv::Time::frameCount(), start + 1) << "no frame ran inside the frame";
  EXPECT_TRUE(mv::Log::Contains("inside a frame", mv::LogLevel::Error));
  // The tap was only queued during that frame; its press and its release take one each of the next
  // two.
  EXPECT_EQ(button->clicks(), 0u);
  engine().Step();
  engine().Step();
  EXPECT_EQ(button->clicks(), 1u);
}

TEST_F(PointerDriverTest, CancellingDropsTheRestButAHeldPointerStaysHeld) {
  auto* tool = Picture(nullptr, "Tool", {0, 0}, {100, 100});
  auto* rec = Listen(tool);
  // Steps of 50 units: the four frames below feed the press and the moves to 50, 100 and 150,
  // leaving six moves and the release to be dropped.
  finger.QueueDragTo({0, 0}, {500, 0}, 10);
  for (int i = 0; i < 4; ++i) engine().Step();
  finger.Cancel();
  engine().Step();
  EXPECT_EQ(rec->Count(PointerEvent::Drag), 3);
  // Cancel feeds no release, so the event system and the finger must still agree that the pointer
  // is down.
  EXPECT_TRUE(events().pointerHeld());
  EXPECT_TRUE(finger.held());
  EXPECT_EQ(finger.position(), (Vec2{150, 0}));
  // Lets go where the pointer stopped, so the drag ends at 150 and not at the planned 500.
  finger.Release();
  EXPECT_EQ(rec->Count(PointerEvent::EndDrag), 1);
  EXPECT_EQ(rec->heard.back().position, (Vec2{150, 0}));
}

}  // namespace
