#pragma once
// A wall pipe of the heart-repair popup: the player drags it from the pipe
// machine onto a free heart-wall spot (tagged "_HeartWall"), where it fixes
// itself at once, pops and passes "NextPipe" on to nextTool 0.76 s later (the
// next pipe, or, for the last one, the popup's manager). Once the repair is
// over (the manager's isGameplayDone) a tap sends each pipe up and off, and
// tells the manager (GamePlayEnd) once per pipe.
#include "engine/tween/tween_component.h"
#include "game/heartrepair/her_grab_tool.h"
#include "game/heartrepair/her_sub_manager.h"

namespace medivane {

class HER_WallPipe : public HER_GrabTool {
  MV_SCRIPT(HER_WallPipe)
 public:
  HER_WallPipe() : HER_GrabTool(kOnePicture) {}
  static void RegisterMethods(mv::MethodTableBuilder<HER_WallPipe>& m);

  // ---- scene data ----
  mv::Ref<mv::PositionTween> _tweenPos;   // played when the pipe is brought in
  mv::Ref<mv::GameObject> nextTool;       // told "NextPipe" once this pipe is fixed
  mv::Ref<mv::GameObject> finishParticle; // the burst on connection
  mv::Ref<HER_SubManager> _manager;
  mv::Ref<mv::GameObject> hintForRemovePipe;  // this pipe's own take-off hint

  // ---- set by code ----
  bool isConnected = false;
  bool isDone = false;

  void ObjectPointerDown() override;
  void NextPipe() override;
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;

  mv::Routine PopE();
  mv::Routine MoveBackE();

  static constexpr const char* kWallTag = "_HeartWall";
  // Where a fixed pipe sits on its spot (local), and how high it leaves.
  static constexpr mv::Vec3 kOnSpot{-17, 100, 0};
  static constexpr float kGoneY = 1400;
};

}  // namespace medivane
