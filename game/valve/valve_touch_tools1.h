#pragma once
// The retraction hook holding the vessel open: a plain drag helper with a
// single picture (see valve_touch_tool.h).
#include "game/valve/valve_touch_tool.h"

namespace medivane {

class VALVE_TouchTools1 : public ValveTouchTool {
  MV_SCRIPT(VALVE_TouchTools1)
 public:
  VALVE_TouchTools1() : ValveTouchTool(false) {}
  static void RegisterMethods(mv::MethodTableBuilder<VALVE_TouchTools1>& m) { AddTouchOperations(m); }
};

}  // namespace medivane
