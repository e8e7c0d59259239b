#pragma once
// A plain drag helper of the valve popup: an object the player may pull
// about and that springs back to returnPosition when let go, with no
// treatment, no pulse and no hint (the retraction hook holding the vessel
// open). It ignores the pointer while tagged "Untagged".
#include "engine/core/behaviour.h"
#include "engine/ui/image.h"

namespace medivane {

class VALVE_TouchTools1 : public mv::Behaviour {
  MV_SCRIPT(VALVE_TouchTools1)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<VALVE_TouchTools1>& m);

  // ---- scene data ----
  mv::Vec3 returnPosition{};
  mv::Ref<mv::GameObject> GameManager;  // kept for the scene

  // ---- found at start ----
  mv::Ref<mv::Image> trayImage;    // the object's own image
  mv::Ref<mv::Image> movingImage;  // its first child's image

  void Start() override;

  void BeginDrag();
  void Drag();
  void EndDrag();
  void ChangeImages();

  static constexpr double kReturnSeconds = 0.25;
  static constexpr double kChangeImagesDelay = 0.23;
};

}  // namespace medivane
