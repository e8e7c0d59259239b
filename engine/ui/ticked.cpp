/*
 * Keeps one list of the living Ticked objects, joined on construction and left on destruction, and
 * ticks them in list order.
 */
#include "engine/ui/ticked.h"

#include "engine/core/time.h"

namespace mv {
namespace {
struct TickList {
  std::vector<Ticked*> items;
  std::size_t dead = 0;
};
TickList& List() {
  static TickList l;
  return l;
}
}  // namespace

Ticked::Ticked() { UiSystem::Add(this); }
Ticked::Ticked(const Ticked&) { UiSystem::Add(this); }
Ticked::~Ticked() { UiSystem::Remove(this); }

void UiSystem::Add(Ticked* t) {
  auto& l = List();
  t->slot_ = l.items.size();
  l.items.push_back(t);
}

void UiSystem::Remove(Ticked* t) {
  auto& l = List();
  if (t->slot_ < l.items.size() && l.items[t->slot_] == t) {
    // The slot is blanked, not erased, so indices stay valid when a Tick destroys objects during
    // the loop.
    l.items[t->slot_] = nullptr;
    ++l.dead;
  }
}

std::size_t UiSystem::Count() { return List().items.size() - List().dead; }

void UiSystem::LateFrame() {
  auto& l = List();
  const double dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
  // Indexing with a fresh size check allows a Tick to add objects, which may reallocate the list.
  for (std::size_t i = 0; i < l.items.size(); ++i)
    if (Ticked* t = l.items[i]) t->Tick(dt, udt);
  // Compacts only after the loop: 33 dead of 60 qualifies, 33 of 66 does not.
  if (l.dead > 32 && l.dead * 2 > l.items.size()) {
    std::size_t w = 0;
    for (std::size_t i = 0; i < l.items.size(); ++i)
      if (Ticked* t = l.items[i]) {
        t->slot_ = w;
        l.items[w++] = t;
      }
    l.items.resize(w);
    l.dead = 0;
  }
}

}  // namespace mv
