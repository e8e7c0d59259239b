#include "engine/input/event_trigger.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace mv {

void EventTrigger::Add(PointerEvent e, GameObject* target, std::string method) {
  if (!target) {
    Log::Error(std::string("EventTrigger on '") + gameObject().name + "': no object to call " + method + " on (" +
               PointerEventName(e) + "); binding ignored");
    return;
  }
  entries_.push_back({e, CallBinding{Ref<GameObject>(target), std::move(method), {}, false}});
  Remask();
}

void EventTrigger::Add(PointerEvent e, GameObject* target, std::string method, Arg arg) {
  if (!target) {
    Log::Error(std::string("EventTrigger on '") + gameObject().name + "': no object to call " + method + " on (" +
               PointerEventName(e) + "); binding ignored");
    return;
  }
  entries_.push_back({e, CallBinding{Ref<GameObject>(target), std::move(method), std::move(arg), true}});
  Remask();
}

void EventTrigger::AddBinding(PointerEvent e, CallBinding call) {
  if (!call.target) {
    Log::Error(std::string("EventTrigger on '") + gameObject().name + "': no script to call " + call.method + " on (" +
               PointerEventName(e) + "); binding ignored");
    return;
  }
  entries_.push_back({e, std::move(call)});
  Remask();
}

void EventTrigger::AddListener(PointerEvent e, Listener fn) {
  if (!fn) return;
  listeners_.push_back({e, std::move(fn)});
  Remask();
}

void EventTrigger::Clear(PointerEvent e) {
  std::erase_if(entries_, [&](const Entry& x) { return x.event == e; });
  std::erase_if(listeners_, [&](const ListenerEntry& x) { return x.event == e; });
  Remask();
}

void EventTrigger::Remask() {
  mask_ = 0;
  for (auto& x : entries_) mask_ |= MaskOf(x.event);
  for (auto& x : listeners_) mask_ |= MaskOf(x.event);
}

void EventTrigger::Fire(PointerEvent e, const PointerEventData& data) {
  // Copies: a call may change this trigger or destroy its object.
  std::vector<CallBinding> calls;
  for (auto& x : entries_)
    if (x.event == e) calls.push_back(x.call);
  std::vector<Listener> fns;
  for (auto& x : listeners_)
    if (x.event == e) fns.push_back(x.fn);
  for (auto& c : calls) {
    if (!c.target) {
      Log::Error(std::string("EventTrigger on '") + gameObject().name + "': the object for " + c.method + " (" +
                 PointerEventName(e) + ") is gone");
      continue;
    }
    c.Fire();
  }
  for (auto& f : fns) f(data);
}

}  // namespace mv
