/*
 * Takes the scissors from vessel to vessel and ends the heart's beat with the last cut. Enter and
 * stay contacts both go to TryCut, which locks the scissors, counts the vessel and starts
 * ScissorAnimation. That sequence snips, then either unlocks them for the next vessel or, at
 * kVessels cuts, stops the heart, moves the vessels' group and starts ScissorBack. The tags of the
 * tool and of its moving tool decide whether a contact counts.
 */
#include "game/surgery/hs_scissor.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/shell/overlay_support.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void HS_Scissor::RegisterMethods(mv::MethodTableBuilder<HS_Scissor>& m) {
  AddDragOperations(m);
  m.Add("ScissorAnimation", &HS_Scissor::ScissorAnimation);
  m.Add("ScissorBack", &HS_Scissor::ScissorBack);
}

void HS_Scissor::Start() {
  HS_DragTool::Start();
  _heart = mv::FindObjectOfType<Heart_Animation>();
  if (!_heart) mv::Log::Error("HS_Scissor on '" + gameObject().name + "': the scene has no heart to stop");
}

bool HS_Scissor::FollowsPointer() const {
  return usable() || (moving_tool && !moving_tool->CompareTag(tags::kUntagged));
}

void HS_Scissor::SetHints(bool on) {
  for (const mv::Ref<mv::GameObject>& hint : scissor_hints)
    if (hint) hint->SetActive(on);
}
void HS_Scissor::ShowToolHint() { SetHints(true); }
void HS_Scissor::HideToolHint() { SetHints(false); }

void HS_Scissor::OnTriggerEnter2D(mv::BoxCollider2D& other) { TryCut(other); }
void HS_Scissor::OnTriggerStay2D(mv::BoxCollider2D& other) { TryCut(other); }

void HS_Scissor::TryCut(mv::BoxCollider2D& other) {
  mv::GameObject& target = other.gameObject();
  if (!target.CompareTag(kTargetTag) || !FollowsPointer()) return;
  mv::GameObject& self = gameObject();
  cut += 1;
  // With both tags cleared FollowsPointer is false, so a further contact during the snipping is
  // turned away at the top of this method.
  self.tag = tags::kUntagged;
  moving_tool->tag = tags::kUntagged;
  target.SetAsLastSibling();
  // The vessel's collider stays off from here on, so the same vessel cannot be counted twice on
  // the way to four.
  other.SetEnabled(false);
  if (auto* own = self.GetComponent<mv::BoxCollider2D>()) own->SetEnabled(false);
  // kOnVessel is local to the vessel, so the scissors must be its child before the move starts.
  self.SetParent(&target, true);
  mv::Tween::MoveLocal(&self, kOnVessel, 0.1);
  StartCoroutine(ScissorAnimation(&target), "ScissorAnimation");
  overlay::ComponentOf<mv::Image>(overlay::ChildOf(target, 1, "HS_Scissor"), "HS_Scissor", "an Image (the hint)")
      .SetEnabled(false);
}

mv::Routine HS_Scissor::ScissorAnimation(mv::Ref<mv::GameObject> target) {
  co_await mv::Wait(0.5);
  _sc->PlayScissorCuttingSound();
  // The blades swing 15 degrees in opposite directions, 0.2 s each way. The 0.8 s until the tweens
  // are destroyed hold two full snips, and the second sound falls on the start of the second.
  tween1 = scissor1->AddComponent<mv::RotationTween>(mv::Vec3{0, 0, 0}, mv::Vec3{0, 0, -15}, 0.2,
                                                      mv::TweenStyle::PingPong);
  tween2 = scissor2->AddComponent<mv::RotationTween>(mv::Vec3{0, 0, 0}, mv::Vec3{0, 0, 15}, 0.2,
                                                      mv::TweenStyle::PingPong);
  overlay::ComponentOf<mv::Image>(overlay::ChildOf(*target, 0, "HS_Scissor.ScissorAnimation"),
                                  "HS_Scissor.ScissorAnimation", "an Image (the cut mark)")
      .SetEnabled(true);
  co_await mv::Wait(0.4);
  _sc->PlayScissorCuttingSound();
  co_await mv::Wait(0.4);
  mv::Destroy(tween1.get());
  mv::Destroy(tween2.get());
  // The snipping ends closed, and its looping sound with it.
  scissor1->transform.SetLocalRotation(0);
  scissor2->transform.SetLocalRotation(0);
  _sc->StopScissorCuttingSound();

  if (cut == kVessels) {
    sCollider_parent = target->parent();
    Finish(sCollider_parent.get(), 0, -50);
    StartCoroutine("ScissorBack");
    _heart->StopHeartBeat();
    // The scissors still hang on the last vessel and move with its group; ScissorBack sends them
    // home only after its 0.5 s wait.
    target->parent()->SetParent(&*heartParent, true);
    PopOnManager();
  } else {
    // Reached only while vessels are left. After the fourth cut the collider and the tag stay off,
    // so the finger cannot take the scissors during their return.
    if (auto* own = gameObject().GetComponent<mv::BoxCollider2D>()) own->SetEnabled(true);
    moving_tool->tag = tags::kMoveTool;
  }
}

mv::Routine HS_Scissor::ScissorBack() {
  co_await mv::Wait(0.5);
  MoveBackIntoSlot(false, 0.25);
  Invoke("ChangeImages", 0.25);
  // Lets the 0.25 s return finish before the slide-out is asked for and slot 8 is brought in.
  co_await mv::Wait(0.25);
  SlideOut(0.26, 0.25);
  EnableNext(8);
}

}  // namespace medivane
