/*
 * Right and Left step selectedIndex by one inside the bounds of `positions` and then slide the
 * strip, while Update derives the arrows from that index each frame.
 */
#include "game/shell/panel_navigation.h"

#include "engine/tween/sequence.h"

namespace medivane {

void PanelNavigation::Update() {
  // An arrow the scene left out is simply not touched.
  auto set = [](const mv::Ref<mv::Button>& arrow, bool on) {
    if (mv::Button* b = arrow.get()) b->interactable = on;
  };
  // An end switches off just one arrow; stepping from 4 back to 3 reaches the last branch, which
  // turns both on again.
  if (selectedIndex == 4) {
    set(rightArrow, false);
  } else if (selectedIndex == 0) {
    set(leftArrow, false);
  } else {
    set(rightArrow, true);
    set(leftArrow, true);
  }
}

void PanelNavigation::Right() {
  // The cast keeps the comparison signed; with no positions at all, 0 + 1 >= 0 returns early.
  if (selectedIndex + 1 >= static_cast<int>(positions.size())) return;
  ++selectedIndex;
  MoveToSelected();
}

void PanelNavigation::Left() {
  if (selectedIndex <= 0) return;
  --selectedIndex;
  MoveToSelected();
}

void PanelNavigation::MoveToSelected() {
  mv::GameObject* strip = GamePlayPanel.get();
  if (!strip) throw mv::MissingReference("PanelNavigation has no panel strip");
  const mv::Vec3 p = strip->transform.localPosition();
  const float x = static_cast<float>(positions[static_cast<std::size_t>(selectedIndex)]);
  mv::Sequence::Create().AppendMoveLocal(strip, {x, p.y, p.z}, duration, anim);
}

}  // namespace medivane
