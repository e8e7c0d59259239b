/*
 * Writes a debug line, then logs one analytics event whose arguments are fixed, whatever level is
 * running.
 */
#include "game/services/fire_base_custom_callings.h"

#include "engine/core/log.h"
#include "game/services/analytics_events.h"

namespace medivane {

void FireBaseCustomCallings::LevelStartCall() {
  mv::Log::Debug("FireBaseCustomCallings: level start call");
  AnalyticsEvents::LogEvent(AnalyticsEvents::kLevelProgression, "Started", "Level1");
}

}  // namespace medivane
