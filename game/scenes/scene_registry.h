#pragma once
// Every scene of the game, registered with the engine under its name.
#include "engine/core/engine.h"

namespace medivane {

// The scene the app starts with.
inline constexpr const char* kStartScene = "Splash";

void RegisterGameScenes(mv::Engine& engine);

}  // namespace medivane
