#include "engine/core/engine.h"
#include "engine/input/event_system.h"
#include "engine/physics/physics_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ticked.h"

namespace mv {

// The engine layer's systems, in the order their hooks run each frame.
void InstallStandardSystems(Engine& engine) {
  engine.AddSystem(std::make_unique<EventSystem>());
  engine.AddSystem(std::make_unique<TweenSystem>());
  engine.AddSystem(std::make_unique<UiSystem>());
  engine.AddSystem(std::make_unique<PhysicsSystem>());
}

}  // namespace mv
