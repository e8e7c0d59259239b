// Enter, stay and exit as a tool is dragged over a target: how many, on which
// step, to whom, and in what order.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "physics_test_support.h"

namespace {

using mv::GameObject;
using mv::Vec2;
using physics_test::Heard;
using physics_test::PhysicsTest;
using physics_test::Recorder;

// Moves its object along x at a steady speed every frame, like a drag.
struct Slider : mv::Behaviour {
  MV_SCRIPT(Slider)
 public:
  float speed = 0;
  void Update() override {
    auto p = transform().position();
    p.x += speed * static_cast<float>(mv::Time::deltaTime());
    transform().SetPosition(p);
  }
};

// Asks the geometry at each fixed step (fixed updates run just before the
// trigger pass, and nothing moves in between) which steps have the two boxes
// overlapping.
struct OverlapProbe : mv::Behaviour {
  MV_SCRIPT(OverlapProbe)
 public:
  mv::Ref<mv::BoxCollider2D> a, b;
  std::vector<std::uint64_t> overlapSteps;
  void FixedUpdate() override {
    // The pass about to run is step steps()+1.
    if (mv::PhysicsSystem::Overlaps(*a, *b)) overlapSteps.push_back(physics_test::PhysicsSteps() + 1);
  }
};

class TriggerEventsTest : public PhysicsTest {};

TEST_F(TriggerEventsTest, DragAcrossATargetGivesOneEnterAStayPerLaterStepAndOneExit) {
  struct Case {
    const char* name;
    double frameStep;
    float speed;
  } cases[] = {
      {"60 fps", 1.0 / 60.0, 400},
      {"20 fps: two or three fixed steps a frame", 1.0 / 20.0, 400},
      {"144 fps, slow", 1.0 / 144.0, 150},
      {"30 fps, fast", 1.0 / 30.0, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    GameObject* target = Target("Target", {0, 0}, {100, 100});
    GameObject* tool = Tool("Tool", {-300, 10}, {50, 50});
    tool->AddComponent<Slider>()->speed = c.speed;
    auto* probe = target->AddComponent<OverlapProbe>();
    probe->a = &Collider(tool);
    probe->b = &Collider(target);

    engine().RunFor(600.0 / c.speed, c.frameStep);

    // The geometry says the boxes overlap on a run of consecutive steps whose
    // length matches the 150 units of overlap at this speed.
    const auto& on = probe->overlapSteps;
    ASSERT_FALSE(on.empty());
    EXPECT_EQ(on.back() - on.front() + 1, on.size()) << "overlap steps are consecutive";
    const double expectSteps = 150.0 / c.speed / mv::Time::fixedDeltaTime;
    EXPECT_NEAR(static_cast<double>(on.size()), expectSteps, 1.01);

    for (const char* self : {"Tool", "Target"}) {
      SCOPED_TRACE(self);
      std::vector<Heard> mine;
      for (const Heard& h : heard)
        if (h.self == self) mine.push_back(h);
      ASSERT_EQ(mine.size(), on.size() + 1);  // enter, stays, exit
      EXPECT_EQ(mine.front().kind, 'E');
      EXPECT_EQ(mine.front().step, on.front());
      for (std::size_t i = 1; i + 1 < mine.size(); ++i) {
        EXPECT_EQ(mine[i].kind, 'S');
        EXPECT_EQ(mine[i].step, on.front() + i) << "one stay per step, no gaps, no repeats";
      }
      EXPECT_EQ(mine.back().kind, 'X');
      EXPECT_EQ(mine.back().step, on.back() + 1);
      EXPECT_EQ(mine.front().other, std::string(self) == "Tool" ? "Target" : "Tool");
    }
    mv::Destroy(target);
    mv::Destroy(tool);
    engine().Step();
  }
}

TEST_F(TriggerEventsTest, BothObjectsHearEachEventWithTheOtherColliderAndTheBodyFirst) {
  GameObject* target = Target("Target", {0, 0});
  GameObject* tool = Tool("Tool", {500, 0});
  // A second script on the tool hears the same events.
  tool->AddComponent<Recorder>()->log = &heard;
  mv::BoxCollider2D* seen = nullptr;
  target->GetComponent<Recorder>()->react = [&](Recorder&, char, mv::BoxCollider2D& other) { seen = &other; };

  MoveTo(tool, {20, 0});
  FixedFrame();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0], (Heard{'E', "Tool", "Target", 1}));
  EXPECT_EQ(heard[1], (Heard{'E', "Tool", "Target", 1}));
  EXPECT_EQ(heard[2], (Heard{'E', "Target", "Tool", 1}));
  EXPECT_EQ(seen, &Collider(tool));

  const auto contacts = physics().Contacts();
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_EQ(contacts[0].first, &Collider(tool));
  EXPECT_EQ(contacts[0].second, &Collider(target));
  EXPECT_TRUE(physics().InContact(Collider(target), Collider(tool)));
}

TEST_F(TriggerEventsTest, MovingFromOneTargetToAnotherInOneStepExitsBeforeItEnters) {
  Target("A", {0, 0});
  Target("B", {400, 0});
  GameObject* tool = Tool("Tool", {0, 0});
  FixedFrame(2);
  heard.clear();
  MoveTo(tool, {400, 0});
  FixedFrame();
  std::string order;
  for (const Heard& h : heard)
    if (h.self == "Tool") order += std::string(1, h.kind) + h.other + " ";
  EXPECT_EQ(order, "XA EB ");
}

TEST_F(TriggerEventsTest, PairsWithoutABodyNeverMeet) {
  GameObject* a = Target("A", {0, 0});
  Target("B", {10, 0});
  Target("C", {0, 10}, {100, 100}, 45);
  FixedFrame(5);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(physics().contactCount(), 0u);

  // Given a body, A meets both.
  auto* body = a->AddComponent<mv::Body>();
  FixedFrame();
  EXPECT_EQ(Kinds("A"), "EE");
  EXPECT_EQ(Kinds("B"), "E");
  EXPECT_EQ(Kinds("C"), "E");
  // Its body switched off, the pairs are static again: they end without exits.
  body->SetEnabled(false);
  FixedFrame(3);
  EXPECT_EQ(Kinds("A"), "EE");
  EXPECT_EQ(physics().contactCount(), 0u);
}

TEST_F(TriggerEventsTest, TwoBodiesMeetOncePerStepAndOneObjectsCollidersNeverMeetEachOther) {
  GameObject* a = Tool("A", {0, 0});
  GameObject* b = Tool("B", {30, 0});
  // A second collider on A overlaps its first and B.
  a->AddComponent<mv::BoxCollider2D>()->SetSize({80, 20});
  FixedFrame(3);
  // Per step, A hears one event from each of its colliders' contacts with B,
  // never one of its own colliders with the other.
  EXPECT_EQ(Kinds("A"), "EESSSS");
  EXPECT_EQ(Kinds("B"), "EESSSS");
  for (const Heard& h : heard) EXPECT_NE(h.self, h.other);
  EXPECT_EQ(physics().contactCount(), 2u);
  (void)b;
}

TEST_F(TriggerEventsTest, OnlyAwakeEnabledScriptsOnActiveObjectsHear) {
  GameObject* target = Target("Target", {0, 0});
  GameObject* tool = Tool("Tool", {0, 0});
  std::vector<Heard> quiet;
  auto* off = tool->AddComponent<Recorder>();
  off->log = &quiet;
  off->SetEnabled(false);
  FixedFrame(2);
  EXPECT_TRUE(quiet.empty());
  EXPECT_EQ(Kinds("Tool"), "ES");
  off->SetEnabled(true);
  FixedFrame();
  EXPECT_EQ(quiet.size(), 1u);
  EXPECT_EQ(quiet[0].kind, 'S');
  (void)target;
}

TEST_F(TriggerEventsTest, NoGameTimeMeansNoStepsAndNoEvents) {
  Target("Target", {0, 0});
  GameObject* tool = Tool("Tool", {500, 0});
  FixedFrame();
  mv::Time::SetTimeScale(0);
  const auto steps = physics().steps();
  MoveTo(tool, {0, 0});
  engine().RunFor(1.0);
  EXPECT_EQ(physics().steps(), steps);
  EXPECT_TRUE(heard.empty());
  MoveTo(tool, {500, 0});
  MoveTo(tool, {0, 0});
  mv::Time::SetTimeScale(1);
  engine().RunFor(0.1);
  EXPECT_EQ(Kinds("Tool").substr(0, 2), "ES");
  EXPECT_GT(physics().steps(), steps);
}

// A script whose trigger handler uses a reference nobody set.
struct Careless : mv::Behaviour {
  MV_SCRIPT(Careless)
 public:
  mv::Ref<GameObject> manager;
  void OnTriggerEnter2D(mv::BoxCollider2D&) override { manager->SetActive(false); }
};

TEST_F(TriggerEventsTest, AMissingReferenceInAHandlerIsLoggedAndTheOthersStillHear) {
  Target("Target", {0, 0});
  GameObject* tool = engine().CreateObject("Tool");
  tool->AddComponent<mv::BoxCollider2D>()->SetSize({50, 50});
  tool->AddComponent<mv::Body>();
  tool->AddComponent<Careless>();
  tool->AddComponent<Recorder>()->log = &heard;  // after the careless one
  FixedFrame(2);
  EXPECT_EQ(mv::Log::Count("MissingReference in Careless.OnTriggerEnter2D on 'Tool'", mv::LogLevel::Error), 1u);
  EXPECT_EQ(Kinds("Tool"), "ES");
  EXPECT_EQ(Kinds("Target"), "ES");
}

}  // namespace
