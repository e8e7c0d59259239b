#include "engine/core/engine.h"
#include "engine/ui/ticked.h"

namespace mv {

// The engine layer's systems, in the order their hooks run each frame.
void InstallStandardSystems(Engine& engine) { engine.AddSystem(std::make_unique<UiSystem>()); }

}  // namespace mv
