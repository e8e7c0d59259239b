// Which pointer events reach which object: presses, clicks, drags, the walk up
// the parents, blocking pictures and buttons, and objects that go away in the
// middle of a press.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/pointer_queue.h"
#include "input_test_support.h"

namespace {

using inputtest::Journal;
using inputtest::Picture;
using inputtest::Recorder;
using mv::GameObject;
using mv::PointerEvent;
using mv::Vec2;
using Kinds = std::vector<std::string>;

// The fixture supplies the engine, the scene and a shared `finger` through InputTest. Several
// tests below also push raw samples into PointerQueue and call engine().Step(), which lets them
// choose exactly which samples fall into one frame.
class PointerEventsTest : public inputtest::InputTest {
 protected:
  // The picture comes first because a button is hit through its picture; a bare Button takes no
  // raycast. The component is returned, so callers reach the object through gameObject().
  mv::Button* AddButton(GameObject* parent, const char* name, Vec2 at, Vec2 size) {
    return Picture(parent, name, at, size)->AddComponent<mv::Button>();
  }
};

TEST_F(PointerEventsTest, ADragBeginsAtTenPixelsAndItsEventsStayWithTheObjectThatBeganIt) {
  // Tool covers x -50..50 and Target covers x 300..500, so the press at the origin can land on
  // Tool alone, and the later moves leave it completely.
  auto* tool = Picture(nullptr, "Tool", {0, 0}, {100, 100});
  auto* toolEvents = Listen(tool);
  // The target is drawn above the tool, so once the pointer is over it the
  // raycast finds the target.
  auto* target = Picture(nullptr, "Target", {400, 0}, {200, 200});
  auto* targetEvents = Listen(target);

  finger.Press({0, 0});
  finger.MoveTo({9, 0});
  EXPECT_EQ(toolEvents->Kinds(), (Kinds{"Down"})) << "9 pixels is not a drag yet";

  // The distance is measured in a straight line, sqrt(36 + 64) = 10, and the limit is inclusive.
  // The frame that crosses it delivers BeginDrag and the first Drag together, both from the same
  // move.
  finger.MoveTo({6, 8});  // 10 pixels from the press
  EXPECT_EQ(toolEvents->Kinds(), (Kinds{"Down", "BeginDrag", "Drag"}));
  EXPECT_EQ(toolEvents->heard.back().position, (Vec2{6, 8}));

  finger.Idle(2);
  EXPECT_EQ(toolEvents->Count(PointerEvent::Drag), 1) << "no drag in a frame the pointer did not move";

  // Four moves over four frames add four drags to the one already heard, which gives 5.
  finger.MoveTo({400, 0}, 4);
  ASSERT_EQ(toolEvents->Count(PointerEvent::Drag), 5);
  // A reference, not a copy, so h.back() further down also sees the events that arrive after this
  // line.
  const auto& h = toolEvents->heard;
  // By now seven events are heard: Down, BeginDrag and five Drags. The last four, at indexes 3 to
  // 6, belong to this movement, so i runs over 4, 5 and 6 and compares each with the one before
  // it. Starting one earlier would compare against the drag from before the idle frames.
  for (std::size_t i = h.size() - 3; i < h.size(); ++i) EXPECT_EQ(h[i].frame, h[i - 1].frame + 1) << "one drag per frame";
  EXPECT_EQ(h.back().position, (Vec2{400, 0}));
  // `over` names what the raycast finds under the pointer, while `drag` names the object that owns
  // the drag. They differ as soon as the pointer leaves Tool.
  EXPECT_EQ(h.back().over, "Target");
  EXPECT_EQ(h.back().drag, "Tool");

  // Three moves in one frame make one drag, at the latest position.
  mv::PointerQueue::Push(mv::PointerAction::Move, {410, 0});
  mv::PointerQueue::Push(mv::PointerAction::Move, {420, 5});
  mv::PointerQueue::Push(mv::PointerAction::Move, {430, 0});
  engine().Step();
  ASSERT_EQ(toolEvents->Count(PointerEvent::Drag), 6);
  EXPECT_EQ(h.back().position, (Vec2{430, 0}));
  // The delta runs from the last delivered drag at x = 400 to the final sample at 430. The samples
  // in between at 410 and 420 are folded in, so it is 30 and not 10.
  EXPECT_EQ(h.back().delta, (Vec2{30, 0}));

  // The release is at the position of the last drag, so it adds no further Drag. Up comes before
  // EndDrag, and no Click follows because the press had become a drag.
  mv::PointerQueue::Push(mv::PointerAction::Up, {430, 0});
  engine().Step();
  EXPECT_EQ(toolEvents->Kinds(),
            (Kinds{"Down", "BeginDrag", "Drag", "Drag", "Drag", "Drag", "Drag", "Drag", "Up", "EndDrag"}));
  EXPECT_TRUE(targetEvents->heard.empty()) << "the target under the pointer hears nothing of another object's drag";
  EXPECT_FALSE(events().dragging());
  EXPECT_FALSE(events().pointerHeld());
}

// One press and its release. The test reads `clicks` both ways: a row that does not click must
// have begun a drag instead.
struct ClickCase {
  const char* name;
  float screenScale;          // screen pixels per canvas unit
  std::vector<Vec2> moves;    // Move samples, one frame each, relative to the press
  Vec2 release;               // where the pointer is let go, relative to the press
  bool clicks;
};

// The limit is 10 screen pixels, so canvas distances are multiplied by the scale first: 19 x 0.5 =
// 9.5 clicks and 20 x 0.5 = 10 does not; the move {3, 4} is 5 units long and 5 x 2 = 10 does not,
// while 4.9 x 2 = 9.8 does. Going out 15 and back shows that a drag, once begun, is not undone by
// returning. The release 12 pixels away shows that the position of the Up sample counts towards
// the distance even when no Move came before it.
const ClickCase kClickCases[] = {
    {"a press and release without moving", 1, {}, {0, 0}, true},
    {"moving 9 pixels", 1, {{9, 0}}, {9, 0}, true},
    {"moving 10 pixels", 1, {{10, 0}}, {10, 0}, false},
    {"going 15 pixels out and back", 1, {{15, 0}, {0, 0}}, {0, 0}, false},
    {"let go 12 pixels away with no move before", 1, {}, {-12, 0}, false},
    {"19 canvas units on a half-size screen (9.5 pixels)", 0.5f, {{0, 19}}, {0, 19}, true},
    {"20 canvas units on a half-size screen", 0.5f, {{0, 20}}, {0, 20}, false},
    {"5 canvas units on a double-size screen", 2, {{3, 4}}, {3, 4}, false},
    {"4.9 canvas units on a double-size screen", 2, {{4.9f, 0}}, {4.9f, 0}, true},
};

TEST_F(PointerEventsTest, APressClicksUnlessItMovedTenScreenPixels) {
  for (const ClickCase& c : kClickCases) {
    SCOPED_TRACE(c.name);
    // The button covers x -50..250 and y 0..200 around the press at its centre. Every release in
    // the table is still over it, so a missing click can only come from the distance moved.
    auto* button = AddButton(nullptr, "Play", {100, 100}, {300, 200});
    auto* rec = Listen(&button->gameObject());
    ASSERT_TRUE(events().SetScreenScale(c.screenScale));
    const Vec2 at{100, 100};
    mv::PointerDriver f;  // a fresh finger per case
    f.Press(at);
    for (Vec2 m : c.moves) f.MoveTo(at + m);
    // The release as the platform may report it: wherever the pointer is let go.
    mv::PointerQueue::Push(mv::PointerAction::Up, at + c.release);
    engine().Step();
    EXPECT_EQ(button->clicks(), c.clicks ? 1u : 0u);
    EXPECT_EQ(rec->Count(PointerEvent::Click), c.clicks ? 1 : 0);
    // Click and BeginDrag exclude each other for one press, so exactly one of the two counts is 1
    // in every row.
    EXPECT_EQ(rec->Count(PointerEvent::BeginDrag), c.clicks ? 0 : 1);
    EXPECT_EQ(rec->Count(PointerEvent::Up), 1);
    // Destroy takes full effect at the end of a frame. The step finishes it, so the next row does
    // not start with the old button still lying in the same place.
    mv::Destroy(&button->gameObject());
    engine().Step();
  }
}

// A button A at the centre; between the press and the release on it the
// scene changes under the pointer.
struct ReleaseCase {
  const char* name;
  // The lambdas in the table capture nothing, so they convert to this plain function pointer. Each
  // receives all four objects and touches just the one its row is about.
  void (*change)(GameObject& a, GameObject& popup, GameObject& child, GameObject& cover);
  bool aClicks;
};

// The release is judged by what the raycast finds at that moment, followed by the walk up the
// parents. From AChild the walk reaches A, so the click stands; from Popup or Cover it does not.
// Cover has no handlers at all and still costs A its click. The last row moves A to x 450..750,
// away from the pointer at 0.
const ReleaseCase kReleaseCases[] = {
    {"nothing changes", [](GameObject&, GameObject&, GameObject&, GameObject&) {}, true},
    {"a popup button comes up over A",
     [](GameObject&, GameObject& popup, GameObject&, GameObject&) { popup.SetActive(true); }, false},
    {"a picture without handlers covers A",
     [](GameObject&, GameObject&, GameObject&, GameObject& cover) { cover.SetActive(true); }, false},
    {"A's own child picture comes up under the pointer",
     [](GameObject&, GameObject&, GameObject& child, GameObject&) { child.SetActive(true); }, true},
    {"A moves away from under the pointer",
     [](GameObject& a, GameObject&, GameObject&, GameObject&) { a.transform.SetLocalPosition({600, 0, 0}); }, false},
};

TEST_F(PointerEventsTest, AClickNeedsTheReleaseOverTheObjectThatWasPressed) {
  for (const ReleaseCase& c : kReleaseCases) {
    SCOPED_TRACE(c.name);
    // Order of creation matters here: later siblings are drawn on top, so Popup and Cover lie
    // above A once they are shown.
    auto* a = AddButton(nullptr, "A", {0, 0}, {300, 300});
    auto* child = Picture(&a->gameObject(), "AChild", {0, 0}, {100, 100});
    auto* popup = AddButton(nullptr, "Popup", {0, 0}, {800, 600});
    auto* cover = Picture(nullptr, "Cover", {0, 0}, {800, 600});
    // All three are hidden before the press so that Down lands on A itself. The change then shows
    // or moves one object while the pointer is held.
    child->SetActive(false);
    popup->gameObject().SetActive(false);
    cover->SetActive(false);

    finger.Press({0, 0});
    c.change(a->gameObject(), popup->gameObject(), *child, *cover);
    finger.Release();
    EXPECT_EQ(a->clicks(), c.aClicks ? 1u : 0u);
    EXPECT_EQ(popup->clicks(), 0u) << "a press that began elsewhere never clicks";
    for (GameObject* g : scene().rootObjects()) mv::Destroy(g);
    engine().Step();
  }
}

struct BlockCase {
  const char* name;
  // Runs after both objects exist. Without any change the picture is the later sibling and so lies
  // above the button.
  void (*build)(GameObject& fullScreen);
  bool buttonClicks;
};

// What blocks is taking raycasts, not being visible, so a clear picture blocks as an opaque one
// does.
const BlockCase kBlockCases[] = {
    {"a full-screen picture above the button", [](GameObject&) {}, false},
    {"a clear full-screen picture above the button",
     [](GameObject& f) { f.GetComponent<mv::Image>()->color = mv::Color::Clear(); }, false},
    {"a full-screen picture that takes no raycasts",
     [](GameObject& f) { f.GetComponent<mv::Image>()->raycastTarget = false; }, true},
    {"a full-screen picture below the button", [](GameObject& f) { f.SetAsFirstSibling(); }, true},
    {"a full-screen picture in the persistent scene",
     [](GameObject& f) {
       // The picture is first put below the button, so only the order of the scenes can bring it
       // back above.
       f.SetAsFirstSibling();
       mv::DontDestroyOnLoad(&f);
     },
     false},
};

TEST_F(PointerEventsTest, AFullScreenPictureThatTakesRaycastsBlocksWhatLiesBelowIt) {
  for (const BlockCase& c : kBlockCases) {
    SCOPED_TRACE(c.name);
    auto* button = AddButton(nullptr, "Play", {200, -100}, {300, 150});
    auto* full = Picture(nullptr, "Overlay", {0, 0}, {1920, 1080});
    c.build(*full);
    finger.Tap(*button);
    EXPECT_EQ(button->clicks(), c.buttonClicks ? 1u : 0u);
    mv::Destroy(&button->gameObject());
    // The picture is destroyed through its own pointer because in one row it has moved to the
    // persistent scene.
    mv::Destroy(full);
    engine().Step();
  }
}

struct SwallowCase {
  const char* name;
  void (*set)(mv::Button& b);
  unsigned buttonClicks;
  int panelClicks;
};

// A button that is not interactable still counts as the handler, so the walk up the parents ends
// there and nobody gets a click. A disabled component is passed over and the walk goes on to
// Panel. A hidden button is not hit in the first place, and the raycast finds Panel directly.
const SwallowCase kSwallowCases[] = {
    {"an interactable button takes the click", [](mv::Button&) {}, 1, 0},
    {"a button that is not interactable swallows it", [](mv::Button& b) { b.interactable = false; }, 0, 0},
    {"a disabled button component lets it go on to the panel", [](mv::Button& b) { b.SetEnabled(false); }, 0, 1},
    {"a hidden button is not there", [](mv::Button& b) { b.gameObject().SetActive(false); }, 0, 1},
};

TEST_F(PointerEventsTest, AButtonTakesTheClickBeforeThePanelBehindIt) {
  for (const SwallowCase& c : kSwallowCases) {
    SCOPED_TRACE(c.name);
    auto* panel = Picture(nullptr, "Panel", {0, 0}, {800, 600});
    // The panel listens for clicks alone. It still gets its click when no object took the Down, so
    // the two events look for their targets separately.
    auto* panelEvents = Listen(panel, mv::MaskOf(PointerEvent::Click));
    auto* button = AddButton(panel, "Ok", {0, -200}, {200, 100});
    c.set(*button);
    finger.Tap({0, -200});
    EXPECT_EQ(button->clicks(), c.buttonClicks);
    EXPECT_EQ(panelEvents->Count(PointerEvent::Click), c.panelClicks);
    mv::Destroy(panel);
    engine().Step();
  }
}

TEST_F(PointerEventsTest, EachEventGoesToTheNearestParentThatHandlesIt) {
  // Root handles up and click, Mid handles down and drags; a down handler on
  // Root is never reached because Mid is nearer. Leaf, the picture pressed,
  // has only a switched-off handler.
  auto* root = Picture(nullptr, "Root", {0, 0}, {600, 600});
  Listen(root, mv::MaskOf(PointerEvent::Up) | mv::MaskOf(PointerEvent::Click) | mv::MaskOf(PointerEvent::Down));
  // Mid has no picture, so the raycast cannot find it. It gets events purely through the walk up
  // from Leaf.
  auto* mid = engine().CreateObject("Mid", root);
  Listen(mid, mv::kDragEvents | mv::MaskOf(PointerEvent::Down));
  auto* leaf = Picture(mid, "Leaf", {0, 0}, {100, 100});
  Listen(leaf)->SetEnabled(false);

  // One press is shared between two objects: Mid takes Down and the drag, while Up goes past it to
  // Root. The journal collects the events of all recorders in one list, which makes the order
  // across objects visible.
  finger.DragTo({0, 0}, {200, 0}, 1);
  EXPECT_EQ(Journal(), (Kinds{"Mid:Down", "Mid:BeginDrag", "Mid:Drag", "Root:Up", "Mid:EndDrag"}));
  Journal().clear();

  finger.Tap(*leaf);
  EXPECT_EQ(Journal(), (Kinds{"Mid:Down", "Root:Up", "Root:Click"}));
  EXPECT_EQ(mv::FindPointerTarget(leaf, mv::MaskOf(PointerEvent::Click)), root);
  EXPECT_EQ(mv::FindPointerTarget(leaf, mv::MaskOf(PointerEvent::Drag)), mid);
  // The search goes upwards only. Mid handles drags but lies below Root, so starting from Root
  // finds nothing.
  EXPECT_EQ(mv::FindPointerTarget(root, mv::MaskOf(PointerEvent::Drag)), nullptr);
}

// `heard` lists what the first recorder gets and must end with the event named in `destroyOn`,
// because the test drops its last entry to know what the second recorder gets. It must not be
// empty.
struct DoomCase {
  const char* name;
  PointerEvent destroyOn;
  Kinds heard;
};

// The drag covers 60 pixels in 3 moves. The first one already passes the 10 pixel limit, so
// BeginDrag and three Drags come before Up. EndDrag is absent from the last row because the object
// destroyed itself on Up.
const DoomCase kDoomCases[] = {
    {"destroyed on down", PointerEvent::Down, {"Down"}},
    {"destroyed on begin drag", PointerEvent::BeginDrag, {"Down", "BeginDrag"}},
    {"destroyed on up", PointerEvent::Up, {"Down", "BeginDrag", "Drag", "Drag", "Drag", "Up"}},
};

TEST_F(PointerEventsTest, AnObjectThatDestroysItselfHearsNothingMoreOfThatPress) {
  for (const DoomCase& c : kDoomCases) {
    SCOPED_TRACE(c.name);
    auto* under = AddButton(nullptr, "Under", {0, 0}, {400, 400});
    auto* doomed = Picture(nullptr, "Doomed", {0, 0}, {200, 200});
    auto* first = Listen(doomed);
    auto* second = Listen(doomed);  // on the same object, after the one that destroys it
    // The events are kept in the test's own lists because both recorders are gone, along with the
    // object, by the time they are compared.
    Kinds firstHeard, secondHeard;
    const PointerEvent on = c.destroyOn;
    first->onEvent = [on, &firstHeard](Recorder& r, const mv::PointerEventData& e) {
      firstHeard.push_back(inputtest::Kind(e.event));
      if (e.event == on) mv::Destroy(&r.gameObject());
    };
    second->onEvent = [&secondHeard](Recorder&, const mv::PointerEventData& e) {
      secondHeard.push_back(inputtest::Kind(e.event));
    };
    // Taken while the recorder is alive. After the drag the raw pointer `first` must not be used,
    // but the Ref can still be asked whether its target is gone.
    mv::Ref<Recorder> firstRef(first);

    finger.DragTo({0, 0}, {60, 0}, 3);
    EXPECT_EQ(firstHeard, c.heard);
    // Delivery to the object stops at once, although the object itself goes at the end of the
    // frame. The second recorder therefore misses even the event during which the first called
    // Destroy.
    Kinds beforeTheEnd(c.heard.begin(), c.heard.end() - 1);
    EXPECT_EQ(secondHeard, beforeTheEnd) << "the other script on the object is skipped too";
    EXPECT_TRUE(firstRef.Dangling()) << "the object is gone at the end of the frame";
    EXPECT_EQ(engine().Find("Doomed"), nullptr);
    // Under is beneath the pointer at the release, but the press began on Doomed and does not pass
    // to it.
    EXPECT_EQ(under->clicks(), 0u);

    // The next press reaches what lay below.
    finger.Tap({0, 0});
    EXPECT_EQ(under->clicks(), 1u);
    mv::Destroy(&under->gameObject());
    engine().Step();
  }
}

TEST_F(PointerEventsTest, AHandlerThatThrowsIsLoggedAndTheOthersStillHear) {
  auto* tool = Picture(nullptr, "Tool", {0, 0}, {200, 200});
  // Added before `steady`, so the exception is thrown before the second recorder has had its turn
  // for the same event.
  auto* fragile = Listen(tool);
  auto* steady = Listen(tool);
  fragile->onEvent = [](Recorder&, const mv::PointerEventData& e) {
    if (e.event == PointerEvent::Down) throw mv::MissingReference("reference to a destroyed object");
  };
  finger.Tap({0, 0});
  EXPECT_TRUE(mv::Log::Contains("MissingReference in Recorder.OnPointerDown on 'Tool'", mv::LogLevel::Error));
  EXPECT_EQ(steady->Kinds(), (Kinds{"Down", "Up", "Click"}));
  // Down is in the list because the recorder notes an event before it calls onEvent. The throw
  // does not remove the recorder from later events either.
  EXPECT_EQ(fragile->Kinds(), (Kinds{"Down", "Up", "Click"})) << "only the operation that threw is cut short";
}

TEST_F(PointerEventsTest, BadSamplesAreLoggedAndDoNotDerailThePointer) {
  // A covers x -400..-200 and B covers x 200..400, so the samples at -300 and 300 hit the two
  // centres.
  auto* a = AddButton(nullptr, "A", {-300, 0}, {200, 200});
  auto* b = AddButton(nullptr, "B", {300, 0}, {200, 200});
  const float nan = std::numeric_limits<float>::quiet_NaN();

  // A sample at no position is dropped.
  mv::PointerQueue::Push(mv::PointerAction::Down, {-300, 0});
  mv::PointerQueue::Push(mv::PointerAction::Move, {nan, 0});
  // Press and release arrive in the same step and still make a full click, with the bad sample
  // between them left out.
  mv::PointerQueue::Push(mv::PointerAction::Up, {-300, 0});
  engine().Step();
  EXPECT_TRUE(mv::Log::Contains("not a number", mv::LogLevel::Error));
  EXPECT_EQ(a->clicks(), 1u);

  // A release with no press does nothing.
  mv::PointerQueue::Push(mv::PointerAction::Up, {300, 0});
  engine().Step();
  EXPECT_EQ(b->clicks(), 0u);

  // A second press while down lets the first go (where it was) first.
  mv::PointerQueue::Push(mv::PointerAction::Down, {-300, 0});
  mv::PointerQueue::Push(mv::PointerAction::Down, {300, 0});
  mv::PointerQueue::Push(mv::PointerAction::Up, {300, 0});
  engine().Step();
  EXPECT_TRUE(mv::Log::Contains("already down", mv::LogLevel::Warning));
  // Counts run on through the test: one click from the first part and one from the release that
  // the second Down forced. That release happens at A's own position; taken at x = 300 it would
  // have been 600 pixels away and no click.
  EXPECT_EQ(a->clicks(), 2u);
  EXPECT_EQ(b->clicks(), 1u);
  EXPECT_FALSE(events().pointerHeld());
}

TEST_F(PointerEventsTest, ThePointerStillClicksWhileGameTimeIsStopped) {
  auto* resume = AddButton(nullptr, "Resume", {0, 0}, {300, 120});
  mv::Time::SetTimeScale(0);
  finger.Tap(*resume);
  EXPECT_EQ(resume->clicks(), 1u);
  // The time scale is global and would carry over into later tests. The check above is an EXPECT,
  // which does not leave the test on failure, so this line is still reached.
  mv::Time::SetTimeScale(1);
}

}  // namespace
