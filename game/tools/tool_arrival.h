#pragma once
// What every tool manager does when it brings a tool in, and how it puts a
// particle effect on an object: one way for the preparation's, the surgery's
// and the popups' managers.
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/particle_effect.h"

namespace medivane {

// Puts `effect` under `onto` at local `at` and plays it.
void PlayEffectOn(mv::ParticleEffect& effect, mv::GameObject& onto, mv::Vec3 at = {0, 0, -10});

// The tool slides (local) to `at` in `seconds`, easeOutBack, with the
// enable burst on it; `pulsing` (the tool, or the part of it that pulses)
// gets its idle pulse back, and the tool's picture turns opaque white.
void BringToolIn(mv::GameObject& tool, mv::Vec3 at, double seconds, mv::ParticleEffect& burst,
                 mv::GameObject& pulsing);
inline void BringToolIn(mv::GameObject& tool, mv::Vec3 at, double seconds, mv::ParticleEffect& burst) {
  BringToolIn(tool, at, seconds, burst, tool);
}

}  // namespace medivane
