/*
 * Keeps a trigger's bindings and listeners and calls those matching an incoming pointer event,
 * bindings first, each list in the order added. Each change goes through BeforeChange, which
 * protects lists that a running Fire is reading, and ends with Remask, which keeps the mask
 * reported to the event system in step with both lists.
 */
#include "engine/input/event_trigger.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace mv {

void EventTrigger::Add(PointerEvent e, GameObject* target, std::string method) {
  if (!target) {
    Log::Error(std::string("EventTrigger on '") + gameObject().name + "': no object to call " + method + " on (" +
               PointerEventName(e) + "); binding ignored");
    return;
  }
  BeforeChange();
  entries_.push_back({e, CallBinding{Ref<GameObject>(target), std::move(method), {}, false}});
  Remask();
}

void EventTrigger::Add(PointerEvent e, GameObject* target, std::string method, Arg arg) {
  if (!target) {
    Log::Error(std::string("EventTrigger on '") + gameObject().name + "': no object to call " + method + " on (" +
               PointerEventName(e) + "); binding ignored");
    return;
  }
  BeforeChange();
  entries_.push_back({e, CallBinding{Ref<GameObject>(target), std::move(method), std::move(arg), true}});
  Remask();
}

void EventTrigger::AddBinding(PointerEvent e, CallBinding call) {
  if (!call.target) {
    Log::Error(std::string("EventTrigger on '") + gameObject().name + "': no script to call " + call.method + " on (" +
               PointerEventName(e) + "); binding ignored");
    return;
  }
  BeforeChange();
  entries_.push_back({e, std::move(call)});
  Remask();
}

void EventTrigger::AddListener(PointerEvent e, Listener fn) {
  if (!fn) return;
  BeforeChange();
  listeners_.push_back({e, std::move(fn)});
  Remask();
}

void EventTrigger::Clear(PointerEvent e) {
  BeforeChange();
  std::erase_if(entries_, [&](const Entry& x) { return x.event == e; });
  std::erase_if(listeners_, [&](const ListenerEntry& x) { return x.event == e; });
  Remask();
}

void EventTrigger::Remask() {
  // Rebuilt from zero because Clear can remove the last entry of a kind, whose bit must then go;
  // other entries may still need theirs.
  mask_ = 0;
  for (auto& x : entries_) mask_ |= MaskOf(x.event);
  for (auto& x : listeners_) mask_ |= MaskOf(x.event);
}

void EventTrigger::BeforeChange() {
  if (firing_.depth == 0) return;
  // The copies become the live lists, while the originals are moved into firing_. Moving a vector
  // hands over its buffer, so the pointers Fire holds stay valid; moving the copies aside instead
  // would break them.
  std::vector<Entry> entries = entries_;
  std::vector<ListenerEntry> listeners = listeners_;
  firing_.entries.push_back(std::move(entries_));
  firing_.listeners.push_back(std::move(listeners_));
  entries_ = std::move(entries);
  listeners_ = std::move(listeners);
}

void EventTrigger::Fire(PointerEvent e, const PointerEventData& data) {
  // Every binding and listener the trigger has when the event comes hears
  // it, in place: a call that changes the bindings changes copies
  // (BeforeChange), and the lists gone through here stay as they are until
  // the event is over. A drag fires every frame and allocates nothing.
  struct Depth {
    Firing& f;
    explicit Depth(Firing& firing) : f(firing) { ++f.depth; }
    ~Depth() {
      // Only the outermost Fire frees the lists set aside: if a call fires a second event, depth
      // goes from 2 to 1 here and the first event still reads its lists. As a destructor it also
      // runs when a call throws.
      if (--f.depth > 0) return;
      f.entries.clear();
      f.listeners.clear();
    }
  } depth(firing_);
  // Pointers and counts are taken once, since entries_ and listeners_ may name different buffers
  // after any call below. Bindings added during the event are not heard until a later one.
  const Entry* entries = entries_.data();
  const std::size_t entryCount = entries_.size();
  const ListenerEntry* listeners = listeners_.data();
  const std::size_t listenerCount = listeners_.size();
  for (std::size_t i = 0; i < entryCount; ++i) {
    const Entry& x = entries[i];
    if (x.event != e) continue;
    if (!x.call.target) {
      Log::Error(std::string("EventTrigger on '") + gameObject().name + "': the object for " + x.call.method + " (" +
                 PointerEventName(e) + ") is gone");
      continue;
    }
    x.call.Fire();
  }
  for (std::size_t i = 0; i < listenerCount; ++i)
    if (listeners[i].event == e) listeners[i].fn(data);
}

}  // namespace mv
