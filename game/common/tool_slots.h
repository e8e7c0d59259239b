#pragma once
// What every tool manager of a gameplay offers the rest of the game: bring
// the tool of slot n in. The nurse story that opens a scene starts its first
// tool through this, without knowing which manager the scene has.
#include "engine/core/behaviour.h"

namespace medivane {

// What a tool's return step names when it brings no next slot in: it ends
// the scene itself (the way on to the surgery, the well-done popup).
inline constexpr int kEndsScene = -1;

class ToolSlots : public mv::Behaviour {
 public:
  virtual void EnableTool(int n) = 0;
};

}  // namespace medivane
