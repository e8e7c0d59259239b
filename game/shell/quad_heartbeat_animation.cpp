#include "game/shell/quad_heartbeat_animation.h"

#include <cmath>

#include "engine/core/time.h"

namespace medivane {

void QuadHeartbeatAnimation::Start() { lineRenderer = gameObject().GetComponent<mv::Image>(); }

void QuadHeartbeatAnimation::Update() {
  // Only the fraction matters to a tiling strip; keeping the offset small
  // keeps it exact however long the screen stays up.
  const double offset = std::fmod(mv::Time::time() * static_cast<double>(scrollSpeed), 1.0);
  lineRenderer->material.textureOffset = {static_cast<float>(offset), 0};
}

}  // namespace medivane
