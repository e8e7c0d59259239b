#pragma once
// What the autopilot looks for in the loaded scenes, gathered in one walk and
// kept until the scene tree changes.
//
// The autopilot asks several times a frame for the objects of a few names (the
// controls of its tool table, the targets of its tools, the full-screen ads)
// and for the objects that carry a drag tool. Walking every object of both
// scenes for each question cost far more than the frame itself; the index
// walks once, and again only when mv::GameObject::treeVersion() has moved (an
// object made, destroyed, moved to another parent or place among its
// siblings, a component added or removed). Everything that does not move
// that count (active or not, tag, place on the canvas) is left to the one who
// asks, at the time of asking.
//
// Every list is in the order of a walk over the loaded scenes (the active
// scene first, then the persistent one, each object before its children), and
// each entry carries its place in that walk, so a question over several names
// can take the first of them all as one walk would. Inactive objects and
// objects being destroyed are listed too, as the walk sees them.
//
//   SceneIndex index({"Close", "Done"});
//   for (const SceneIndex::Entry& e : index.Named("Close"))
//     if (mv::GameObject* g = e.object.get(); g && g->activeInHierarchy()) ...
#include <cstdint>
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace medivane::autopilot {

class SceneIndex {
 public:
  struct Entry {
    mv::Ref<mv::GameObject> object;
    std::size_t order = 0;  // the object's place in the walk
  };
  struct Tool {
    mv::Ref<mv::GameObject> object;
    const char* type = "";  // the script type of its (first) drag tool
    std::size_t order = 0;
  };

  // Keeps the objects of these names (and every drag tool). Nothing is looked
  // at before the first question.
  explicit SceneIndex(std::vector<std::string> names);

  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  // Where the index keeps a name (kNoSlot for a name it was not given): a
  // question asked every frame goes by the slot and compares no strings.
  std::size_t SlotOf(std::string_view name) const;
  // The objects called by the name of `slot`, or `name`: empty for a name the
  // index was not given.
  std::span<const Entry> Named(std::size_t slot);
  std::span<const Entry> Named(std::string_view name) { return Named(SlotOf(name)); }
  // The objects with a DragTool, with its script type.
  std::span<const Tool> DragTools();
  // The objects with a BoxCollider2D (the targets a tag names).
  std::span<const Entry> Colliders();

  // Walks taken so far (each a full walk over both scenes).
  std::uint64_t walks() const { return walks_; }

 private:
  void Refresh();
  void Visit(mv::GameObject& g, std::size_t& order);

  std::map<std::string, std::size_t, std::less<>> slots_;  // name -> its list in named_
  std::vector<std::vector<Entry>> named_;
  std::vector<Tool> tools_;
  std::vector<Entry> colliders_;
  std::uint64_t seen_ = 0;  // the tree version the lists were gathered at (0: never)
  std::uint64_t walks_ = 0;
};

}  // namespace medivane::autopilot
