#pragma once
// The heart-lung machine of the heart repair and the transplant, and its
// four pipes. It slides in from the edge of the screen 1.1 s after the
// tongs have laid the heart on the hand tray and offers its pipes one at a
// time; the player drags each onto one of the sockets on the patient
// (triggers tagged "PippeColliderTag", any socket will do, one pipe each).
// The fourth connection starts the machine's pulse (two frames, twice a
// second), turns the heart on the tray into the fresh heart and either
// opens the heart-repair popup (gameplay 4) or brings the tray back
// (gameplay 5). When the heart is back in the chest it calls
// ChangePipeTags: the pipes take clicks, four clicks take them off, the
// machine slides out and the vessel-sewing tool (slot 9) comes in.
//
// One HS_HeartMachine sits on each pipe object ("1" to "4"), handling that
// pipe's connection; the one on the machine itself, above its pipes in the
// scene (so it is the one found by type), slides the machine, takes the
// pipes' pointer events and receives the pipes when they come off.
//
//   pipe: hidden ("MoveToolTag", image off) -> offered (image on, pulsing)
//   -> dragged -> connected ("Untagged") -> clickable ("ClickToolTag")
//   -> taken off
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/shell/sound_controller.h"
#include "game/surgery/hs_handtray.h"
#include "game/surgery/hs_pipes.h"
#include "game/surgery/hs_popup_manager.h"
#include "game/surgery/hs_tools.h"

namespace medivane {

class HS_HeartMachine : public mv::Behaviour {
  MV_SCRIPT(HS_HeartMachine)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_HeartMachine>& m);

  // ---- scene data ----
  mv::Ref<mv::Image> machine_img;                 // the machine picture that pulses
  mv::Ref<mv::PositionTween> tween;               // slides the machine in (forward) and out (reverse)
  std::vector<mv::Ref<mv::GameObject>> pipes;     // pipe k is the object named k + 1
  std::vector<mv::Ref<mv::GameObject>> pipe_hints;  // the sockets' hints

  // ---- set by code ----
  std::string machine_loc;    // at start: the prefix of the pulse frames
  bool isConnected = false;   // this instance's pipe has connected
  mv::Ref<HS_Handtray> _tray;
  mv::Ref<HS_Tools> _manager;
  mv::Ref<SoundController> _sc;
  mv::Ref<HS_PopupManager> _popupManager;
  mv::Ref<HS_Pipes> _pipe;

  void Start() override;

  mv::Routine BringMachine(float delay);
  mv::Routine MachineBack(float delay);
  void BringPipe(int index);

  // Bound to the pipes' pointer events, each with the pipe itself.
  void PipeBeginDrag();
  void PipeDrag(mv::GameObject* pipe);
  void PipeClick(mv::GameObject* pipe);

  // The heart is back in the chest: the pipes take clicks.
  void ChangePipeTags();

  // A socket takes this instance's pipe.
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;

  void heartbeat_start();
  mv::Routine heartbeat();

  static constexpr const char* kMachineLoc = "Zoom_Gameplay_2/Moving Tools/pipe_machine/machine_";
  static constexpr const char* kSocketTag = "PippeColliderTag";
  static constexpr int kPipes = 4;
  static constexpr mv::Vec3 kOffered{300, 0, 0};     // local to the pipe's holder
  static constexpr mv::Vec3 kOnSocket{-50, -167, 0}; // local to the socket
  static constexpr mv::Vec3 kTakenOff{100, -800, 0}; // local to the machine
  // The vessel-sewing tool comes after the pipes.
  static int NextSlot(int /*gameplay*/) { return 9; }

 private:
  void Connect(mv::BoxCollider2D& socket);
  void ShowFrame(int frame);
};

}  // namespace medivane
