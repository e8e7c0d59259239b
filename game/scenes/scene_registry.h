#pragma once
// Every scene of the game, registered with the engine under its name.
#include "engine/core/engine.h"
#include "game/common/scene_names.h"

namespace medivane {

// The scene the app starts with.
inline constexpr const char* kStartScene = scene_names::kSplash;

void RegisterGameScenes(mv::Engine& engine);

}  // namespace medivane
