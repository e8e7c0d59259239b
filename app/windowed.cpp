#include "app/runner.h"
#include "engine/core/log.h"

namespace medivane::app {

int RunWindowed(mv::Engine& engine, const Options& options) {
  mv::Log::Warning("This build has no window yet; running headless");
  return RunHeadless(engine, options);
}

}  // namespace medivane::app
