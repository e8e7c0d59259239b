/*
 * Starts a two-drop routine every kEvery seconds without waiting for the previous one to end. Drop
 * takes a hidden copy from spare_ or makes a new one, and Place resets its position, turn and
 * scale either way. FallingDecoration moves its copy each frame and, once below bottomY, hands it
 * to TakeBack, which puts it into spare_ again.
 */
#include "game/shell/item_spawner.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace medivane {

void ItemSpawner::Start() {
  if (items.size() < 2)
    mv::Log::Error("ItemSpawner on '" + gameObject().name + "': needs two templates, has " + std::to_string(items.size()));
  StartCoroutine("SpawnLoop");
}

mv::Routine ItemSpawner::SpawnLoop() {
  for (;;) {
    StartCoroutine("SpawnPosition1");
    co_await mv::Wait(kEvery);
  }
}

mv::Routine ItemSpawner::SpawnPosition1() {
  Drop(0);
  co_await mv::Wait(kSecondAfter);
  Drop(1);
}

mv::GameObject* ItemSpawner::SpawnCopy(const mv::GameObject& item) {
  mv::GameObject* copy = mv::Engine::Get().Instantiate(item, nullptr);
  Place(*copy, item);
  return copy;
}

mv::GameObject* ItemSpawner::Drop(int which) {
  const mv::GameObject& item = *items.at(static_cast<std::size_t>(which));
  std::vector<mv::Ref<mv::GameObject>>& spare = spare_[which];
  while (!spare.empty()) {
    mv::GameObject* copy = spare.back().get();
    spare.pop_back();
    // A kept copy may have been destroyed since it was stored, so dead entries are dropped until a
    // usable one turns up or the list is empty.
    if (!copy || copy->destroyPending()) continue;
    Place(*copy, item);
    return copy;
  }
  mv::GameObject* copy = SpawnCopy(item);
  // Needed on new copies only: a reused one still carries the spawner and template number from its
  // first drop.
  if (auto* fall = copy->GetComponent<FallingDecoration>()) {
    fall->from = this;
    fall->which = which;
  }
  return copy;
}

void ItemSpawner::TakeBack(mv::GameObject& copy, int which) {
  copy.SetActive(false);
  if (which == 0 || which == 1) spare_[which].emplace_back(&copy);
}

void ItemSpawner::Place(mv::GameObject& copy, const mv::GameObject& item) {
  const mv::Vec3 here = transform().position();
  // With the default values x falls between -2.5 * 108 = -270 and 270.
  copy.transform.SetLocalPosition({mv::Random::Range(-xRange, xRange) * layoutUnit, here.y, here.z});
  copy.transform.SetLocalRotation(0);
  // The copy has no parent to inherit scale from, so the template's overall scale goes into its
  // local one.
  copy.transform.SetLocalScale(item.transform.lossyScale());
  // In the drawing order right after the spawner's own top-level object.
  mv::GameObject* top = &gameObject();
  while (top->parent()) top = top->parent();
  if (top->scene() == copy.scene()) copy.SetSiblingIndex(top->GetSiblingIndex() + 1);
  copy.SetActive(true);
}

void FallingDecoration::Update() {
  mv::Transform& t = transform();
  const float dt = static_cast<float>(mv::Time::deltaTime());
  mv::Vec3 p = t.localPosition();
  p.y -= speed * dt;
  t.SetLocalPosition(p);
  t.SetLocalRotation(t.localRotation() + spin * dt);
  if (t.position().y >= bottomY) return;
  if (ItemSpawner* spawner = from.get())
    spawner->TakeBack(gameObject(), which);
  else
    mv::Destroy(&gameObject());
}

}  // namespace medivane
