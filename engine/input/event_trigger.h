#pragma once
// Binds pointer events to script operations by name. This is how scene
// builders wire the tools:
//
//   auto* t = tool->AddComponent<mv::EventTrigger>();
//   t->Add(mv::PointerEvent::BeginDrag, tool, "BeginDrag");
//   t->Add(mv::PointerEvent::Drag, tool, "Drag");
//   t->Add(mv::PointerEvent::EndDrag, tool, "EndDrag");
//   t->Add(mv::PointerEvent::Click, manager, "EnableTool", mv::Arg(3));
//
// Each binding is a message (SendMessage) to every script on the target that
// has the operation, with the binding's argument if it has one. The trigger
// takes exactly the kinds it has bindings or listeners for; any other kind
// goes on up the parents.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/button.h"

namespace mv {

class EventTrigger : public Behaviour, public PointerHandler {
 public:
  struct Entry {
    PointerEvent event;
    CallBinding call;
  };
  using Listener = std::function<void(const PointerEventData&)>;
  struct ListenerEntry {
    PointerEvent event;
    Listener fn;
  };

  const char* TypeName() const override { return "EventTrigger"; }

  void Add(PointerEvent e, GameObject* target, std::string method);
  void Add(PointerEvent e, GameObject* target, std::string method, Arg arg);
  // Typed: `fn` of `script`, with the given arguments bound.
  template <class T, class... P, class... A>
  void Add(PointerEvent e, T* script, void (T::*fn)(P...), A&&... args) {
    AddBinding(e, CallBinding::To(script, fn, std::forward<A>(args)...));
  }
  // Engine-side listeners (they get the event's data).
  void AddListener(PointerEvent e, Listener fn);
  void Clear(PointerEvent e);
  void AddBinding(PointerEvent e, CallBinding call);

  const std::vector<Entry>& entries() const { return entries_; }
  PointerEventMask HandledPointerEvents() const override { return mask_; }

  void OnPointerDown(const PointerEventData& e) override { Fire(PointerEvent::Down, e); }
  void OnPointerUp(const PointerEventData& e) override { Fire(PointerEvent::Up, e); }
  void OnPointerClick(const PointerEventData& e) override { Fire(PointerEvent::Click, e); }
  void OnBeginDrag(const PointerEventData& e) override { Fire(PointerEvent::BeginDrag, e); }
  void OnDrag(const PointerEventData& e) override { Fire(PointerEvent::Drag, e); }
  void OnEndDrag(const PointerEventData& e) override { Fire(PointerEvent::EndDrag, e); }

 private:
  void Fire(PointerEvent e, const PointerEventData& data);
  void Remask();
  // Before the bindings change: while an event is being fired, the lists it
  // goes through are set aside (until it is over) and the change is made to
  // copies of them.
  void BeforeChange();

  std::vector<Entry> entries_;
  std::vector<ListenerEntry> listeners_;
  PointerEventMask mask_ = 0;
  // The events being fired now (a call may fire another) and the lists set
  // aside meanwhile. A copy of the trigger (Instantiate) is not firing.
  struct Firing {
    int depth = 0;
    std::vector<std::vector<Entry>> entries;
    std::vector<std::vector<ListenerEntry>> listeners;
    Firing() = default;
    Firing(const Firing&) {}
    Firing& operator=(const Firing&) { return *this; }
  };
  Firing firing_;
};

}  // namespace mv
