/*
 * Gives the input tests an engine with its event system, pictures that can be hit, and a finger to
 * press them with. A test makes a picture, attaches a Recorder through Listen, plays a gesture and
 * then reads what was heard. Each Recorder keeps its own detailed list and also writes to the one
 * Journal, which shows the order between objects. The Journal outlives a test, so SetUp empties
 * it.
 */
#pragma once
// Pictures to press and a handler that writes down every pointer event it hears.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "engine/input/pointer_driver.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "support/engine_fixture.h"

namespace inputtest {

// The switch has no default, so a compiler can warn when an event kind is added; "?" is left for
// values outside the enum.
inline const char* Kind(mv::PointerEvent e) {
  switch (e) {
    case mv::PointerEvent::Down: return "Down";
    case mv::PointerEvent::Up: return "Up";
    case mv::PointerEvent::Click: return "Click";
    case mv::PointerEvent::BeginDrag: return "BeginDrag";
    case mv::PointerEvent::Drag: return "Drag";
    case mv::PointerEvent::EndDrag: return "EndDrag";
  }
  return "?";
}

// Objects are kept by name rather than by pointer, so an entry can still be read after they are
// destroyed. An empty name means there was no object.
struct Heard {
  mv::PointerEvent event;
  mv::Vec2 position;
  mv::Vec2 delta;
  std::uint64_t frame;
  std::string over;  // the object under the pointer
  std::string drag;  // pointerDrag
};

// Every event every Recorder hears, as "object:Kind", in order.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

struct Recorder : mv::Behaviour, mv::PointerHandler {
  MV_SCRIPT(Recorder)
 public:
  // Read anew at each query, so a test may change it after the Recorder has been added.
  mv::PointerEventMask mask = mv::kAllPointerEvents;
  std::vector<Heard> heard;
  std::function<void(Recorder&, const mv::PointerEventData&)> onEvent;

  mv::PointerEventMask HandledPointerEvents() const override { return mask; }
  void OnPointerDown(const mv::PointerEventData& e) override { Note(e); }
  void OnPointerUp(const mv::PointerEventData& e) override { Note(e); }
  void OnPointerClick(const mv::PointerEventData& e) override { Note(e); }
  void OnBeginDrag(const mv::PointerEventData& e) override { Note(e); }
  void OnDrag(const mv::PointerEventData& e) override { Note(e); }
  void OnEndDrag(const mv::PointerEventData& e) override { Note(e); }

  int Count(mv::PointerEvent e) const {
    int n = 0;
    for (auto& h : heard) n += h.event == e;
    return n;
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (auto& h : heard) out.push_back(Kind(h.event));
    return out;
  }

 private:
  // The event is stored before onEvent runs, so the callback already finds it in heard and in the
  // Journal.
  void Note(const mv::PointerEventData& e) {
    mv::GameObject* over = e.pointerCurrentRaycast.get();
    mv::GameObject* drag = e.pointerDrag.get();
    heard.push_back({e.event, e.position, e.delta, mv::Time::frameCount(), over ? over->name : "", drag ? drag->name : ""});
    Journal().push_back(gameObject().name + ":" + Kind(e.event));
    if (onEvent) onEvent(*this, e);
  }
};

// A picture that takes raycasts, centred at `at`.
inline mv::GameObject* Picture(mv::GameObject* parent, const char* name, mv::Vec2 at, mv::Vec2 size) {
  mv::GameObject* g = mv::Engine::Get().CreateObject(name, parent);
  g->transform.SetLocalPosition({at.x, at.y, 0});
  g->transform.SetSize(size);
  g->AddComponent<mv::Image>();
  return g;
}

class InputTest : public mvtest::EngineTest {
 protected:
  void SetUp() override {
    mvtest::EngineTest::SetUp();
    Journal().clear();
    // A null here is a fatal failure in SetUp, so the test body, which dereferences it through
    // events(), does not run.
    events_ = engine().GetSystem<mv::EventSystem>();
    ASSERT_NE(events_, nullptr);
    engine().Step();  // a first frame, so frame numbers are past 0
  }
  mv::EventSystem& events() { return *events_; }
  static Recorder* Listen(mv::GameObject* g, mv::PointerEventMask mask = mv::kAllPointerEvents) {
    auto* r = g->AddComponent<Recorder>();
    r->mask = mask;
    return r;
  }
  // One finger for the whole test: a press holds until a later Release, even across other calls.
  mv::PointerDriver finger;

 private:
  mv::EventSystem* events_ = nullptr;
};

}  // namespace inputtest
