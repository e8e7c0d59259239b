#pragma once
// A scene script with one live instance, found on demand. It never creates
// an object and never keeps one across scene loads.
#include "engine/core/behaviour.h"
#include "engine/core/engine.h"

namespace medivane {

template <class T>
class Singleton : public mv::Behaviour {
 public:
  // The live T of the loaded scene (cached), or null when there is none.
  static T* Instance() {
    if (!instance_) instance_ = mv::Engine::Get().FindObjectOfType<T>();
    return instance_.get();
  }

 private:
  static inline mv::Ref<T> instance_{};
};

}  // namespace medivane
