// Recording the pointer and replaying it: the replay is the same run again,
// frame for frame; bad recordings are refused with the line at fault.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/record_replay.h"
#include "app/runner.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/image.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using medivane::app::Options;

// Shared by every Follower and run in this program. Run clears it before a run and copies it into
// the RunResult afterwards, so one run's notes never mix with the next one's.
std::vector<std::string> g_log;

// Follows the finger, a little unsteadily (the seeded random numbers).
struct Follower : mv::Behaviour, mv::PointerHandler {
  MV_SCRIPT(Follower)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<Follower>&) {}
  // Down and Up are asked for besides the drag events, so a press that never moves still leaves
  // notes; the real-clock test counts on exactly that.
  mv::PointerEventMask HandledPointerEvents() const override {
    return mv::kDragEvents | mv::MaskOf(mv::PointerEvent::Down) | mv::MaskOf(mv::PointerEvent::Up);
  }
  // The frame number comes first, so two equal logs mean the same calls in the same order on the
  // same frames, with positions equal to the six decimals std::to_string prints.
  void Note(const char* what, mv::Vec2 p) {
    g_log.push_back(std::to_string(mv::Time::frameCount()) + " " + what + " " + std::to_string(p.x) + "," +
                    std::to_string(p.y));
  }
  void OnPointerDown(const mv::PointerEventData& e) override { Note("down", e.position); }
  void OnPointerUp(const mv::PointerEventData& e) override { Note("up", e.position); }
  void OnBeginDrag(const mv::PointerEventData& e) override { Note("begin", e.position); }
  void OnDrag(const mv::PointerEventData& e) override {
    // The jitter ties the box's path to the seed: a replay matches only when it starts from the
    // same seed and draws as many numbers in the same order.
    transform().SetPosition({e.position.x + mv::Random::Range(-3.f, 3.f), e.position.y, 0});
    // Notes where the box ended up rather than where the pointer is, so the random part shows in
    // the log too.
    Note("drag", transform().position().xy());
  }
  void OnEndDrag(const mv::PointerEventData& e) override { Note("end", e.position); }
};

// The box is the only thing the finger can press, and Run looks it up by the name "Box" when the
// run is over.
void BuildDragScene(mv::Scene& s) {
  auto* box = s.CreateObject("Box");
  box->transform.SetSize({200, 200});
  box->AddComponent<mv::Image>("");
  box->AddComponent<Follower>();
}

// Live input for the recorded run: pushed at the end of a frame, taken at
// the start of the next, as the window's events would be.
struct FakeFinger : mv::EngineSystem {
  void Render() override {
    const auto f = mv::Time::frameCount();
    if (f == 5) mv::PointerQueue::Push(mv::PointerAction::Down, {0, 0});
    // 30 moves, the last at frame 35: 30 * 10.1 = 303 and 30 * -4.3 = -129, which is where the
    // finger is then lifted.
    if (f > 5 && f <= 35) mv::PointerQueue::Push(mv::PointerAction::Move, {(f - 5) * 10.1f, (f - 5) * -4.3f});
    if (f == 36) mv::PointerQueue::Push(mv::PointerAction::Up, {303, -129});
    // The first stroke left the box within 3 of x = 303 at y = -129, so this press lands on it
    // again and the second stroke drags it too. Changing one stroke means checking the other.
    if (f == 50) mv::PointerQueue::Push(mv::PointerAction::Down, {300, -130});
    // 20 moves, the last at frame 70: 300 - 20 * 17.7 = -54 and -130 + 20 = -110, again the point
    // of release.
    if (f > 50 && f <= 70) mv::PointerQueue::Push(mv::PointerAction::Move, {300 - (f - 50) * 17.7f, -130.f + (f - 50)});
    if (f == 71) mv::PointerQueue::Push(mv::PointerAction::Up, {-54, -110});
  }
};

// What two runs are compared by. It holds copies, since the engine is gone when Run returns and
// the next Run clears the log.
struct RunResult {
  mv::Vec3 box;
  std::uint64_t frames;
  double time;
  std::vector<std::string> log;
};

class RecordReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = mvtest::MakeTempDir("medivane-replay");
    // The level is global to the program, so TearDown puts Info back for the tests that follow.
    mv::Log::SetPrintLevel(mv::LogLevel::Off);
    g_log.clear();
  }
  void TearDown() override {
    std::error_code ec;
    // With an error code a failed removal does not throw out of TearDown.
    fs::remove_all(dir_, ec);
    mv::Log::SetPrintLevel(mv::LogLevel::Info);
  }
  // Plays one whole run on an engine of its own. The options come by value, so the headless flag
  // and the default scene set here do not reach the caller's copy.
  RunResult Run(Options o, bool finger) {
    g_log.clear();
    mv::EngineConfig cfg;
    cfg.dataDir = dir_ / "data";
    // The engine takes its seed here, before RunHeadless sees the options; a replay's header must
    // therefore be applied before Run is called.
    cfg.seed = o.seed;
    mv::Engine engine(cfg);
    engine.RegisterScene("Drag", BuildDragScene);
    // Only a recorded run gets the live finger; in a replay the notes have to come from the file
    // alone.
    if (finger) engine.AddSystem(std::make_unique<FakeFinger>());
    o.headless = true;
    o.scene = o.scene.empty() ? "Drag" : o.scene;
    EXPECT_EQ(medivane::app::RunHeadless(engine, o), 0);
    mv::GameObject* box = engine.Find("Box");
    // A missing box reads as the origin, which the recorded run's distance check then rejects.
    return {box ? box->transform.position() : mv::Vec3{}, mv::Time::frameCount(), mv::Time::unscaledTime(), g_log};
  }
  fs::path dir_;
};

TEST_F(RecordReplay, AReplayIsTheRecordedRunFrameForFrame) {
  Options rec;
  rec.seed = 7;
  rec.quitAfter = 1.5;
  rec.record = (dir_ / "runs" / "drag.rec").string();  // the folder is made
  const RunResult recorded = Run(rec, true);
  // The first stroke alone gives about 34 notes (30 drags, begin, end, down and up), so more than
  // 40 means the second was followed as well.
  ASSERT_GT(recorded.log.size(), 40u);
  ASSERT_GT(recorded.box.Distance({0, 0, 0}), 30.f) << "the finger moved the box";

  // What the replay is told comes from the file, as the command line does it.
  Options play;
  // No quitting time is given here: the equal frame counts below show that the recording also says
  // when to stop.
  play.replay = rec.record;
  std::string error;
  ASSERT_TRUE(medivane::app::ApplyReplayHeader(play, error)) << error;
  EXPECT_EQ(play.seed, 7u);
  EXPECT_EQ(play.scene, "Drag");
  const RunResult replayed = Run(play, false);
  EXPECT_EQ(replayed.frames, recorded.frames);
  EXPECT_DOUBLE_EQ(replayed.time, recorded.time);
  EXPECT_EQ(replayed.box, recorded.box);
  EXPECT_EQ(replayed.log, recorded.log);

  // Without the recording the same run sees no finger at all.
  Options idle;
  idle.seed = 7;
  idle.quitAfter = 1.5;
  // Same seed and length but neither finger nor file, so an empty log proves that the replay's
  // notes came from the recording.
  EXPECT_TRUE(Run(idle, false).log.empty());
}

// With step=0 in the header each frame's length comes from its own "t" line, and the "p" lines of
// that frame follow it.
TEST_F(RecordReplay, ARealClockRecordingReplaysWithItsOwnSteps) {
  const fs::path file = dir_ / "real.rec";
  std::ofstream(file) << "medivane-recording 1 seed=3 step=0 patient=0 gameplay=0 scene=Drag\n"
                         "t 1 0.01\n"
                         "t 2 0.03\n"
                         "p 2 D 0 0\n"
                         "t 3 0.05\n"
                         "p 3 U 0 0\n"
                         "t 4 0.2\n"
                         "end 4\n";
  Options play;
  play.replay = file.string();
  std::string error;
  ASSERT_TRUE(medivane::app::ApplyReplayHeader(play, error)) << error;
  const RunResult r = Run(play, false);
  EXPECT_EQ(r.frames, 4u);
  // The 0.2 of frame 4 is cut to 0.1, so the sum is 0.19 and not 0.29.
  EXPECT_NEAR(r.time, 0.01 + 0.03 + 0.05 + 0.1, 1e-9) << "a step over 0.1 s counts as 0.1 s, live or replayed";
  // The finger goes down and up on one spot, so there are no drag notes in between.
  ASSERT_EQ(r.log.size(), 2u);
  EXPECT_EQ(r.log[0].substr(0, 7), "2 down ");
  EXPECT_EQ(r.log[1].substr(0, 5), "3 up ");
}

// The error must contain both `line` and `why`; the rest of its wording is free to change.
struct BadCase {
  const char* text;
  const char* line;
  const char* why;
};

TEST(ParseRecording, RefusesBadFilesNamingTheLine) {
  const std::string h = "medivane-recording 1 seed=1 step=0.02 scene=A\n";
  const BadCase cases[] = {
      {"", "line 0", "empty"},
      {"hello world\n", "line 1", "not a Medivane recording"},
      {"medivane-recording 2 seed=1 step=0 scene=A\n", "line 1", "version 2"},
      {"medivane-recording 1 step=0 scene=A\n", "line 1", "needs seed="},
      {"medivane-recording 1 seed=x step=0 scene=A\n", "line 1", "bad seed"},
      {"medivane-recording 1 seed=1 step=5 scene=A\n", "line 1", "bad step"},
      {"medivane-recording 1 seed=1 step=0 scene=A colour=red\n", "line 1", "unknown header field"},
      {"p 0 D 1 2\n", "line 2", "bad frame number"},
      {"p 5 X 1 2\n", "line 2", "bad pointer action"},
      {"p 5 D 1 nan\n", "line 2", "bad position"},
      {"p 5 D 1\n", "line 2", "a sample line is"},
      {"p 5 D 1 2\n\n# a comment\np 4 D 1 2\n", "line 5", "comes after"},
      {"t 3 0.1\n", "line 2", "fixed-step"},
      {"end 3\np 4 D 0 0\n", "line 3", "nothing may follow"},
      {"p 9 D 0 0\nend 3\n", "line 3", "is before frame 9"},
      {"z 1\n", "line 2", "unknown line kind"},
      {"medivane-recording 1 seed=1 step=1e-300 scene=A\n", "line 1", "bad step '1e-300'"},
      {"medivane-recording 1 seed=1 step=0.00009 scene=A\n", "line 1", "bad step"},
      {"end 18446744073709551615\n", "line 2", "frame 18446744073709551615 is beyond the last frame"},
      {"end 10000001\n", "line 2", "beyond the last frame a replay may reach (10000000)"},
      {"p 10000001 D 0 0\n", "line 2", "frame 10000001 is beyond"},
      {"t 10000001 0.1\n", "line 2", "frame 10000001 is beyond"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // rfind(prefix, 0) == 0 asks whether the text starts with the prefix. Texts with a first line
    // of their own, and the empty one, go in as they are; a new case starting any other way gets
    // the header.
    const std::string text = std::string(c.text).rfind("medivane", 0) == 0 || std::string(c.text).rfind("hello", 0) == 0 ||
                                     std::string(c.text).empty()
                                 ? c.text
                                 : h + c.text;
    medivane::app::Recording r;
    std::string error;
    EXPECT_FALSE(medivane::app::ParseRecording(text, r, error));
    EXPECT_NE(error.find(c.line), std::string::npos) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

TEST(ParseRecording, ReadsCommentsBlankLinesAndWindowsLineEndsAndKeepsExactNumbers) {
  medivane::app::Recording r;
  std::string error;
  ASSERT_TRUE(medivane::app::ParseRecording("# made by hand\r\n"
                                            "medivane-recording 1 seed=18446744073709551615 step=0.016 patient=2 "
                                            "gameplay=5 scene=5_HeartTransplant\r\n"
                                            "\r\n"
                                            "p 1 D 0.1 -2.5e-07\r\n"
                                            "p 1 M 3 4\r\n"
                                            "end 10\r\n",
                                            r, error))
      << error;
  EXPECT_EQ(r.header.seed, 18446744073709551615u);
  EXPECT_EQ(r.header.patient, 2);
  EXPECT_EQ(r.header.gameplay, 5);
  // A carriage return left on the header line would end up in the scene name and fail this.
  EXPECT_EQ(r.header.scene, "5_HeartTransplant");
  // Two samples in one frame are allowed and keep their order.
  ASSERT_EQ(r.samples.size(), 2u);
  // Compared exactly, not nearly: a replay needs the very float that was recorded.
  EXPECT_EQ(r.samples[0].sample.canvas.x, 0.1f);
  EXPECT_EQ(r.samples[0].sample.canvas.y, -2.5e-07f);
  EXPECT_EQ(r.samples[1].sample.action, mv::PointerAction::Move);
  EXPECT_TRUE(r.hasEnd);
  EXPECT_EQ(r.endFrame, 10u);
}

// The accepted side of the limits whose refused side is in the table above: frame 10000000 against
// 10000001, step 0.0001 against 0.00009.
TEST(ParseRecording, TheLongestReplayAndTheShortestStepAreRead) {
  medivane::app::Recording r;
  std::string error;
  ASSERT_TRUE(medivane::app::ParseRecording("medivane-recording 1 seed=1 step=0.0001 scene=A\n"
                                            "p 10000000 D 0 0\n"
                                            "end 10000000\n",
                                            r, error))
      << error;
  EXPECT_EQ(r.header.step, 0.0001);
  EXPECT_EQ(r.endFrame, 10000000u);
}

class RecordingFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = mvtest::MakeTempDir("medivane-recfile");
    mv::Log::SetPrintLevel(mv::LogLevel::Off);
    // The tests below search the log's entries, which are kept even with printing off, so those of
    // earlier tests must go first.
    mv::Log::Clear();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    mv::Log::SetPrintLevel(mv::LogLevel::Info);
  }
  fs::path dir_;
};

TEST_F(RecordingFile, OnlyARegularFileOfAtMost64MiBIsRead) {
  const fs::path fifo = dir_ / "pipe.rec", huge = dir_ / "huge.rec", fine = dir_ / "fine.rec";
  // Opening a pipe for reading normally blocks until someone opens it for writing; nobody does
  // here, so a reader that waits would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  {
    // The inner scope closes the stream, so the header is on disk before the file is resized.
    std::ofstream out(huge);
    out << "medivane-recording 1 seed=1 step=0.02 scene=A\n";
  }
  // 64 << 20 is 67108864 bytes; one more is the smallest size that must be refused.
  fs::resize_file(huge, (64u << 20) + 1);  // a header, then a hole that reads as NULs
  std::ofstream(fine) << "medivane-recording 1 seed=1 step=0.02 scene=A\nend 3\n";
  const struct {
    fs::path file;
    const char* says;
  } cases[] = {
      {fifo, "pipe.rec: not a regular file"},  // opened without waiting for a writer
      {"/dev/zero", "/dev/zero: not a regular file"},
      {dir_, "not a regular file"},
      {huge, "huge.rec: larger than 64 MiB"},
      {dir_ / "absent.rec", "cannot read"},
  };
  for (const auto& c : cases) {
    medivane::app::Recording r;
    std::string error;
    EXPECT_FALSE(medivane::app::ReadRecording(c.file, r, error)) << c.file;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.file << ": " << error;
  }
  medivane::app::Recording r;
  std::string error;
  // An ordinary small file with the same header is read, so the refusals above are due to the kind
  // or size of the file.
  ASSERT_TRUE(medivane::app::ReadRecording(fine, r, error)) << error;
  EXPECT_EQ(r.endFrame, 3u);
}

TEST_F(RecordingFile, ARecordingThatCannotBeWrittenWholeIsAnError) {
  medivane::app::InputSession session;
  medivane::app::RecordingHeader header;
  header.scene = "A";
  header.step = 0.02;
  std::string error;
  // /dev/full can be opened and fails only when written to, so starting the recording still
  // succeeds.
  ASSERT_TRUE(session.StartRecording("/dev/full", header, error)) << error;
  // The samples the frames take are written down as they are taken: far more than one buffer's worth.
  std::vector<mv::PointerSample> taken;
  // Buffered output reaches the device only when a buffer fills; with just a few samples the
  // failure would not show before the end.
  for (int i = 0; i < 5000; ++i) mv::PointerQueue::Push(mv::PointerAction::Move, {1.5f * i, -2.25f * i});
  // The session must already be recording at this point, as samples are written down when they are
  // taken from the queue.
  mv::PointerQueue::Drain(taken);
  ASSERT_EQ(taken.size(), 5000u);
  session.BeforeFrame();
  EXPECT_TRUE(mv::Log::Contains("it will be incomplete", mv::LogLevel::Error)) << "told at once, not only at the end";
  EXPECT_FALSE(session.Finish());
  EXPECT_TRUE(mv::Log::Contains("Writing the recording /dev/full failed", mv::LogLevel::Error));
  // Has to be checked before the good session below, which logs this very message.
  EXPECT_FALSE(mv::Log::Contains("Recording saved"));

  // The same header on a writable path, with no samples at all, finishes well and reports the file
  // as saved.
  medivane::app::InputSession good;
  const fs::path file = dir_ / "good.rec";
  ASSERT_TRUE(good.StartRecording(file, header, error)) << error;
  EXPECT_TRUE(good.Finish());
  EXPECT_TRUE(mv::Log::Contains("Recording saved to " + file.string(), mv::LogLevel::Info));
}

}  // namespace
