#pragma once
// The heart-repair popup's syringe (the object "InjectionTool"): dragged onto
// an injury (tagged "_InjectionInjury") it snaps in, turned, and pops; then
// the player swipes upwards to push the plunger, one step per upward move,
// until the gauge shows the dose (71 steps). The injury clears as the dose
// goes in. The syringe goes back to its tray for the next injury; after the
// third it tells the manager "InjectionDone".
#include "engine/core/behaviour.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class HER_InjectionToolDrag : public mv::Behaviour {
  MV_SCRIPT(HER_InjectionToolDrag)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HER_InjectionToolDrag>& m);

  // ---- taken at start ----
  mv::Ref<SoundController> _soundController;
  mv::Ref<mv::BoxCollider2D> _boxCollider2D;
  mv::Ref<mv::ScaleTween> _tweenScaleOfTool;

  // ---- scene data ----
  bool canMove = true;
  mv::Ref<mv::GameObject> stationaryParent;  // the tray object it belongs to
  mv::Ref<mv::GameObject> stationaryGO, moveableGO;
  mv::Ref<mv::GameObject> hint;
  mv::Ref<mv::GameObject> injectionHandle;  // the plunger
  mv::Ref<mv::GameObject> syrumGO;          // the dose gauge
  mv::Ref<mv::GameObject> manager;          // carries HER_SubManager

  // ---- set by code ----
  mv::Vec3 stationartyPos{};  // never assigned: the origin of stationaryParent
  mv::Vec3 handlePos{};
  mv::Ref<mv::Image> imgOfSyrum;
  float fillAmountSyrum = 0;
  int count = 0;
  bool isBegin = false;
  bool isCollided = false;
  bool canInject = false;
  mv::Ref<mv::Image> imgOfother;
  float previousY = 0, previousTime = 0;
  float currentY = 0, currentTime = 0, timeDifference = 0;

  void Start() override;

  void ObjectBeginDrag();
  void ObjectDrag();
  void ObjectEndDrag() {}
  void ObjectPointerDown();
  void ObjectPointerUp();
  void CanMove();
  void EnableTween();
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;

  mv::Routine PopE();
  mv::Routine MoveBackE();

  static constexpr const char* kObjectName = "InjectionTool";
  static constexpr const char* kInjuryTag = "_InjectionInjury";
  static constexpr float kPointerDepth = 10.f;
  // How far above the finger the held syringe sits (screen units).
  static constexpr float kAboveFinger = 30.f;

 private:
  void SetIdlePulse(bool on);
  void FollowPointer(float raise);
  // The pointer's height on the screen, in window pixels up from its bottom
  // edge: a swipe upwards makes it grow.
  static float PointerHeight();
};

}  // namespace medivane
