#pragma once
// Falling decorations: from its start, every 0.8 s the spawner drops a copy
// of its first template and, 0.3 s later, one of its second, each at a random
// x, at the spawner's height, unturned, at the top level of the scene. The
// copies are placed in the drawing order right after the spawner's own
// top-level object, so a scene decides where they show by where it puts the
// spawner (above the background, below the buttons and the screen fade).
//
// The random x is Random.Range(-xRange, xRange) in layout units of
// `layoutUnit` canvas units (108 by default: a tenth of the screen height).
// Templates are usually kept hidden; the copies are shown. The spawner never
// removes a copy: a FallingDecoration on the template takes care of that,
// handing a copy that fell away back to its spawner, which hides it and shows
// it again as a later drop of the same template.
#include <vector>

#include "engine/core/behaviour.h"

namespace medivane {

class ItemSpawner : public mv::Behaviour {
  MV_SCRIPT(ItemSpawner)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<ItemSpawner>& m) {
    m.Add("SpawnLoop", &ItemSpawner::SpawnLoop).Add("SpawnPosition1", &ItemSpawner::SpawnPosition1);
  }

  std::vector<mv::Ref<mv::GameObject>> items;  // scene data: at least two templates
  float xRange = 2.5f;
  float layoutUnit = 108.f;

  void Start() override;
  mv::Routine SpawnLoop();
  mv::Routine SpawnPosition1();

  // A copy of `item` at a fresh random x.
  mv::GameObject* SpawnCopy(const mv::GameObject& item);
  // A drop of template `which` (0 or 1): a copy that has fallen away is
  // used again when there is one, else a new copy is made.
  mv::GameObject* Drop(int which);
  // A copy of template `which` that fell below the screen, hidden, kept for
  // the next drop of that template.
  void TakeBack(mv::GameObject& copy, int which);

  static constexpr double kEvery = 0.8;
  static constexpr double kSecondAfter = 0.3;

 private:
  void Place(mv::GameObject& copy, const mv::GameObject& item);
  // Copies that fell away, per template: the menu drops one or two a second
  // for as long as it is open, and making each anew costs a dozen heap
  // allocations a drop.
  std::vector<mv::Ref<mv::GameObject>> spare_[2];
};

// What a dropped decoration does: it falls, turns slowly and removes itself
// once it is below `bottomY` (world).
class FallingDecoration : public mv::Behaviour {
  MV_SCRIPT(FallingDecoration)
 public:
  float speed = 260.f;   // canvas units per second, downwards
  float spin = 60.f;     // degrees per second
  float bottomY = -640.f;
  // The spawner that dropped it and which of its templates it is: it goes
  // back to that spawner when it has fallen away (removed when there is none).
  mv::Ref<ItemSpawner> from;
  int which = -1;

  void Update() override;
};

}  // namespace medivane
