#pragma once
// The heart in the chest. It beats as a flip-book through numbered pictures
// (frames 1 to 7 and back, 0.05 s each: 0.7 s, one beat every 1.5 s): the
// sick beat from the start of the surgery, the fresh beat once it has been
// repaired or replaced. In the transplant and the heart repair the same
// object is lifted out by the tongs, lies on the hand tray while the
// heart-lung machine runs, turns into the fresh heart there and is dragged
// back into its place in the chest, "HeartParent".
//
//   sick beat --StopHeartBeat--> still --(tongs, tray)--> ChangeToFreshHeart:
//   fresh picture, draggable --placed on HeartParent--> still --StartHeartBeat--> fresh beat
//   sick beat --ReplaceFreshHeart--> fresh beat   (the heart-block and valve popups)
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/image.h"
#include "game/surgery/hs_handtray.h"
#include "game/surgery/hs_tools.h"

namespace medivane {

class Heart_Animation : public mv::Behaviour {
  MV_SCRIPT(Heart_Animation)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<Heart_Animation>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> heart;  // the heart object itself
  std::string badheart_loc;       // + 1..7: the sick beat's frames
  std::string freshheart_loc;     // + 1..7: the fresh beat's frames
  // The vessels to sew once the new heart is in its place (inactive until then).
  mv::Ref<mv::GameObject> vesselTargets;

  // ---- found at start ----
  mv::Ref<mv::Image> heart_img;
  mv::Ref<mv::GameObject> heartParent;  // "HeartParent", whose collider takes the new heart
  mv::Ref<HS_Handtray> _tray;
  mv::Ref<mv::Behaviour> _heartmachine;  // the heart-lung machine, where the scene has one
  mv::Ref<HS_Tools> _manager;

  void Start() override;

  void StopHeartBeat();
  void StartHeartBeat();
  void badheartbeat();
  void freshheartbeat();
  mv::Routine badheartbeat_start();
  mv::Routine freshheartbeat_start();
  void ChangeToFreshHeart();
  void ReplaceFreshHeart();

  void BeginDrag();
  void Drag();
  void EndDrag();
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;

  static constexpr const char* kFreshStill = "Zoom_Gameplay_2/heart insides/heart/1";
  static constexpr const char* kPlaceName = "HeartParent";
  static constexpr int kFrames = 7;

 private:
  mv::Routine Beat(const std::vector<std::string>& frames, bool enableEveryFrame);
  bool Movable() const;
  // The frame names of each beat, made once: a beat only copies them into
  // the image (no new strings every frame).
  static std::vector<std::string> FrameNames(const std::string& loc);
  std::vector<std::string> badFrames_, freshFrames_;
};

// A chest picture that breathes through the patient's frames: frame i of
// patient n is chest_loc1 + n + chest_loc2 + i (1 to 5 and back, 0.1 s each
// with a 0.3 s rest at the top: 1.3 s, every 1.5 s).
class HeartBeat_Animationn : public mv::Behaviour {
  MV_SCRIPT(HeartBeat_Animationn)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HeartBeat_Animationn>& m);

  std::string chest_loc1;
  std::string chest_loc2;
  mv::Ref<mv::Image> chest_img;  // at start: the object's own image

  void Start() override;
  void ChestAnimation();
  mv::Routine ChestAnimation_New();

 private:
  std::string prefix_;  // this patient's frames without their number, kept between breaths
};

}  // namespace medivane
