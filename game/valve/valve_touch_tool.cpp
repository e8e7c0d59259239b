/*
 * Moves a picture with the pointer and glides it back to returnPosition on release. Start looks up
 * the two images that BeginDrag and ChangeImages switch between when twoPictures_ is set. The drag
 * steps do nothing while the object is tagged Untagged, but the delayed swap back ignores the tag.
 */
#include "game/valve/valve_touch_tool.h"

#include "engine/core/log.h"
#include "engine/input/camera.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void ValveTouchTool::Start() {
  trayImage = gameObject().GetComponent<mv::Image>();
  // Without a child movingImage stays null; only the two-picture branches touch it.
  if (mv::GameObject* first = gameObject().child(0)) movingImage = first->GetComponent<mv::Image>();
}

void ValveTouchTool::BeginDrag() {
  if (!twoPictures_ || gameObject().CompareTag(tags::kUntagged)) return;
  trayImage->SetEnabled(false);
  movingImage->SetEnabled(true);
}

void ValveTouchTool::Drag() {
  if (gameObject().CompareTag(tags::kUntagged)) return;
  mv::Log::Debug("Drag");
  mv::Vec3 screen = mv::Input::mousePosition();
  screen.z = 10;
  transform().SetPosition(mv::Camera::main().ScreenToWorldPoint(screen));
}

void ValveTouchTool::EndDrag() {
  if (gameObject().CompareTag(tags::kUntagged)) return;
  mv::Tween::MoveLocal(&gameObject(), returnPosition, kReturnSeconds).Ease(mv::Ease::OutExpo);
  Invoke("ChangeImages", kChangeImagesDelay);
}

void ValveTouchTool::ChangeImages() {
  if (!twoPictures_) return;
  movingImage->SetEnabled(false);
  trayImage->SetEnabled(true);
}

}  // namespace medivane
