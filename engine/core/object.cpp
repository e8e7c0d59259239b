/*
 * Hands out slots with a generation number, reusing the last released slot first; advancing the
 * generation on release makes old handles stop matching.
 */
#include "engine/core/object.h"

namespace mv {
namespace {
std::vector<std::uint32_t> g_free;
}

Handle ObjectRegistry::Allocate() {
  auto& g = Generations();
  if (!g_free.empty()) {
    const std::uint32_t i = g_free.back();
    g_free.pop_back();
    return {i, g[i]};
  }
  g.push_back(1);
  return {static_cast<std::uint32_t>(g.size() - 1), 1};
}

void ObjectRegistry::Release(Handle h) {
  auto& g = Generations();
  // A null, stale or repeated release stops here, so a slot cannot enter the free list twice.
  if (!Alive(h)) return;
  std::uint32_t next = g[h.index] + 1;
  if (next == 0) next = 1;  // wrapped: skip the null generation
  g[h.index] = next;
  g_free.push_back(h.index);
}

std::size_t ObjectRegistry::LiveCount() { return Generations().size() - 1 - g_free.size(); }

namespace detail {
std::vector<RefFixup>*& ActiveFixups() {
  static std::vector<RefFixup>* active = nullptr;
  return active;
}
}  // namespace detail

}  // namespace mv
