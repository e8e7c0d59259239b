/*
 * Maps points between window pixels and canvas units through one Letterbox, which SetWindowSize
 * rebuilds with each accepted size so that both directions agree.
 */
#include "engine/input/camera.h"

#include <string>

#include "engine/core/log.h"
#include "engine/input/event_system.h"

namespace mv {

Camera& Camera::main() {
  if (EventSystem* es = EventSystem::Current()) return es->camera();
  static Camera fallback;
  return fallback;
}

bool Camera::SetWindowSize(int width, int height) {
  // Tested before any member is written, so a refused size leaves width_, height_ and box_
  // untouched.
  if (width < 1 || height < 1) {
    Log::Error("Camera: the window size " + std::to_string(width) + " x " + std::to_string(height) +
               " is not usable; keeping " + std::to_string(width_) + " x " + std::to_string(height_));
    return false;
  }
  width_ = width;
  height_ = height;
  box_ = Letterbox::For(width, height);
  return true;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec2 c = box_.ToCanvas(screen.xy());
  return {c.x, c.y, 0.f};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec2 px = box_.ToWindow(world.xy());
  return {px.x, px.y, world.z + kDepth};
}

bool Camera::ScreenPointOnCanvas(Vec2 screen) const {
  // Both ends of each range are inclusive, so a point exactly on the picture's edge counts as
  // canvas.
  return screen.x >= box_.offsetX && screen.x <= box_.offsetX + box_.width && screen.y >= box_.offsetY &&
         screen.y <= box_.offsetY + box_.height;
}

}  // namespace mv
