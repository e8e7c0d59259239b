#pragma once
// The main camera: an orthographic view of the 1920 x 1080 canvas, letterboxed
// into the window. The world is the canvas, so a world point is a canvas point
// (origin at the centre, y up, canvas units).
//
// Screen points are window pixels with y down, as the platform reports them.
// The camera sits kDepth (10) units in front of the canvas, which is why the
// game's scripts give a screen point the depth 10 before converting it: with
// an orthographic view the depth does not move x or y, and the world point
// always comes back on the canvas plane (z = 0). Going the other way, a world
// point's screen z is its distance from the camera (world z + 10), so a
// screen point at depth 10 survives the round trip unchanged.
#include "engine/core/canvas.h"
#include "engine/core/math.h"

namespace mv {

class Camera {
 public:
  static constexpr float kDepth = 10.f;
  static constexpr int kDefaultWidth = 1920, kDefaultHeight = 1080;

  Camera() { SetWindowSize(kDefaultWidth, kDefaultHeight); }

  // The running engine's camera (the event system owns it). With no engine
  // running, a default 1920 x 1080 camera.
  static Camera& main();

  // A size below 1 x 1 is logged and ignored (the camera keeps the old one).
  bool SetWindowSize(int width, int height);
  int windowWidth() const { return width_; }
  int windowHeight() const { return height_; }
  const Letterbox& letterbox() const { return box_; }
  // Window pixels per canvas unit.
  float pixelsPerUnit() const { return box_.scale; }

  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec2 ScreenToCanvas(Vec2 screen) const { return box_.ToCanvas(screen); }
  Vec2 CanvasToScreen(Vec2 canvas) const { return box_.ToWindow(canvas); }
  // True when a window pixel falls on the canvas rather than in a black bar.
  bool ScreenPointOnCanvas(Vec2 screen) const;

 private:
  int width_ = 0, height_ = 0;
  Letterbox box_{};
};

}  // namespace mv
