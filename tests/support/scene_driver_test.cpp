// The scene driver on a small screen of its own: parts found by name and
// path (and a clear failure when they are not there), gestures that reach
// the real pointer events, and waits that count the right clock.
#include "support/scene_driver.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/input/event_trigger.h"
#include "engine/ui/button.h"
#include "game/scenes/prefab_helpers.h"
#include "support/game_fixture.h"

namespace mvtest {
namespace {

// Counts the pointer events it hears.
class Touches : public mv::Behaviour, public mv::PointerHandler {
  MV_SCRIPT(Touches)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<Touches>&) {}
  mv::PointerEventMask HandledPointerEvents() const override { return mv::kAllPointerEvents; }
  void OnPointerDown(const mv::PointerEventData&) override { ++downs; }
  void OnPointerUp(const mv::PointerEventData&) override {
    ++ups;
    // Game time, so a test can measure how long a press lasted; it stays at -1 until a release is
    // heard.
    upAt = mv::Time::time();
  }
  void OnBeginDrag(const mv::PointerEventData&) override { ++begins; }
  void OnDrag(const mv::PointerEventData& e) override { last = e.position; }
  void OnEndDrag(const mv::PointerEventData&) override { ++ends; }
  int downs = 0, ups = 0, begins = 0, ends = 0;
  double upAt = -1;
  mv::Vec2 last{};
};

// The scene is registered before Load, which fails the test for an unknown name. Since the
// assertion is fatal, a failed load keeps the test body from running against a missing screen.
class SceneDriverTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine().RegisterScene("DriverTest", [](mv::Scene& s) {
      mv::GameObject* canvas = medivane::prefab::Canvas(s);
      mv::GameObject* tray = canvas->CreateChild("Tray");
      // The knobs sit at x -400 and -100, both at y -300. They share one name on purpose: a bare
      // "Knob" is ambiguous and needs its slot in front.
      for (int i = 0; i < 2; ++i) {
        mv::GameObject* slot = tray->CreateChild("Slot" + std::to_string(i));
        medivane::prefab::Picture(slot, "Knob", "tools/tray_slot", -400.f + 300.f * static_cast<float>(i), -300, 120,
                                  120)
            ->AddComponent<Touches>();
      }
      medivane::prefab::Picture(canvas, "Pad", "tools/tray_slot", 300, 200, 200, 200)->AddComponent<Touches>();
      // Same centre as Pad but smaller and created after it, so a touch at Pad's centre lands
      // here. It gets no Touches, which the missing-component test relies on.
      medivane::prefab::Picture(canvas, "Cover", "tools/tray_slot", 300, 200, 80, 80);
    });
    ASSERT_TRUE(play.Load("DriverTest"));
  }
  SceneDriver play;
};

TEST_F(SceneDriverTest, FindsAPartByItsNameOrByAPathFromANamedPart) {
  EXPECT_EQ(&play.Find("Pad"), scene().Find("Pad"));
  // Slot1 is not a top-level object, so Lookup searches the scene for it and then takes Knob as
  // its direct child.
  EXPECT_EQ(play.Find("Slot1/Knob").parent()->name, "Slot1");
  EXPECT_EQ(play.Find("Canvas/Tray/Slot0/Knob").parent()->name, "Slot0");
  EXPECT_EQ(SceneDriver::PathOf(play.Find("Tray/Slot1/Knob")), "Canvas/Tray/Slot1/Knob");
  EXPECT_EQ(play.TryFind("Tray/Slot7"), nullptr);
}

struct MissingCase {
  const char* path;
  std::vector<const char*> told;  // what the failure must say
};

TEST_F(SceneDriverTest, APartThatIsNotThereFailsNamingWhatWasSoughtAndWhatLiesThere) {
  // One case for each way Lookup gives up: a missing child, a child that exists deeper down, a
  // first name found nowhere, and a first name held by two parts.
  const MissingCase cases[] = {
      {"Tray/Slot7/Knob", {"no part Tray/Slot7/Knob", "Canvas/Tray has no child \"Slot7\"", "Slot0, Slot1"}},
      {"Tray/Knob", {"Canvas/Tray has no child \"Knob\"", "a \"Knob\" lies at Canvas/Tray/Slot0/Knob"}},
      {"Pillow", {"no part named \"Pillow\"", "Canvas (Tray, Pad, Cover)"}},
      {"Knob", {"\"Knob\" is the name of 2 parts", "Canvas/Tray/Slot0/Knob, Canvas/Tray/Slot1/Knob"}},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      play.Find(c.path);
      ADD_FAILURE() << "found";
    } catch (const MissingPart& e) {
      const std::string what = e.what();
      // The location is a default argument, evaluated where Find is called, so the message points
      // at this test rather than at the driver's header.
      EXPECT_NE(what.find("scene_driver_test.cpp:"), std::string::npos) << "the caller's line: " << what;
      for (const char* piece : c.told) EXPECT_NE(what.find(piece), std::string::npos) << what;
    }
  }
}

TEST_F(SceneDriverTest, GesturesReachThePartsThroughTheRealPointer) {
  auto& knob = *play.Find("Slot0/Knob").GetComponent<Touches>();
  auto& pad = *play.Find("Pad").GetComponent<Touches>();
  play.Tap("Slot0/Knob");
  EXPECT_EQ(knob.downs, 1);
  EXPECT_EQ(knob.ups, 1);
  EXPECT_EQ(knob.begins, 0) << "a tap is no drag";

  play.Drag("Slot0/Knob", mv::Vec2{-400, 100}, 10);
  EXPECT_EQ(knob.begins, 1);
  EXPECT_EQ(knob.ends, 1);
  EXPECT_EQ(knob.last, (mv::Vec2{-400, 100}));
  EXPECT_FALSE(play.Held());

  // The path runs from x -100 to 300 in ten steps of 40. The condition is tested before each move,
  // so the pointer passes -60 and -20 and stops at 20, well short of Pad.
  EXPECT_TRUE(play.CarryUntil("Slot1/Knob", "Pad", [&] { return play.Pointer().x > 0; }, 10));
  EXPECT_TRUE(play.Held()) << "carrying keeps the pointer down";
  EXPECT_LT(play.Pointer().x, 300.f) << "it stopped once there";
  play.Release();
  EXPECT_EQ(play.Find("Slot1/Knob").GetComponent<Touches>()->ends, 1);
  EXPECT_EQ(pad.downs, 0) << "drag events stay with the part pressed";
  EXPECT_EQ(pad.ups, 0);

  const double pressed = mv::Time::time();
  play.Hold("Slot0/Knob", 0.5);
  // The tap, the drag and this hold make three presses.
  EXPECT_EQ(knob.downs, 3);
  // The press and the release take a frame each on top of the half second, hence the two extra
  // sixtieths.
  EXPECT_NEAR(knob.upAt - pressed, 0.5 + 2.0 / 60, 1.0 / 60) << "let go after half a second";
  EXPECT_EQ(knob.begins, 1) << "a hold is no drag";
}

TEST_F(SceneDriverTest, APartWithoutTheComponentAskedForIsToldByTheComponentsName) {
  try {
    play.Get<Touches>("Cover");
    ADD_FAILURE() << "found";
  } catch (const MissingPart& e) {
    // Touches lives in an unnamed namespace, which the demangled name spells out between
    // "mvtest::" and "Touches", so the two pieces are checked separately.
    EXPECT_NE(std::string(e.what()).find("Canvas/Cover has no mvtest::"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Touches"), std::string::npos) << e.what();
  }
}

TEST_F(SceneDriverTest, APartUnderAnotherIsToldUnreachableNamingWhatCoversIt) {
  const ::testing::AssertionResult covered = play.Reachable("Pad");
  ASSERT_FALSE(covered);
  EXPECT_NE(std::string(covered.message()).find("lands on Canvas/Cover, not on Canvas/Pad"), std::string::npos)
      << covered.message();
  // Cover is Pad's sibling, not its child, so a hit on it does not count as reaching Pad until it
  // is switched off.
  play.Find("Cover").SetActive(false);
  EXPECT_TRUE(play.Reachable("Pad"));
}

TEST_F(SceneDriverTest, WaitCountsGameSecondsAndWaitUntilFailsAtTheCallerWhenNothingComes) {
  mv::Time::SetTimeScale(0.5);
  const double game = mv::Time::time(), real = mv::Time::unscaledTime();
  play.Wait(1.0);
  EXPECT_NEAR(mv::Time::time() - game, 1.0, 1.0 / 60);
  // At half speed one game second takes two unscaled seconds.
  EXPECT_NEAR(mv::Time::unscaledTime() - real, 2.0, 1.0 / 30);
  mv::Time::SetTimeScale(1);

  const double before = mv::Time::time();
  // With frames of 1/60 s this is 15 whole frames (0.25 s) and a last one of 0.005 s.
  play.WaitExactly(0.255);
  EXPECT_NEAR(mv::Time::time() - before, 0.255, 1e-9) << "lands on the time, between frames";

  // The condition reads the absolute game clock, while the limit of 5 counts real seconds from
  // this call.
  EXPECT_TRUE(play.WaitUntil([] { return mv::Time::time() > 3; }, 5, "the third second"));
  EXPECT_NONFATAL_FAILURE(play.WaitUntil([] { return false; }, 0.5, "a bell that never rings"),
                          "waited 0.5 s for a bell that never rings, in vain");
  mv::Time::SetTimeScale(0);
  // Wait reports the stopped clock and returns; stepping on would never reach the end time.
  EXPECT_NONFATAL_FAILURE(play.Wait(1.0), "the game clock is stopped");
  mv::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace mvtest
