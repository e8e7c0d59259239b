/*
 * Swaps pictures in place of the usual drop: the tool is not attached to the target, whose first
 * child is shown instead, and that child's own first child gets the pop.
 */
#include "game/tools/sp_cloth.h"

#include "engine/core/log.h"

namespace medivane {

void SP_Cloth::OnDrop(mv::GameObject& target) {
  // The pop runs on the manager, so switching this object off first does not stop it.
  gameObject().SetActive(false);
  ch_img->SetEnabled(false);
  mv::GameObject* dressed = target.child(0);
  if (!dressed) {
    mv::Log::Error("SP_Cloth: the target '" + target.name + "' has no patient in the gown (child 0)");
    return;
  }
  dressed->SetActive(true);
  if (mv::GameObject* popped = dressed->child(0))
    PopOnManager(*popped);
  else
    mv::Log::Error("SP_Cloth: the patient in the gown '" + dressed->name + "' has no child to pop");
  _sc->PlayCollisionSound();
  // SP_Manager has no such operation; the call is logged as unanswered.
  _manager->Invoke("ShowWellDonePopup", kWellDoneDelay);
}

}  // namespace medivane
