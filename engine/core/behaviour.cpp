/*
 * Gives every script its calls by name, delayed calls and step sequences. A name is looked up in
 * the table from Methods(), and the entry found is called directly or handed to the engine's
 * scheduler or routine runner, which keep the pending work. SetEnabled shares the flags awake_ and
 * enabledNotified_ with Engine, so that whichever of them reaches a script first sends the
 * callback and the other skips it. An unknown name is logged and ends in false, 0 or no call.
 */
#include "engine/core/behaviour.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/script/scheduler.h"

namespace mv {

Behaviour::~Behaviour() = default;

const MethodTable& Behaviour::Methods() const {
  static const MethodTable empty = [] {
    MethodTable t;
    t.className = "Behaviour";
    return t;
  }();
  return empty;
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

// The flag changes in any case, but callbacks wait while the engine is building or the object is
// inactive; Engine::Awaken reads enabled_ later and catches up.
void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!Engine::Exists() || !registered_) return;
  auto& e = Engine::Get();
  if (e.building() || !gameObject().activeInHierarchy()) return;
  if (on) {
    if (!awake_) {
      // Set before the call, so a SetEnabled made inside Awake cannot run Awake a second time.
      awake_ = true;
      Engine::SafeCall(this, "Awake", [&] { Awake(); });
    }
    if (!enabledNotified_) {
      enabledNotified_ = true;
      Engine::SafeCall(this, "OnEnable", [&] { OnEnable(); });
    }
  } else if (enabledNotified_) {
    enabledNotified_ = false;
    Engine::SafeCall(this, "OnDisable", [&] { OnDisable(); });
  }
}

bool Behaviour::CallMethod(std::string_view name, std::span<const Arg> args) {
  const MethodEntry* m = Methods().Find(name);
  if (!m) {
    Log::Error(std::string(TypeName()) + " has no operation named " + std::string(name));
    return false;
  }
  // Starts true because a call that throws never reaches the assignment; it is then not reported
  // as an argument mismatch as well.
  bool fitted = true;
  if (m->isRoutine) {
    Routine r;
    fitted = m->call(*this, args, &r);
    if (fitted) StartCoroutine(std::move(r), m->name);
  } else {
    Engine::SafeCall(this, m->name.c_str(), [&] { fitted = m->call(*this, args, nullptr); });
  }
  if (!fitted) Log::Error(std::string(TypeName()) + "." + m->name + ": the arguments do not fit");
  return fitted;
}

void Behaviour::Invoke(std::string_view method, double delay) {
  const MethodEntry* m = Methods().Find(method);
  if (!m) {
    Log::Error(std::string("Invoke: ") + TypeName() + " has no operation named " + std::string(method));
    return;
  }
  Engine::Get().scheduler().Add(*this, *m, delay, -1);
}

void Behaviour::InvokeRepeating(std::string_view method, double first, double every) {
  const MethodEntry* m = Methods().Find(method);
  if (!m) {
    Log::Error(std::string("InvokeRepeating: ") + TypeName() + " has no operation named " + std::string(method));
    return;
  }
  // Invoke passes -1 in this place, so a negative interval is raised to 0 to stay distinct from a
  // single call: -2 becomes 0.
  Engine::Get().scheduler().Add(*this, *m, first, every < 0 ? 0 : every);
}

void Behaviour::CancelInvoke() { Engine::Get().scheduler().Cancel(*this); }
void Behaviour::CancelInvoke(std::string_view method) { Engine::Get().scheduler().Cancel(*this, method); }
bool Behaviour::IsInvoking() const { return Engine::Get().scheduler().IsPending(*this); }
bool Behaviour::IsInvoking(std::string_view method) const { return Engine::Get().scheduler().IsPending(*this, method); }

std::uint64_t Behaviour::StartCoroutine(Routine r, std::string_view label) {
  // Only the object's active state counts here; a disabled script on an active object can still
  // start a routine.
  if (!gameObject().activeInHierarchy()) {
    Log::Error(std::string(TypeName()) + ": cannot start " + std::string(label) + " on the inactive object " +
               gameObject().name);
    return 0;
  }
  return Engine::Get().routines().Start(*this, std::move(r), label);
}

std::uint64_t Behaviour::StartCoroutine(std::string_view name, std::initializer_list<Arg> args) {
  const MethodEntry* m = Methods().Find(name);
  if (!m || !m->isRoutine) {
    Log::Error(std::string("StartCoroutine: ") + TypeName() + " has no step sequence named " + std::string(name));
    return 0;
  }
  Routine r;
  // Starts false, unlike in CallMethod: if building the routine throws, there is nothing to start
  // and the result is 0.
  bool fitted = false;
  Engine::SafeCall(this, m->name.c_str(), [&] { fitted = m->call(*this, std::span<const Arg>(args.begin(), args.size()), &r); });
  if (!fitted) {
    Log::Error(std::string(TypeName()) + "." + m->name + ": the arguments do not fit");
    return 0;
  }
  return StartCoroutine(std::move(r), m->name);
}

void Behaviour::StopCoroutine(std::uint64_t id) { Engine::Get().routines().Stop(*this, id); }
void Behaviour::StopAllCoroutines() { Engine::Get().routines().StopAll(*this); }
std::size_t Behaviour::RunningCoroutines() const { return Engine::Get().routines().Count(*this); }

int SendMessage(GameObject& target, std::string_view method, std::span<const Arg> args) {
  int taken = 0;
  // A copy: a receiver may add or remove scripts (a drag sends a message every frame).
  FewRefs<Behaviour> receivers;
  for (const auto& c : target.components()) {
    auto* b = AsBehaviour(c.get());
    if (b && !c->destroyPending() && b->HasMethod(method)) receivers.push_back(b);
  }
  for (std::size_t i = 0; i < receivers.size(); ++i) {
    // An entry reads as null once its script is gone, so a receiver destroyed by an earlier one is
    // skipped.
    if (Behaviour* b = receivers[i]) {
      b->CallMethod(method, args);
      // Counts scripts reached, whatever CallMethod returned, so arguments that do not fit still
      // count as taken.
      ++taken;
    }
  }
  if (taken == 0) Log::Error("SendMessage " + std::string(method) + " has no receiver on " + target.name);
  return taken;
}

}  // namespace mv
