// Calls by name to other objects' scripts, and missing references skipping the
// rest of one operation only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "support/engine_fixture.h"

namespace {

// Counts its calls and keeps the arguments in order of arrival, so a test can check both that a
// call came and what it carried.
struct Receiver : mv::Behaviour {
  MV_SCRIPT(Receiver)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<Receiver>& m) {
    m.Add("EnableTool", &Receiver::EnableTool).Add("ToolsBack", &Receiver::ToolsBack);
  }
  void EnableTool(int slot) { slots.push_back(slot); }
  void ToolsBack() { ++back; }
  std::vector<int> slots;
  int back = 0;
};

// Shares only "ToolsBack" with Receiver, which lets a test tell a call that reaches every script
// from one that reaches some.
struct OtherReceiver : mv::Behaviour {
  MV_SCRIPT(OtherReceiver)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<OtherReceiver>& m) { m.Add("ToolsBack", &OtherReceiver::ToolsBack); }
  void ToolsBack() { ++back; }
  int back = 0;
};

// Work leaves a mark on each side of its use of `target`, so `done` shows how far each call got.
struct Fragile : mv::Behaviour {
  MV_SCRIPT(Fragile)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<Fragile>& m) { m.Add("Work", &Fragile::Work); }
  mv::Ref<mv::GameObject> target;
  std::vector<std::string> done;
  void Work() {
    done.push_back("first");
    target->SetActive(false);  // throws when the target is gone
    done.push_back("second");
  }
  void Update() override { ++updates; }
  int updates = 0;
};

struct Seq : mv::Behaviour {
  MV_SCRIPT(Seq)
 public:
  // The registered name differs from the method's own: callers by name must use this string, not
  // "Close".
  static void RegisterMethods(mv::MethodTableBuilder<Seq>& m) { m.Add("CloseHeartBlockPopup", &Seq::Close); }
  mv::Routine Close() {
    // Counted before the first wait, so a caller can see the start without running a frame.
    ++started;
    co_await mv::Wait(0.2);
    ++finished;
  }
  int started = 0, finished = 0;
};

class MessagesTest : public mvtest::EngineTest {};

TEST_F(MessagesTest, AMessageReachesEveryScriptThatHasTheMethod) {
  auto* g = engine().CreateObject("Manager");
  auto* a = g->AddComponent<Receiver>();
  auto* b = g->AddComponent<OtherReceiver>();
  auto* c = g->AddComponent<Receiver>();
  EXPECT_EQ(mv::SendMessage(*g, "ToolsBack"), 3);
  EXPECT_EQ(a->back + b->back + c->back, 3);
  // Two of the three scripts register "EnableTool", so the count is 2 and OtherReceiver is passed
  // over without an error.
  EXPECT_EQ(mv::SendMessage(*g, "EnableTool", mv::Arg(4)), 2);
  EXPECT_EQ(a->slots, std::vector<int>{4});
  EXPECT_EQ(c->slots, std::vector<int>{4});
  EXPECT_EQ(mv::SendMessage(*g, "ShowWellDonePopup"), 0);
  EXPECT_TRUE(mv::Log::Contains("SendMessage ShowWellDonePopup has no receiver on Manager", mv::LogLevel::Error));
}

TEST_F(MessagesTest, AMissingReferenceSkipsTheRestOfThatOperationOnly) {
  auto* g = engine().CreateObject("tool");
  auto* f = g->AddComponent<Fragile>();
  auto* target = engine().CreateObject("target");
  f->target = target;
  engine().Step();
  mv::Destroy(target);
  // This step runs before Work is scheduled, so both calls below find the target already
  // destroyed.
  engine().Step();

  f->Invoke("Work", 0.0);
  // Still pending when the first call fails; its own "first" in `done` proves that the failure did
  // not cancel it.
  f->Invoke("Work", 0.1);
  engine().RunFor(0.3);
  // Both calls ran up to the missing object; neither ran past it.
  EXPECT_EQ(f->done, (std::vector<std::string>{"first", "first"}));
  EXPECT_EQ(mv::Log::Count("MissingReference in Fragile.Work on 'tool'", mv::LogLevel::Error), 2u);
  // The script goes on living: its updates keep coming.
  const int before = f->updates;
  engine().Step();
  EXPECT_EQ(f->updates, before + 1);
}

TEST_F(MessagesTest, CallingAStepSequenceByNameStartsIt) {
  auto* g = engine().CreateObject("popups");
  auto* s = g->AddComponent<Seq>();
  EXPECT_EQ(mv::SendMessage(*g, "CloseHeartBlockPopup"), 1);
  EXPECT_EQ(s->started, 1);
  // 0.3 s outlasts the 0.2 s wait in Close, leaving time for the line after it to run.
  engine().RunFor(0.3);
  EXPECT_EQ(s->finished, 1);
}

}  // namespace
