/*
 * Lets the pointer pull a one-picture object about and sends it back to returnPosition when let
 * go. Drag sets the world position directly, while EndDrag tweens the local one, so returnPosition
 * is in the parent's space. Both ignore the pointer while the object is tagged Untagged.
 */
#include "game/valve/valve_touch_tools1.h"

#include "engine/core/log.h"
#include "engine/input/camera.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void VALVE_TouchTools1::RegisterMethods(mv::MethodTableBuilder<VALVE_TouchTools1>& m) {
  m.Add("BeginDrag", &VALVE_TouchTools1::BeginDrag);
  m.Add("Drag", &VALVE_TouchTools1::Drag);
  m.Add("EndDrag", &VALVE_TouchTools1::EndDrag);
  m.Add("ChangeImages", &VALVE_TouchTools1::ChangeImages);
}

void VALVE_TouchTools1::Start() {
  trayImage = gameObject().GetComponent<mv::Image>();
  if (mv::GameObject* first = gameObject().child(0)) movingImage = first->GetComponent<mv::Image>();
}

// It has a single picture: nothing to swap.
void VALVE_TouchTools1::BeginDrag() {}

void VALVE_TouchTools1::Drag() {
  if (gameObject().CompareTag(tags::kUntagged)) return;
  mv::Log::Debug("Drag");
  mv::Vec3 screen = mv::Input::mousePosition();
  screen.z = 10;
  transform().SetPosition(mv::Camera::main().ScreenToWorldPoint(screen));
}

void VALVE_TouchTools1::EndDrag() {
  if (gameObject().CompareTag(tags::kUntagged)) return;
  mv::Tween::MoveLocal(&gameObject(), returnPosition, kReturnSeconds).Ease(mv::Ease::OutExpo);
  Invoke("ChangeImages", kChangeImagesDelay);
}

// EndDrag still schedules this by name 0.23 s after release; with one picture there is nothing to
// put back.
void VALVE_TouchTools1::ChangeImages() {}

}  // namespace medivane
