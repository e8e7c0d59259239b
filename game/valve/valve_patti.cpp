/*
 * Fixes the new pipe in the valve seat on its drop, untagged so it can't be dragged again, and
 * hides both clip pictures.
 */
#include "game/valve/valve_patti.h"

#include "game/tools/tool_tags.h"

namespace medivane {

void VALVE_Patti::RegisterMethods(mv::MethodTableBuilder<VALVE_Patti>& m) { AddDragOperations(m); }

void VALVE_Patti::OnDrop(mv::GameObject& target) {
  mv::GameObject& self = gameObject();
  SwitchCollider(self, false);
  SwitchCollider(*moving_tool, false);
  self.tag = tags::kUntagged;
  // Parented before the snap, since kInSeat is a position within the seat.
  self.SetParent(emptyValve.get(), true);
  SnapTo(kInSeat, kInSeatAngle);
  valve_Collider = &target;
  HideToolHint();
  EnableNext(5);
  ShowImage(EntryOf(attachedClips, 0, "attachedClips"), false);
  ShowImage(EntryOf(attachedClips, 1, "attachedClips"), false);
  _sc->PlayCollisionSound();
}

}  // namespace medivane
