/*
 * Keeps lists of scene objects by requested name, by drag tool script and by collider, so that
 * lookups between tree changes need no walk. The getters call Refresh before handing out a list;
 * when the tree version differs from the last one seen, it empties the lists and Visit refills
 * them in one depth-first pass. Returned spans hold only until the next refill.
 */
#include "game/autopilot/scene_index.h"

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "game/tools/drag_tool.h"

namespace medivane::autopilot {

// A repeated name keeps its first slot: {"a", "b", "a"} gives a = 0, b = 1 and two lists.
SceneIndex::SceneIndex(std::vector<std::string> names) {
  for (std::string& n : names)
    if (slots_.try_emplace(std::move(n), named_.size()).second) named_.emplace_back();
}

std::size_t SceneIndex::SlotOf(std::string_view name) const {
  const auto it = slots_.find(name);
  return it == slots_.end() ? kNoSlot : it->second;
}

std::span<const SceneIndex::Entry> SceneIndex::Named(std::size_t slot) {
  if (slot >= named_.size()) return {};
  Refresh();
  return named_[slot];
}

std::span<const SceneIndex::Tool> SceneIndex::DragTools() {
  Refresh();
  return tools_;
}

std::span<const SceneIndex::Entry> SceneIndex::Colliders() {
  Refresh();
  return colliders_;
}

void SceneIndex::Refresh() {
  if (!mv::Engine::Exists()) {
    for (auto& list : named_) list.clear();
    tools_.clear();
    colliders_.clear();
    // Without this, a later engine at the same nonzero version would find the lists still empty.
    seen_ = 0;
    return;
  }
  const std::uint64_t now = mv::GameObject::treeVersion();
  if (now == seen_) return;
  seen_ = now;
  ++walks_;
  for (auto& list : named_) list.clear();
  tools_.clear();
  colliders_.clear();
  mv::Engine& engine = mv::Engine::Get();
  // Runs on across both scenes: five objects in the active one take 0 to 4, the persistent one
  // starts at 5.
  std::size_t order = 0;
  for (mv::Scene* s : {&engine.activeScene(), &engine.persistentScene()})
    for (const auto& top : s->root().childrenOwned()) Visit(*top, order);
}

void SceneIndex::Visit(mv::GameObject& g, std::size_t& order) {
  const std::size_t at = order++;
  if (const auto it = slots_.find(g.name); it != slots_.end()) named_[it->second].push_back({&g, at});
  bool tool = false, collider = false;
  for (const auto& c : g.components()) {
    const mv::Component::Family family = c->family();
    // A tool is a script: the others are passed without a cast.
    if (!tool && family == mv::Component::Family::Behaviour)
      if (const auto* t = dynamic_cast<const DragTool*>(c.get())) {
        tools_.push_back({&g, t->TypeName(), at});
        // An object with several tool scripts is listed once, under the first.
        tool = true;
      }
    if (!collider && family == mv::Component::Family::Collider) {
      colliders_.push_back({&g, at});
      collider = true;
    }
  }
  for (const auto& child : g.childrenOwned()) Visit(*child, order);
}

}  // namespace medivane::autopilot
