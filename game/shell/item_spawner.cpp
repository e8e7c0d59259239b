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
  SpawnCopy(*items.at(0));
  co_await mv::Wait(kSecondAfter);
  SpawnCopy(*items.at(1));
}

mv::GameObject* ItemSpawner::SpawnCopy(const mv::GameObject& item) {
  mv::Engine& engine = mv::Engine::Get();
  mv::GameObject* copy = engine.Instantiate(item, nullptr);
  const mv::Vec3 here = transform().position();
  copy->transform.SetLocalPosition({mv::Random::Range(-xRange, xRange) * layoutUnit, here.y, here.z});
  copy->transform.SetLocalRotation(0);
  copy->transform.SetLocalScale(item.transform.lossyScale());
  // In the drawing order right after the spawner's own top-level object.
  mv::GameObject* top = &gameObject();
  while (top->parent()) top = top->parent();
  if (top->scene() == copy->scene()) copy->SetSiblingIndex(top->GetSiblingIndex() + 1);
  copy->SetActive(true);
  return copy;
}

void FallingDecoration::Update() {
  mv::Transform& t = transform();
  const float dt = static_cast<float>(mv::Time::deltaTime());
  mv::Vec3 p = t.localPosition();
  p.y -= speed * dt;
  t.SetLocalPosition(p);
  t.SetLocalRotation(t.localRotation() + spin * dt);
  if (t.position().y < bottomY) mv::Destroy(&gameObject());
}

}  // namespace medivane
