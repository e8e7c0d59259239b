// Scene loading at the end of the frame, survivors and the order in which
// scripts hear of their lives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "support/engine_fixture.h"

namespace {

using mv::GameObject;

// Shared by each Lifecycle in the scene and appended to as callbacks run, so comparing the whole
// vector checks the order across objects too.
std::vector<std::string> g_events;

struct Lifecycle : mv::Behaviour {
  MV_SCRIPT(Lifecycle)
 public:
  // An event logged before the builder has set the name would read "?.Awake" and fail the
  // comparison.
  std::string tagName = "?";
  void Awake() override { g_events.push_back(tagName + ".Awake"); }
  void OnEnable() override { g_events.push_back(tagName + ".OnEnable"); }
  void Start() override { g_events.push_back(tagName + ".Start"); }
  void Update() override {
    // Only the first Update is written down, so the expected lists do not depend on how many
    // frames a test runs.
    if (updates++ == 0) g_events.push_back(tagName + ".Update");
  }
  void OnDisable() override { g_events.push_back(tagName + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(tagName + ".OnDestroy"); }
  int updates = 0;
};

// A sound-controller-like object: the first one survives scene loads, and a
// later copy (brought by the next scene) removes itself.
struct Keeper : mv::Behaviour {
  MV_SCRIPT(Keeper)
 public:
  static inline mv::Ref<Keeper> live{};
  void Awake() override {
    // Scene A's keeper finds live empty and claims it. The one from scene B finds A's there,
    // destroys its own object and returns before it can overwrite live.
    if (live && live.get() != this) {
      mv::Destroy(&gameObject());
      return;
    }
    live = this;
    mv::DontDestroyOnLoad(&gameObject());
  }
  int loadsSeen = 0;
};

class ScenesTest : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_events.clear();
    // The static outlives a test, so it is reset to let the first keeper of the next test claim
    // it.
    Keeper::live = nullptr;
    for (const char* name : {"A", "B"}) {
      // The name is captured by value because the builder runs later, when the scene is loaded and
      // the loop variable is gone.
      engine().RegisterScene(name, [name](mv::Scene& s) {
        auto* g = s.CreateObject(std::string("obj") + name);
        g->AddComponent<Lifecycle>()->tagName = name;
        s.CreateObject("keeper")->AddComponent<Keeper>();
      });
    }
  }
};

TEST_F(ScenesTest, BuildersFieldsAreSetBeforeAwakeAndStartPrecedesFirstUpdate) {
  engine().LoadSceneNow("A");
  engine().Step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update"}));
}

TEST_F(ScenesTest, LoadTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
  engine().LoadSceneNow("A");
  engine().Step();
  GameObject* keeper = Keeper::live ? &Keeper::live->gameObject() : nullptr;
  ASSERT_NE(keeper, nullptr);
  g_events.clear();

  EXPECT_TRUE(engine().LoadScene("B"));
  EXPECT_EQ(engine().activeScene().name(), "A");  // not yet
  EXPECT_NE(engine().Find("objA"), nullptr);
  // The load happens within this Step: B gets as far as Start, but its first Update waits for the
  // next frame and so is absent from the list.
  engine().Step();
  EXPECT_EQ(engine().activeScene().name(), "B");
  EXPECT_EQ(engine().Find("objA"), nullptr);
  // The old scene heard its end before the new one began.
  const std::vector<std::string> expected{"A.OnDisable", "A.OnDestroy", "B.Awake", "B.OnEnable", "B.Start"};
  EXPECT_EQ(g_events, expected);
  // One keeper: the first; the one scene B brought removed itself.
  engine().Step();
  EXPECT_EQ(engine().FindObjectsOfType<Keeper>().size(), 1u);
  EXPECT_EQ(Keeper::live.get(), keeper->GetComponent<Keeper>());
  EXPECT_TRUE(mv::Log::Contains("Scene loaded: B"));
}

TEST_F(ScenesTest, UnknownSceneLogsAndKeepsTheCurrentOne) {
  engine().LoadSceneNow("A");
  EXPECT_FALSE(engine().LoadScene("Nowhere"));
  engine().Step();
  EXPECT_EQ(engine().activeScene().name(), "A");
  EXPECT_TRUE(mv::Log::Contains("no scene named 'Nowhere'", mv::LogLevel::Error));
  EXPECT_NE(engine().Find("objA"), nullptr);
}

TEST_F(ScenesTest, ShowingAndHidingRunsEnableAndDisableAndStartOnlyOnce) {
  engine().LoadSceneNow("A");
  GameObject* popup = engine().CreateObject("popup");
  // Hidden before the script is added, so Awake has to wait for the first showing, even across a
  // whole frame.
  popup->SetActive(false);
  auto* l = popup->AddComponent<Lifecycle>();
  l->tagName = "P";
  engine().Step();
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "P.Awake"), 0);
  popup->SetActive(true);
  engine().Step();
  // Hidden and shown again with no frame between: both callbacks still run at once, and Start does
  // not repeat.
  popup->SetActive(false);
  popup->SetActive(true);
  engine().Step();
  std::vector<std::string> mine;
  // objA logs its own events to the same list, so only entries that begin with "P." are kept.
  for (auto& e : g_events)
    if (e.rfind("P.", 0) == 0) mine.push_back(e);
  EXPECT_EQ(mine, (std::vector<std::string>{"P.Awake", "P.OnEnable", "P.Start", "P.Update", "P.OnDisable", "P.OnEnable"}));
}

}  // namespace
