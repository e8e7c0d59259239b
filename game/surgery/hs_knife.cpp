/*
 * Turns downward drags on the placed knife into a growing cut. OnDrop lays the knife on the
 * target, shows the blood and cut pictures and opens the knife for strokes. A downward KnifeDrag
 * then either moves the knife one step or, when it follows the last event too soon, locks it for a
 * while with a warning. Once the blood picture is full, KnifeMoveBack returns the tool and calls
 * in slot 3.
 */
#include "game/surgery/hs_knife.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void HS_Knife::RegisterMethods(mv::MethodTableBuilder<HS_Knife>& m) {
  AddDragOperations(m);
  m.Add("KnifeDrag", &HS_Knife::KnifeDrag);
  m.Add("EnableKnife", &HS_Knife::EnableKnife);
  m.Add("KnifeMoveBack", &HS_Knife::KnifeMoveBack);
}

void HS_Knife::Start() {
  HS_DragTool::Start();
  _slowdown = mv::FindObjectOfType<SP_Slowdown>();
  if (!_slowdown) mv::Log::Error("HS_Knife: the scene has no SP_Slowdown; fast strokes will not be warned of");
}

void HS_Knife::OnDrop(mv::GameObject& target) {
  mv::Log::Info("Knife Collide");
  TakeOnto(target);
  HideToolHint();
  mv::Tween::MoveLocal(&gameObject(), kSnap, 0.1).Ease(mv::Ease::OutExpo);
  blood_image->SetEnabled(true);
  cut_image->SetEnabled(true);
  knife_collider = &target;
  moving_tool->tag = tags::kMoveTool;
  _sc->PlayCollisionSound();
}

void HS_Knife::KnifeDrag() {
  blood_image->SetEnabled(true);
  const mv::Vec3 pointer = mv::Input::mousePosition();
  // Lower on the screen is a larger pixel y.
  if (!moving_tool->CompareTag(tags::kUntagged) && pointer.y > LastPosition.y && blood_image->fillAmount() < 1) {
    currentTime = static_cast<float>(mv::Time::time());
    const float dt = currentTime - previousTime;
    if (dt < kTooFast) {
      mv::Log::Info("Slow Down");
      moving_tool->tag = tags::kUntagged;
      if (_slowdown) _slowdown->ShowPopup();
      Invoke("EnableKnife", kLockSeconds);
    } else {
      const mv::Vec3 at = transform().localPosition();
      // The pointer's y grows downwards but the knife's local y shrinks, hence the minus.
      transform().SetLocalPosition({at.x, at.y - kStep, 0});
      blood_image->SetFillAmount(blood_image->fillAmount() + kBloodStep);
      cut_image->SetFillAmount(cut_image->fillAmount() + kCutStep);
      // The blood picture alone decides the end; the cut picture fills by a step of its own.
      if (blood_image->fillAmount() >= 1) {
        moving_tool->tag = tags::kUntagged;
        Finish(knife_collider.get(), 0, -250);
        PopOnManager();
        StartCoroutine("KnifeMoveBack");
      }
    }
  }
  // Both are kept on every event, upward and locked ones too. A stroke is thus measured against
  // the event just before it, and the way covered during a lock does not count afterwards.
  LastPosition = {pointer.x, pointer.y};
  previousTime = static_cast<float>(mv::Time::time());
}

// Strokes are ignored while the lock lasts, so the cut cannot be finished before this opens the
// knife again.
void HS_Knife::EnableKnife() { moving_tool->tag = tags::kMoveTool; }

mv::Routine HS_Knife::KnifeMoveBack() {
  co_await mv::Wait(0.5);
  MoveBackIntoSlot(false, 0.25);
  Invoke("ChangeImages", 0.25);
  EnableNext(3);
  SlideOut(0.26, 0.25);
}

}  // namespace medivane
