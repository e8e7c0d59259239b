// Pointer events bound to script operations by name: the road of a dragged
// tool from its tray slot to its target and back, arguments, and bindings
// that outlive their objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/camera.h"
#include "engine/input/event_trigger.h"
#include "engine/input/input.h"
#include "input_test_support.h"

namespace {

using inputtest::Picture;
using mv::GameObject;
using mv::PointerEvent;
using mv::Vec2;
using mv::Vec3;

// A tray tool as the game's tools work: the tray picture hides while the
// tool is held, the tool follows the pointer through the main camera at
// depth 10, and a release puts it back in its slot.
struct TrayTool : mv::Behaviour {
  MV_SCRIPT(TrayTool)
 public:
  // Makes the three operations known under the strings that the trigger bindings use; a binding
  // holds a name, not a member pointer.
  static void RegisterMethods(mv::MethodTableBuilder<TrayTool>& m) {
    m.Add("BeginDrag", &TrayTool::BeginDrag).Add("Drag", &TrayTool::Drag).Add("EndDrag", &TrayTool::EndDrag);
  }
  // Relative to the parent slot, so the zero default means the slot's own position wherever the
  // slot stands.
  Vec3 returnPosition{};
  int drags = 0;
  void BeginDrag() { GetTrayImage()->SetEnabled(false); }
  void Drag() {
    ++drags;
    // The pointer comes in window pixels and the tool is placed in world units, so the camera has
    // to convert. In a 1280x1024 window pixel x 840 is 200 right of the centre and becomes 300.
    Vec3 screen = mv::Input::mousePosition();
    screen.z = 10;
    transform().SetPosition(mv::Camera::main().ScreenToWorldPoint(screen));
  }
  void EndDrag() {
    // A local position, unlike the world position set in Drag: the tool returns to its slot
    // without having to know where that is.
    transform().SetLocalPosition(returnPosition);
    GetTrayImage()->SetEnabled(true);
  }

 private:
  // Both callers dereference the result, so the object needs an Image; Picture adds one.
  mv::Image* GetTrayImage() { return gameObject().GetComponent<mv::Image>(); }
};

// Only the window differs between rows. The expected canvas positions stay the same, which shows
// that the tool's path does not depend on the window's shape.
struct ToolRoadCase {
  const char* name;
  int width, height;
};

const ToolRoadCase kToolRoadCases[] = {
    {"a window the size of the canvas", 1920, 1080},
    {"a letterboxed 1280x1024 window", 1280, 1024},
};

class EventTriggerTest : public inputtest::InputTest {};

TEST_F(EventTriggerTest, ADraggedToolFollowsThePointerOntoItsTargetAndGoesBackOnRelease) {
  for (const ToolRoadCase& c : kToolRoadCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(events().SetWindowSize(c.width, c.height));
    auto* slot = engine().CreateObject("Slot");
    // With the tool at local (0, 0, 0), the drag starts at world (-600, -400), and going back
    // means local zero again.
    slot->transform.SetLocalPosition({-600, -400, 0});
    auto* tool = Picture(slot, "Therm", {0, 0}, {120, 240});
    auto* script = tool->AddComponent<TrayTool>();
    auto* trigger = tool->AddComponent<mv::EventTrigger>();
    // The tool is both the object that is pressed and the one whose script is called; the three
    // names must match those in RegisterMethods.
    trigger->Add(PointerEvent::BeginDrag, tool, "BeginDrag");
    trigger->Add(PointerEvent::Drag, tool, "Drag");
    trigger->Add(PointerEvent::EndDrag, tool, "EndDrag");
    // The patient's target lies above the tray in the drawing order.
    auto* target = Picture(nullptr, "ThermCollider", {300, 100}, {200, 200});

    finger.PressOn(*tool);
    finger.MoveTo(target->transform.position().xy(), 12);
    // Held over the target, not yet let go: this is where the trigger pass
    // would take it.
    EXPECT_FALSE(tool->GetComponent<mv::Image>()->enabled()) << "the tray picture hides while the tool is held";
    // One call for each of the 12 moves: the first step, 75 units across, is already long enough
    // to start the drag, so no move is lost to the threshold.
    EXPECT_EQ(script->drags, 12);
    // The position has been through window pixels and back, so a small rounding error is allowed.
    EXPECT_NEAR(tool->transform.position().x, 300, 1e-2);
    EXPECT_NEAR(tool->transform.position().y, 100, 1e-2);
    // The tool lies at this very point too, yet the target is the one found.
    EXPECT_EQ(events().Raycast({300, 100}), target);

    finger.Release();
    EXPECT_EQ(tool->transform.localPosition(), Vec3(0, 0, 0));
    EXPECT_TRUE(tool->GetComponent<mv::Image>()->enabled());
    // Both rows share one engine, so the objects are destroyed and a frame is run before the next
    // row builds its own in the same places.
    mv::Destroy(slot);
    mv::Destroy(target);
    engine().Step();
  }
}

// One operation for each kind of argument. Each writes its name and the value it received, so a
// wrong conversion shows up in the text.
struct Manager : mv::Behaviour {
  MV_SCRIPT(Manager)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<Manager>& m) {
    m.Add("EnableTool", &Manager::EnableTool)
        .Add("SetSpeed", &Manager::SetSpeed)
        .Add("Say", &Manager::Say)
        .Add("Pop", &Manager::Pop)
        .Add("ToolsBack", &Manager::ToolsBack);
  }
  std::vector<std::string> calls;
  void EnableTool(int n) { calls.push_back("EnableTool " + std::to_string(n)); }
  // to_string prints a float with six decimals, hence "SetSpeed 0.500000" in the table.
  void SetSpeed(float s) { calls.push_back("SetSpeed " + std::to_string(s)); }
  void Say(std::string s) { calls.push_back("Say " + s); }
  void Pop(GameObject* g) { calls.push_back("Pop " + g->name); }
  void ToolsBack() { calls.push_back("ToolsBack"); }
};

struct ArgCase {
  const char* name;
  // A plain function pointer, so the rows use lambdas without captures and get the objects, which
  // are made anew for each row, as parameters. Here self is the pressed knob.
  void (*bind)(mv::EventTrigger& t, GameObject* manager, GameObject* self);
  const char* expect;
};

const ArgCase kArgCases[] = {
    {"no argument", [](mv::EventTrigger& t, GameObject* m, GameObject*) { t.Add(PointerEvent::Click, m, "ToolsBack"); },
     "ToolsBack"},
    {"a whole number",
     [](mv::EventTrigger& t, GameObject* m, GameObject*) { t.Add(PointerEvent::Click, m, "EnableTool", mv::Arg(3)); },
     "EnableTool 3"},
    {"a number",
     [](mv::EventTrigger& t, GameObject* m, GameObject*) { t.Add(PointerEvent::Click, m, "SetSpeed", mv::Arg(0.5f)); },
     "SetSpeed 0.500000"},
    {"a string",
     [](mv::EventTrigger& t, GameObject* m, GameObject*) { t.Add(PointerEvent::Click, m, "Say", mv::Arg("Level3")); },
     "Say Level3"},
    {"an object",
     [](mv::EventTrigger& t, GameObject* m, GameObject* self) { t.Add(PointerEvent::Click, m, "Pop", mv::Arg(self)); },
     "Pop Knob"},
};

TEST_F(EventTriggerTest, ABindingCallsItsOperationWithItsArgument) {
  for (const ArgCase& c : kArgCases) {
    SCOPED_TRACE(c.name);
    auto* managerObj = engine().CreateObject("Manager");
    auto* manager = managerObj->AddComponent<Manager>();
    auto* knob = Picture(nullptr, "Knob", {0, 0}, {100, 100});
    // The trigger sits on the knob and calls a script on another object, so the binding has to
    // find its operation through managerObj.
    c.bind(*knob->AddComponent<mv::EventTrigger>(), managerObj, knob);
    finger.Tap(*knob);
    // Comparing the whole list also proves that one tap makes exactly one call.
    EXPECT_EQ(manager->calls, std::vector<std::string>{c.expect});
    mv::Destroy(managerObj);
    mv::Destroy(knob);
    engine().Step();
  }
}

TEST_F(EventTriggerTest, ATriggerTakesOnlyTheKindsItHasBindingsFor) {
  auto* buttonObj = Picture(nullptr, "Slot", {0, 0}, {300, 300});
  auto* button = buttonObj->AddComponent<mv::Button>();
  // A child lying over the middle of the button, so a tap on it reaches the button only if the
  // tool lets the click pass.
  auto* tool = Picture(buttonObj, "Tool", {0, 0}, {100, 100});
  auto* script = tool->AddComponent<TrayTool>();
  auto* trigger = tool->AddComponent<mv::EventTrigger>();
  trigger->Add(PointerEvent::Drag, tool, "Drag");

  finger.Tap(*tool);
  EXPECT_EQ(button->clicks(), 1u) << "a trigger with drag bindings only lets the click go on to its parent";
  // Two moves of 25 units, each past the drag threshold, give two calls. With no EndDrag bound the
  // tool stays at (50, 0), still inside the 300-unit button.
  finger.DragTo({0, 0}, {50, 0}, 2);
  EXPECT_EQ(script->drags, 2);

  // Even a listener that does nothing makes the trigger take clicks, so the button's count stays
  // at 1.
  trigger->AddListener(PointerEvent::Click, [](const mv::PointerEventData&) {});
  finger.Tap(*tool);
  EXPECT_EQ(button->clicks(), 1u) << "now the trigger takes the click itself";
  // With its last click binding gone the trigger lets clicks through again, although its drag
  // binding remains.
  trigger->Clear(PointerEvent::Click);
  finger.Tap(*tool);
  EXPECT_EQ(button->clicks(), 2u);
}

TEST_F(EventTriggerTest, AListenerHearsThePointerData) {
  auto* tool = Picture(nullptr, "Tool", {-100, 0}, {100, 100});
  auto* over = Picture(nullptr, "Over", {100, 0}, {100, 100});
  auto* trigger = tool->AddComponent<mv::EventTrigger>();
  // Holds copies of the data, so each event can be examined after the gesture is over.
  std::vector<mv::PointerEventData> got;
  for (PointerEvent e : {PointerEvent::BeginDrag, PointerEvent::Drag, PointerEvent::EndDrag})
    trigger->AddListener(e, [&](const mv::PointerEventData& d) { got.push_back(d); });
  // The steps go from -100 to 0 to 100, so got[1] is the drag at 0 and got[2] the one at 100.
  finger.DragTo({-100, 0}, {100, 0}, 2);
  ASSERT_EQ(got.size(), 4u);  // begin drag, drag, drag, end drag
  EXPECT_EQ(got[0].event, PointerEvent::BeginDrag);
  EXPECT_EQ(got[0].pressPosition, (Vec2{-100, 0}));
  EXPECT_EQ(got[2].event, PointerEvent::Drag);
  EXPECT_EQ(got[2].position, (Vec2{100, 0}));
  // Measured from the previous sample, not from the press, which would give 200.
  EXPECT_EQ(got[2].delta, (Vec2{100, 0}));
  EXPECT_EQ(got[2].worldPosition, (Vec3{100, 0, 0}));
  // In a 1920x1080 window a pixel is one unit and the centre is (960, 540), so canvas x 100
  // becomes 1060.
  EXPECT_NEAR(got[2].screenPosition.x, 1060, 1e-3);
  EXPECT_NEAR(got[2].screenPosition.y, 540, 1e-3);
  // These two differ during a drag: the raycast names what lies under the pointer now, while
  // pointerDrag stays with the object that was pressed.
  EXPECT_EQ(got[2].pointerCurrentRaycast.get(), over);
  EXPECT_EQ(got[2].pointerDrag.get(), tool);
  EXPECT_TRUE(got[2].dragging);
  EXPECT_EQ(got[3].event, PointerEvent::EndDrag);
}

TEST_F(EventTriggerTest, ABindingWhoseObjectIsGoneIsLoggedAndSkipped) {
  auto* managerObj = engine().CreateObject("Manager");
  auto* knob = Picture(nullptr, "Knob", {0, 0}, {100, 100});
  auto* trigger = knob->AddComponent<mv::EventTrigger>();
  trigger->Add(PointerEvent::Click, managerObj, "ToolsBack");
  // A null object is refused when the binding is added, so only the first binding is stored. That
  // one loses its object later and is reported when the click comes.
  trigger->Add(PointerEvent::Click, nullptr, "ToolsBack");
  EXPECT_TRUE(mv::Log::Contains("no object to call ToolsBack", mv::LogLevel::Error));
  EXPECT_EQ(trigger->entries().size(), 1u);
  mv::Destroy(managerObj);
  // The frame lets the destruction take effect before the tap.
  engine().Step();
  finger.Tap(*knob);
  EXPECT_TRUE(mv::Log::Contains("the object for ToolsBack (OnPointerClick) is gone", mv::LogLevel::Error));
}

TEST_F(EventTriggerTest, ACopiedToolsTriggerCallsTheCopy) {
  auto* original = Picture(nullptr, "Tool", {-500, 0}, {100, 100});
  auto* originalScript = original->AddComponent<TrayTool>();
  original->AddComponent<mv::EventTrigger>()->Add(PointerEvent::Drag, original, "Drag");
  // The original's binding points at the original itself; in the copy it has to point at the copy,
  // or dragging the copy would move the wrong tool.
  GameObject* copy = engine().Instantiate(*original);
  // A thousand units from the original, so the finger can touch only the copy.
  copy->transform.SetLocalPosition({500, 0, 0});
  finger.DragTo({500, 0}, {500, 200}, 3);
  EXPECT_EQ(copy->GetComponent<TrayTool>()->drags, 3);
  EXPECT_EQ(originalScript->drags, 0);
  EXPECT_EQ(original->transform.position(), (Vec3{-500, 0, 0}));
}

// A call may change the trigger it was fired from: the event still reaches
// everything the trigger had when it came (the call that cleared them
// included, which goes on running), and the change holds from the next one.
TEST_F(EventTriggerTest, BindingsChangedDuringAnEventHoldFromTheNextOne) {
  auto* knob = Picture(nullptr, "Knob", {0, 0}, {100, 100});
  auto* trigger = knob->AddComponent<mv::EventTrigger>();
  std::vector<std::string> heard;
  trigger->AddListener(PointerEvent::Click, [&heard, trigger](const mv::PointerEventData&) {
    heard.push_back("first");
    // Removes the listener that is running at this moment. The lines after it still use the
    // captured heard and trigger, so the callable has to stay alive until it returns.
    trigger->Clear(PointerEvent::Click);
    // Twenty additions can make a growing container move its elements, which would upset a loop
    // walking the live list.
    for (int i = 0; i < 20; ++i)
      trigger->AddListener(PointerEvent::Click, [&heard](const mv::PointerEventData&) { heard.push_back("added"); });
    heard.push_back("first, after the change");
  });
  trigger->AddListener(PointerEvent::Click, [&heard](const mv::PointerEventData&) { heard.push_back("second"); });
  finger.Tap(*knob);
  // The second listener is heard though it was cleared before its turn, and none of the added ones
  // is.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "first, after the change", "second"}));
  heard.clear();
  finger.Tap(*knob);
  // Exactly twenty: the first two listeners are gone and each added one is called once.
  EXPECT_EQ(heard, std::vector<std::string>(20, "added"));
}

}  // namespace
