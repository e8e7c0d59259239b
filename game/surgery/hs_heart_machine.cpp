/*
 * Brings the heart-lung machine in, offers its pipes one at a time, and later takes them off
 * again. BringMachine offers the first pipe and Connect offers each following one, until the last
 * starts the beating picture and has the tray change the heart. Once ChangePipeTags has made the
 * pipes clickable, PipeClick counts them off and the fourth sends the machine away. Connect treats
 * its own object as the pipe, yet also uses the pipe list and the machine's picture, so the
 * component on a pipe needs those set too.
 */
#include "game/surgery/hs_heart_machine.h"

#include <charconv>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/camera.h"
#include "engine/input/input.h"
#include "engine/script/arg.h"
#include "engine/tween/tween.h"
#include "game/common/constans.h"
#include "game/shell/overlay_support.h"
#include "game/tools/tool_tags.h"

namespace medivane {

void HS_HeartMachine::RegisterMethods(mv::MethodTableBuilder<HS_HeartMachine>& m) {
  m.Add("BringMachine", &HS_HeartMachine::BringMachine);
  m.Add("MachineBack", &HS_HeartMachine::MachineBack);
  m.Add("BringPipe", &HS_HeartMachine::BringPipe);
  m.Add("PipeBeginDrag", &HS_HeartMachine::PipeBeginDrag);
  m.Add("PipeDrag", &HS_HeartMachine::PipeDrag);
  m.Add("PipeClick", &HS_HeartMachine::PipeClick);
  m.Add("ChangePipeTags", &HS_HeartMachine::ChangePipeTags);
  m.Add("heartbeat_start", &HS_HeartMachine::heartbeat_start);
  m.Add("heartbeat", &HS_HeartMachine::heartbeat);
}

void HS_HeartMachine::Start() {
  machine_loc = kMachineLoc;
  _tray = mv::FindObjectOfType<HS_Handtray>();
  _manager = mv::FindObjectOfType<HS_Tools>();
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
  _popupManager = mv::FindObjectOfType<HS_PopupManager>();
  _pipe = mv::FindObjectOfType<HS_Pipes>();
  const std::string who = "HS_HeartMachine on '" + gameObject().name + "'";
  if (!_manager) mv::Log::Error(who + ": the scene has no HS_Tools");
  if (!_pipe) mv::Log::Error(who + ": the scene has no HS_Pipes to count the pipes taken off");
}

mv::Routine HS_HeartMachine::BringMachine(float delay) {
  co_await mv::Wait(delay);
  tween->SetEnabled(true);
  tween->PlayForward();
  // Gives the machine 0.3 s of its slide before the first pipe is offered.
  co_await mv::Wait(0.3);
  BringPipe(0);
}

void HS_HeartMachine::BringPipe(int index) {
  // Connect passes an index read from an object's name, so a wrongly named pipe is reported here
  // instead of reading past the list.
  if (index < 0 || static_cast<std::size_t>(index) >= pipes.size()) {
    mv::Log::Error("HS_HeartMachine.BringPipe: there is no pipe " + std::to_string(index) + " (the machine has " +
                   std::to_string(pipes.size()) + ")");
    return;
  }
  mv::GameObject& pipe = *pipes[static_cast<std::size_t>(index)];
  overlay::ComponentOf<mv::Image>(pipe, "HS_HeartMachine.BringPipe", "an Image").SetEnabled(true);
  mv::Tween::MoveLocal(&pipe, kOffered, 0.35);
  overlay::ComponentOf<mv::ScaleTween>(pipe, "HS_HeartMachine.BringPipe", "a ScaleTween (its pulse)").SetEnabled(true);
}

void HS_HeartMachine::PipeBeginDrag() {
  for (const mv::Ref<mv::GameObject>& hint : pipe_hints)
    if (hint) hint->SetActive(true);
}

void HS_HeartMachine::PipeDrag(mv::GameObject* pipe) {
  if (!pipe || !pipe->CompareTag(tags::kMoveTool)) return;
  // BringPipe started the pulse to draw attention. It can stop at any size, hence the scale reset
  // that follows.
  if (auto* pulse = pipe->GetComponent<mv::ScaleTween>()) pulse->SetEnabled(false);
  pipe->transform.SetLocalScale({1, 1, 1});
  mv::Vec3 screen = mv::Input::mousePosition();
  screen.z = 10;
  pipe->transform.SetPosition(mv::Camera::main().ScreenToWorldPoint(screen));
}

void HS_HeartMachine::OnTriggerEnter2D(mv::BoxCollider2D& other) {
  // A pipe that touches two sockets connects to the first one only.
  if (isConnected || !other.gameObject().CompareTag(kSocketTag)) return;
  Connect(other);
}

void HS_HeartMachine::Connect(mv::BoxCollider2D& socketCollider) {
  mv::GameObject& pipe = gameObject();
  mv::GameObject& socket = socketCollider.gameObject();
  isConnected = true;
  mv::Log::Info("Pipe Collision");
  pipe.SetParent(&socket, true);
  // PipeDrag stops at its tag check from here on, so the pipe stays on the socket even if the
  // finger is still down.
  pipe.tag = tags::kUntagged;
  if (auto* own = pipe.GetComponent<mv::BoxCollider2D>()) own->SetEnabled(false);
  socketCollider.SetEnabled(false);
  mv::Tween::MoveLocal(&pipe, kOnSocket, 0.1);

  int n = 0;
  const std::string_view name = pipe.name;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), n);
  // The whole name must be a number: "3" gives 3, while "3a" stops at the "a" and is refused. The
  // pipe is already on its socket by then, but no further pipe is offered.
  if (error != std::errc{} || end != name.data() + name.size()) {
    mv::Log::Error("HS_HeartMachine: the pipe '" + pipe.name + "' is not named by its number (1 to 4)");
    return;
  }
  // The pipe's own number stands in for a count. As the pipes are offered in order, number 4
  // connecting means that 1 to 3 are already on.
  if (n == kPipes) {
    InvokeRepeating("heartbeat_start", 0.5, 0.5);
    _tray->ChangeHeart();
    _manager->PlayFinishParticles(socket.parent(), 0, -50, -10);
    // In gameplay 4 the popup comes first, and the tray follows when it closes.
    if (Constans::GP_NO == 4)
      _popupManager->OpenPopup();
    else
      _tray->StartCoroutine("BringTray", {mv::Arg(0.2f)});
  } else {
    // Names count from 1 and the list from 0, so a pipe's number is the index of the next one:
    // pipe "1" offers pipes[1], the second pipe.
    BringPipe(n);
  }
  // The pipe became a child of the socket above, so the hint has to stay ahead of it as child 0.
  overlay::ComponentOf<mv::Image>(overlay::ChildOf(socket, 0, "HS_HeartMachine"), "HS_HeartMachine",
                                  "an Image (the socket's hint)")
      .SetEnabled(false);
  _manager->StartCoroutine("Pop", {mv::Arg(&pipe)});
  _sc->PlayCollisionSound();
}

void HS_HeartMachine::ChangePipeTags() {
  for (const mv::Ref<mv::GameObject>& pipe : pipes) {
    if (!pipe) continue;
    // Connect left the pipes untagged. This tag lets PipeClick accept them, while PipeDrag, which
    // wants the move tag, still refuses.
    pipe->tag = tags::kClickTool;
    overlay::ChildOf(*pipe, 0, "HS_HeartMachine.ChangePipeTags").SetActive(true);
  }
}

void HS_HeartMachine::PipeClick(mv::GameObject* pipe) {
  if (!pipe || !pipe->CompareTag(tags::kClickTool)) return;
  // The count is kept in the scene's HS_Pipes, not here, so clicks handled by different instances
  // of this component add up to one total.
  _pipe->pipe_no += 1;
  pipe->SetParent(&gameObject(), true);
  mv::Tween::RotateLocal(pipe, -300.f, 0.2).Ease(mv::Ease::Linear);
  mv::Tween::MoveLocal(pipe, kTakenOff, 0.2).Ease(mv::Ease::Linear);
  overlay::ChildOf(*pipe, 0, "HS_HeartMachine.PipeClick").SetActive(false);
  _sc->PlayCollisionSound();
  if (_pipe->pipe_no == kPipes) {
    StartCoroutine("MachineBack", {mv::Arg(0.2f)});
    _manager->EnableTool(9);
  }
}

mv::Routine HS_HeartMachine::MachineBack(float delay) {
  co_await mv::Wait(delay);
  tween->SetEnabled(true);
  tween->PlayReverse();
  _manager->EnableTool(9);
}

// The repeating timer set in Connect calls this by name, and each call starts one new run of the
// routine.
void HS_HeartMachine::heartbeat_start() { StartCoroutine("heartbeat"); }

void HS_HeartMachine::ShowFrame(int frame) {
  machine_img->SetSpriteFrame(machine_loc, frame);
  machine_img->SetEnabled(true);
}

// Five waits of 0.05 s make a beat of 0.25 s, which is over before the timer starts the next one
// 0.5 s after it.
mv::Routine HS_HeartMachine::heartbeat() {
  ShowFrame(1);
  co_await mv::Wait(0.05);
  ShowFrame(2);
  co_await mv::Wait(0.05);
  co_await mv::Wait(0.05);
  ShowFrame(2);
  co_await mv::Wait(0.05);
  ShowFrame(1);
  co_await mv::Wait(0.05);
}

}  // namespace medivane
