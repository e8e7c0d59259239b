#include "game/shell/quad_heartbeat_animation.h"

#include <cmath>

#include "engine/core/time.h"

namespace medivane {

void QuadHeartbeatAnimation::Start() { lineRenderer = gameObject().GetComponent<mv::Image>(); }

void QuadHeartbeatAnimation::Update() {
  // Only the fraction matters to a tiling strip; keeping the offset in
  // [0, 1) keeps it exact however long the screen stays up. A fraction just
  // below 1 can round up to 1 as a float: that is the start of the next tile.
  const double scrolled = mv::Time::time() * static_cast<double>(scrollSpeed);
  float offset = static_cast<float>(scrolled - std::floor(scrolled));
  if (!(offset < 1.f)) offset = 0.f;
  lineRenderer->material.textureOffset = {offset, 0};
}

}  // namespace medivane
