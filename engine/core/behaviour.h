#pragma once
// The base of every script: lifecycle callbacks, calls by name, delayed and
// repeating calls and step sequences.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/script/method_table.h"
#include "engine/script/routine.h"

namespace mv {

class BoxCollider2D;

class Behaviour : public Component {
 public:
  Behaviour() : Component(Family::Behaviour) {}
  // A copy (Instantiate) starts its own life: not awake, not started.
  Behaviour(const Behaviour& o) : Component(o) {}
  ~Behaviour() override;

  // Lifecycle, in the order the engine calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(BoxCollider2D& /*other*/) {}
  virtual void OnTriggerStay2D(BoxCollider2D& /*other*/) {}
  virtual void OnTriggerExit2D(BoxCollider2D& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  void SetEnabled(bool on) override;
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  bool awake() const { return awake_; }

  virtual const MethodTable& Methods() const;
  const char* TypeName() const override { return "Behaviour"; }
  bool HasMethod(std::string_view name) const { return Methods().Find(name) != nullptr; }
  // Calls one of this script's operations by name (a step sequence is started).
  bool CallMethod(std::string_view name, std::span<const Arg> args = {});
  bool CallMethod(std::string_view name, const Arg& arg) { return CallMethod(name, std::span<const Arg>(&arg, 1)); }

  // Delayed and repeating calls by name, on game time.
  void Invoke(std::string_view method, double delay);
  void InvokeRepeating(std::string_view method, double first, double every);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  // Step sequences. Both forms run the routine at once up to its first wait.
  // Returns an id for StopCoroutine (0 when nothing was started).
  std::uint64_t StartCoroutine(Routine r, std::string_view label = "routine");
  std::uint64_t StartCoroutine(std::string_view name, std::initializer_list<Arg> args = {});
  void StopCoroutine(std::uint64_t id);
  void StopAllCoroutines();
  std::size_t RunningCoroutines() const;

 private:
  friend class Engine;
  bool awake_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // OnEnable ran and OnDisable has not yet
  bool registered_ = false;
  std::size_t slot_ = 0;  // index in the engine's list of scripts
};

// Sends a call by name to every script on `target` that has the method.
// Returns how many took it; a message nobody takes is logged.
int SendMessage(GameObject& target, std::string_view method, std::span<const Arg> args = {});
inline int SendMessage(GameObject& target, std::string_view method, const Arg& arg) {
  return SendMessage(target, method, std::span<const Arg>(&arg, 1));
}

// The script a component is, if it is one (a dynamic_cast<Behaviour*> for
// the price of one byte read).
inline Behaviour* AsBehaviour(Component* c) {
  return c && c->family() == Component::Family::Behaviour ? static_cast<Behaviour*>(c) : nullptr;
}
inline const Behaviour* AsBehaviour(const Component* c) {
  return c && c->family() == Component::Family::Behaviour ? static_cast<const Behaviour*>(c) : nullptr;
}

}  // namespace mv
