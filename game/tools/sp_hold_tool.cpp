/*
 * Turns a stream of contact events into one completed check. Each stay event starts its own
 * CheckBar, so many overlap, sharing the bar's fill and the BarLoaded flag; leaving early cancels
 * them.
 */
#include "game/tools/sp_hold_tool.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace medivane {

void SP_HoldTool::Start() {
  SP_DragTool::Start();
  _bar = mv::FindObjectOfType<SP_Bar>();
  if (!_bar) mv::Log::Error(std::string(TypeName()) + " on '" + gameObject().name + "': the scene has no SP_Bar");
}

void SP_HoldTool::OnTriggerStay2D(mv::BoxCollider2D& other) {
  if (other.gameObject().name != HoldTarget()) return;
  if (!HoldCollider()) HoldCollider() = &other.gameObject();
  if (!hasCollided) {
    hasCollided = true;
    _bar->BringBar();
    OnBarBrought();
  }
  StartCoroutine("CheckBar");
}

void SP_HoldTool::OnTriggerExit2D(mv::BoxCollider2D& other) {
  // Once the bar is full, leaving is ignored, so a pending CheckBar can still put the tool on.
  if (other.gameObject().name != HoldTarget() || _bar->GetFillAmount() >= 1) return;
  _bar->BarBack();
  // CheckBars still in their 0.31 s wait would otherwise start more LoadBars on the emptied bar.
  StopAllCoroutines();
  _bar->ClearBar();
  hasCollided = false;
  OnHoldBroken();
}

mv::Routine SP_HoldTool::CheckBar() {
  co_await mv::Wait(0.31);
  _bar->StartCoroutine("LoadBar", {mv::Arg(0.01f)});
  // LoadBar waits before it raises, so this sees the fill of earlier steps. The exact compare
  // relies on the image clamping at 1, and BarLoaded turns away the other pending CheckBars.
  if (_bar->GetFillAmount() != 1.f || BarLoaded) co_return;

  BarLoaded = true;
  HideToolHint();
  TakeOnto(*HoldCollider());  // "Untagged", on the target, own collider off
  OnPutOn();
  mv::Tween::MoveLocal(&gameObject(), PutOnAt(), 0.2).Ease(mv::Ease::OutExpo);
  PopOnManager();

  co_await mv::Wait(0.5);
  _bar->BarBack();
  co_await AfterBarBack();
}

mv::Routine SP_HoldTool::AfterBarBack() { co_return; }

}  // namespace medivane
