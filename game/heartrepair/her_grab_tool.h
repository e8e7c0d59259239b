#pragma once
// The pointer-grab tool of the heart-repair popup: what the wall pipes, the
// laser, the gel tube, the spray can and the shock paddles share. (The
// syringe has a drag of its own.)
//
// The tool object itself carries the script, its picture (an Image), a
// trigger BoxCollider2D with a Body, an idle pulse (a looping ScaleTween)
// and an EventTrigger that sends the pointer events to the operations below
// by name: down "ObjectPointerDown", begin drag "ObjectBeginDrag", drag
// "ObjectDrag", end drag "ObjectEndDrag", up "ObjectPointerUp". The tool
// object follows the finger; canMove says whether it may be used now.
//
//   ObjectPointerDown  if canMove: isBegin, pulse off, hintParent shown,
//                      scale to 1 (0.3 s, linear); a two-picture tool shows
//                      its held picture (stationaryGO off, moveableGO on)
//   ObjectDrag         if canMove and isBegin: the tool at the pointer
//   ObjectPointerUp    if canMove (let go away from its target): hintParent
//                      hidden, scale to 1, pulse on, back (local) to
//                      stationartyPos in 0.3 s, linear; resting picture back
//   ObjectBeginDrag, ObjectEndDrag   nothing
//   NextPipe           pulse on, canMove set (a tool brought in)
//
// A tool clears canMove the moment its collider meets its target, so the
// pointer-up that follows does nothing. isBegin stays set once grabbed.
//
// Writing a tool:
//
//   class HER_GelTube : public HER_GrabTool {
//     MV_SCRIPT(HER_GelTube)
//    public:
//     HER_GelTube() : HER_GrabTool(kTwoPictures) {}
//     static void RegisterMethods(mv::MethodTableBuilder<HER_GelTube>& m) {
//       AddGrabOperations(m);                 // the five pointer ops and NextPipe
//       m.Add("PopE", &HER_GelTube::PopE);    // the tool's own step sequences
//     }
//     void OnTriggerEnter2D(mv::BoxCollider2D& other) override {
//       if (!other.gameObject().CompareTag("_TubeDirt")) return;
//       canMove = false;                      // the pointer-up now does nothing
//       ...
//     }
//   };
//
// A tool that does more on a pointer operation overrides it and calls the
// base (the wall pipe's take-off after HER_GrabTool::ObjectPointerDown()).
// Start() takes the four pieces; a tool overriding Start() calls it first.
#include "engine/core/behaviour.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class HER_GrabTool : public mv::Behaviour {
 public:
  // ---- taken at start ----
  mv::Ref<SoundController> _soundController;  // the scene's sound controller
  mv::Ref<mv::Image> imgOfThis;               // the tool object's own image
  mv::Ref<mv::BoxCollider2D> _boxCollider2D;  // its trigger collider
  mv::Ref<mv::ScaleTween> _tweenScale;        // its idle pulse

  // ---- scene data ----
  bool canMove = false;                 // the tool may be grabbed now
  mv::Vec3 stationartyPos{};            // return position (local)
  mv::Ref<mv::GameObject> hintParent;   // shown while the tool is held
  // Two-picture tools only (laser, gel tube, spray can): the resting picture
  // and the held picture. Left empty by the one-picture tools.
  mv::Ref<mv::GameObject> stationaryGO;
  mv::Ref<mv::GameObject> moveableGO;

  // ---- set by code ----
  bool isBegin = false;  // grabbed at least once

  void Start() override;

  // ---- pointer operations ----
  virtual void ObjectPointerDown();
  virtual void ObjectBeginDrag() {}
  virtual void ObjectDrag();
  virtual void ObjectEndDrag() {}
  virtual void ObjectPointerUp();
  // A tool brought in: the pulse on and canMove set.
  virtual void NextPipe();

  // The pieces of the grab.
  static constexpr double kGrabSeconds = 0.3;  // scale to 1 on grab and release; the way back
  static constexpr float kPointerDepth = 10.f;

  template <class T>
  static void AddGrabOperations(mv::MethodTableBuilder<T>& m) {
    m.Add("ObjectPointerDown", &HER_GrabTool::ObjectPointerDown);
    m.Add("ObjectBeginDrag", &HER_GrabTool::ObjectBeginDrag);
    m.Add("ObjectDrag", &HER_GrabTool::ObjectDrag);
    m.Add("ObjectEndDrag", &HER_GrabTool::ObjectEndDrag);
    m.Add("ObjectPointerUp", &HER_GrabTool::ObjectPointerUp);
    m.Add("NextPipe", &HER_GrabTool::NextPipe);
  }

 protected:
  enum Pictures : bool { kOnePicture = false, kTwoPictures = true };
  explicit HER_GrabTool(Pictures pictures) : twoPictures_(pictures) {}
  HER_GrabTool(const HER_GrabTool&) = default;

  bool twoPictures() const { return twoPictures_; }
  void SetIdlePulse(bool on);
  // The tool object at the pointer (screen point at depth 10 through the main camera).
  void FollowPointer();
  // Held picture (true) or resting picture (false), for a two-picture tool.
  void ShowHeld(bool held);

 private:
  bool twoPictures_;
};

}  // namespace medivane
