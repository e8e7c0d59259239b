#pragma once
// A control-bindable helper: a scene may bind a button or a step to
// LevelStartCall, which reports that gameplay 1 has started.
#include "engine/core/behaviour.h"

namespace medivane {

class FireBaseCustomCallings : public mv::Behaviour {
  MV_SCRIPT(FireBaseCustomCallings)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<FireBaseCustomCallings>& m) {
    m.Add("LevelStartCall", &FireBaseCustomCallings::LevelStartCall);
  }
  // Writes a debug line and logs LevelProgression / Started / Level1.
  void LevelStartCall();
};

}  // namespace medivane
