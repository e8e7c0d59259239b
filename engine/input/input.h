#pragma once
// What a script reads of the pointer outside its event callbacks, e.g. a
// tool's drag handler that follows the finger:
//
//   mv::Vec3 screen = mv::Input::mousePosition();
//   screen.z = 10;
//   transform().SetPosition(mv::Camera::main().ScreenToWorldPoint(screen));
#include "engine/core/math.h"

namespace mv {

struct Input {
  // The pointer in window pixels (y down), z = 0.
  static Vec3 mousePosition();
  // The pointer in canvas units.
  static Vec2 pointerPosition();
  // True while the mouse button or the finger is down.
  static bool pointerHeld();
};

}  // namespace mv
