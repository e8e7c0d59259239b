#pragma once
// The gauze swab beside the heart: a plain drag helper with two pictures,
// its own as it lies and its first child's as held (see valve_touch_tool.h).
#include "game/valve/valve_touch_tool.h"

namespace medivane {

class VALVE_TouchTools2 : public ValveTouchTool {
  MV_SCRIPT(VALVE_TouchTools2)
 public:
  VALVE_TouchTools2() : ValveTouchTool(true) {}
  static void RegisterMethods(mv::MethodTableBuilder<VALVE_TouchTools2>& m) { AddTouchOperations(m); }
};

}  // namespace medivane
