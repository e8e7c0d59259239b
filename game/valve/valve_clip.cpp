/*
 * Handles the two drops of the clip on the valve, with isFirstTime telling them apart: the first
 * only pauses the tool until EnableClip, the second retires it and calls in the next slot.
 */
#include "game/valve/valve_clip.h"

#include "engine/ui/image.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void VALVE_Clip::RegisterMethods(mv::MethodTableBuilder<VALVE_Clip>& m) {
  AddDragOperations(m);
  m.Add("EnableClip", &VALVE_Clip::EnableClip);
}

void VALVE_Clip::OnDrop(mv::GameObject& target) {
  mv::GameObject& self = gameObject();
  tray_img->SetEnabled(false);
  SwitchCollider(self, false);
  if (!isFirstTime) {
    isFirstTime = true;
    ShowImage(EntryOf(attachedClips, 0, "attachedClips"), true);
    StartCoroutine("EnableClip");
  } else {
    // EnableClip is not started here, so the picture and collider switched off above stay off.
    self.tag = tags::kUntagged;
    ShowImage(EntryOf(attachedClips, 1, "attachedClips"), true);
    EnableNext(2);
  }
  clip_Collider = &target;
  HideToolHint();
  _sc->PlayCollisionSound();
}

mv::Routine VALVE_Clip::EnableClip() {
  co_await mv::Wait(kHiddenSeconds);
  tray_img->SetEnabled(true);
  SwitchCollider(gameObject(), true);
}

}  // namespace medivane
