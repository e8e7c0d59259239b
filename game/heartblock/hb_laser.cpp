/*
 * Burns clots by contact time. Each trigger-stay call marks the laser as on a clot, Update then
 * runs the timer down, and a later stay call that finds it used up finishes the clot. The
 * isCollided flag links the three parts: it lets the timer run and keeps the blink loop alive, so
 * clearing it stops both.
 */
#include "game/heartblock/hb_laser.h"

#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "game/heartblock/hb_popup_info.h"

namespace medivane {

void HB_Laser::RegisterMethods(mv::MethodTableBuilder<HB_Laser>& m) {
  AddDragOperations(m);
  m.Add("LaserBlinkAnimE", &HB_Laser::LaserBlinkAnimE);
  m.Add("LaserBack", &HB_Laser::LaserBack);
}

void HB_Laser::Start() {
  HB_DragTool::Start();
  if (mv::GameObject* ray = moving_tool ? moving_tool->child(0) : nullptr) beam = ray->GetComponent<mv::Image>();
}

void HB_Laser::OnPickedUp() { mv::Tween::RotateLocal(&gameObject(), kHeldAngle, 0.25).Ease(mv::Ease::OutExpo); }

void HB_Laser::OnLetGo() { mv::Tween::RotateLocal(&gameObject(), 0.f, 0.25).Ease(mv::Ease::OutExpo); }

void HB_Laser::Update() {
  if (isCollided) timer -= static_cast<float>(mv::Time::deltaTime());
}

void HB_Laser::OnTriggerStay2D(mv::BoxCollider2D& other) {
  mv::GameObject& clot = other.gameObject();
  if (!clot.CompareTag(kLaserClotTag)) return;
  isCollided = true;
  StartCoroutine("LaserBlinkAnimE");
  _sc->PlayLaserSound();
  // The timer is tested here and not in Update, so a clot can only burn while the beam touches it.
  // Leaving after 1 s, for example, keeps 2 s to go.
  if (timer > 0) return;

  // Burnt.
  _sc->StopLaserSound();
  _sc->particlesEffect();
  ++collision_no;
  // Without counts the old total stays. It starts at 0, which collision_no has already passed, so
  // the laser would not go home.
  if (HB_PopupInfo* info = HB_PopupInfo::Of(clot)) total_collisions = info->laser_coll;
  SwitchCollider(clot, false);
  mv::Tween::Scale(&clot, {0, 0, 0}, 0.2).Ease(mv::Ease::Linear);
  isCollided = false;
  timer = kBurnSeconds;
  HideMarker(clot);
  if (collision_no == total_collisions) {
    // The tag is cleared before the 0.3 s wait, which also gives the last clot time to finish its
    // 0.2 s shrink.
    gameObject().tag = tags::kUntagged;
    Invoke("LaserBack", 0.3);
  }
}

void HB_Laser::OnTriggerExit2D(mv::BoxCollider2D& other) {
  if (!other.gameObject().CompareTag(kLaserClotTag)) return;
  // The time already spent is kept for the next try.
  isCollided = false;
  _sc->StopLaserSound();
}

mv::Routine HB_Laser::LaserBlinkAnimE() {
  // The flag is tested only after the beam is back on, so a loop that ends leaves the beam
  // showing.
  while (isCollided) {
    beam->SetEnabled(false);
    co_await mv::Wait(0.1);
    beam->SetEnabled(true);
    co_await mv::Wait(0.1);
  }
}

void HB_Laser::LaserBack() {
  // Done with the last clot, the hand lets the laser go home: its captions go too.
  HideToolHint();
  mv::Tween::MoveLocal(&gameObject(), {0, 0, 0}, 0.25).Ease(mv::Ease::OutExpo);
  Invoke("ChangeImages", 0.25);
  // The next tool starts its slide about 0.6 s from here: 0.1 s for this call plus the manager's
  // kEnableDelay.
  _toolsManager->ToolBack(&gameObject());
  _toolsManager->Invoke("EnableTool", 0.1);
}

}  // namespace medivane
