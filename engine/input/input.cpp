/*
 * Reads the pointer from the current event system, giving a default position and "not held"
 * without one; window pixels are derived from the canvas position.
 */
#include "engine/input/input.h"

#include "engine/input/event_system.h"

namespace mv {

Vec3 Input::mousePosition() {
  const Vec2 px = Camera::main().CanvasToScreen(pointerPosition());
  return {px.x, px.y, 0.f};
}

Vec2 Input::pointerPosition() {
  const EventSystem* es = EventSystem::Current();
  return es ? es->pointerPosition() : Vec2{};
}

bool Input::pointerHeld() {
  const EventSystem* es = EventSystem::Current();
  return es && es->pointerHeld();
}

}  // namespace mv
