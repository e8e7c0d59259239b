#pragma once
// A retractor that works by itself, for a retractor object named
// "tray_strecher": once it touches the collider "StrecherCollider" it is
// taken (it becomes the collider's child, both box colliders off), and its
// two step sequences open and close it in five steps half a second apart,
// each step moving the arms 31 apart (or together) and widening (or
// narrowing) the open wound by 120.6 and the heart seen through it by 76.8;
// the last opening step brings in slot 5. Nothing of the surgery starts the
// sequences; a scene that wants a retractor that opens by itself does.
#include "engine/core/behaviour.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/image.h"

namespace medivane {

class HS_Tools;

class HS_StrecherCollision : public mv::Behaviour {
  MV_SCRIPT(HS_StrecherCollision)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_StrecherCollision>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> body;        // one arm
  mv::Ref<mv::GameObject> side;        // the other arm
  mv::Ref<mv::Image> openwound_img;    // widens while opening
  mv::Ref<mv::Image> yellowheart_img;  // widens too

  // ---- set by code ----
  mv::Ref<HS_Tools> _manager;  // at start

  void Start() override;
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;

  mv::Routine StrecherAnimation();
  mv::Routine CloseStrecher();

  static constexpr const char* kObjectName = "tray_strecher";
  static constexpr const char* kTarget = "StrecherCollider";
  static constexpr int kSteps = 5;
  static constexpr double kStepApart = 0.5;
  static constexpr int kNextSlot = 5;

 private:
  void Step(float sign);
};

}  // namespace medivane
