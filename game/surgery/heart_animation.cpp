/*
 * Beats a heart by swapping sprite frames and lets the player drag it from the hand tray to its
 * place; a second class breathes a chest the same way. Repeating invokes start one coroutine per
 * beat through the method table. The heart's tag decides whether it can be dragged:
 * ChangeToFreshHeart sets it and the landing in OnTriggerEnter2D clears it. Start has to run
 * first, as it finds the image, parent, tray and manager that later steps use unchecked.
 */
#include "game/surgery/heart_animation.h"

#include <charconv>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/camera.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"
#include "game/common/constans.h"
#include "game/shell/overlay_support.h"
#include "game/surgery/hs_handtray.h"
#include "game/surgery/hs_tools.h"
#include "game/tools/tool_tags.h"

namespace medivane {

namespace {
// The heart's pose on the hand tray.
constexpr mv::Vec3 kOnTray{-70, 95, 0};
constexpr float kOnTrayAngle = -270;
}  // namespace

void Heart_Animation::RegisterMethods(mv::MethodTableBuilder<Heart_Animation>& m) {
  // The invokes and coroutines below look methods up by these strings, so a renamed entry must
  // change there too.
  m.Add("StopHeartBeat", &Heart_Animation::StopHeartBeat);
  m.Add("StartHeartBeat", &Heart_Animation::StartHeartBeat);
  m.Add("badheartbeat", &Heart_Animation::badheartbeat);
  m.Add("freshheartbeat", &Heart_Animation::freshheartbeat);
  m.Add("badheartbeat_start", &Heart_Animation::badheartbeat_start);
  m.Add("freshheartbeat_start", &Heart_Animation::freshheartbeat_start);
  m.Add("ChangeToFreshHeart", &Heart_Animation::ChangeToFreshHeart);
  m.Add("ReplaceFreshHeart", &Heart_Animation::ReplaceFreshHeart);
  m.Add("BeginDrag", &Heart_Animation::BeginDrag);
  m.Add("Drag", &Heart_Animation::Drag);
  m.Add("EndDrag", &Heart_Animation::EndDrag);
}

void Heart_Animation::Start() {
  heartParent = gameObject().parent();
  heart_img = &overlay::ComponentOf<mv::Image>(*heart, "Heart_Animation.Start", "an Image");
  badFrames_ = FrameNames(badheart_loc);
  freshFrames_ = FrameNames(freshheart_loc);
  // Seven frames up and seven down at 0.05 s make a beat of about 0.7 s, which ends before the
  // next one starts.
  InvokeRepeating("badheartbeat", 0.5, 1.5);
  _tray = mv::FindObjectOfType<HS_Handtray>();
  _manager = mv::FindObjectOfType<HS_Tools>();
  // The heart-lung machine is found by the name of its script: only the
  // transplant and the heart repair have one.
  for (mv::Behaviour* b : mv::Engine::Get().FindObjectsOfType<mv::Behaviour>(true))
    if (std::string_view(b->TypeName()) == "HS_HeartMachine") {
      _heartmachine = b;
      break;
    }
}

// Cancels whichever beat is repeating and also ends one in progress, which would otherwise write
// another frame over a sprite set afterwards.
void Heart_Animation::StopHeartBeat() {
  CancelInvoke();
  StopAllCoroutines();
}

void Heart_Animation::StartHeartBeat() { InvokeRepeating("freshheartbeat", 0.5, 1.5); }

void Heart_Animation::badheartbeat() { StartCoroutine("badheartbeat_start"); }
void Heart_Animation::freshheartbeat() { StartCoroutine("freshheartbeat_start"); }

std::vector<std::string> Heart_Animation::FrameNames(const std::string& loc) {
  std::vector<std::string> names;
  // File numbers start at 1 and the vector at 0, so frames[0] is loc followed by 1.
  for (int i = 1; i <= kFrames; ++i) names.push_back(loc + std::to_string(i));
  return names;
}

mv::Routine Heart_Animation::badheartbeat_start() {
  if (badFrames_.empty()) badFrames_ = FrameNames(badheart_loc);
  // Beat reads the list by reference across its waits, so it needs the member vector; a local one
  // would be gone after the first wait.
  return Beat(badFrames_, false);
}

mv::Routine Heart_Animation::freshheartbeat_start() {
  if (freshFrames_.empty()) freshFrames_ = FrameNames(freshheart_loc);
  return Beat(freshFrames_, true);
}

mv::Routine Heart_Animation::Beat(const std::vector<std::string>& frames, bool enableEveryFrame) {
  // Frames 1..7, then 7..1: the sick beat shows its image from the second
  // half on, the fresh one at every frame.
  for (int i = 0; i < kFrames; ++i) {
    heart_img->sprite = frames[static_cast<std::size_t>(i)];
    if (enableEveryFrame) heart_img->SetEnabled(true);
    co_await mv::Wait(0.05);
  }
  // The last frame is set again here, so the beat's turning point holds for two waits, 0.1 s.
  for (int i = kFrames - 1; i >= 0; --i) {
    heart_img->sprite = frames[static_cast<std::size_t>(i)];
    heart_img->SetEnabled(true);
    co_await mv::Wait(0.05);
  }
}

void Heart_Animation::ReplaceFreshHeart() {
  StopHeartBeat();
  heart_img->sprite = kFreshStill;
  StartHeartBeat();
}

void Heart_Animation::ChangeToFreshHeart() {
  heart_img->sprite = kFreshStill;
  // This tag makes Movable true, so the drag handlers respond from here on.
  heart->tag = tags::kMoveTool;
  overlay::ComponentOf<mv::BoxCollider2D>(*heartParent, "Heart_Animation.ChangeToFreshHeart", "a BoxCollider2D")
      .SetEnabled(true);
  mv::Tween::MoveLocal(heart.get(), kOnTray, 0.25);
  mv::Tween::RotateLocal(heart.get(), kOnTrayAngle, 0.25);
}

bool Heart_Animation::Movable() const { return heart && heart->tag != tags::kUntagged; }

void Heart_Animation::BeginDrag() {
  if (!Movable()) return;
  mv::Tween::RotateLocal(heart.get(), 0.f, 0.25);
}

void Heart_Animation::Drag() {
  if (!Movable()) return;
  mv::Vec3 screen = mv::Input::mousePosition();
  screen.z = 10;
  heart->transform.SetPosition(mv::Camera::main().ScreenToWorldPoint(screen));
}

void Heart_Animation::EndDrag() {
  // After a landing the tag is cleared, so releasing the pointer leaves the heart in place instead
  // of sending it back to the tray.
  if (!Movable()) return;
  mv::Tween::MoveLocal(heart.get(), kOnTray, 0.25);
  mv::Tween::RotateLocal(heart.get(), kOnTrayAngle, 0.25);
}

void Heart_Animation::OnTriggerEnter2D(mv::BoxCollider2D& other) {
  mv::GameObject& place = other.gameObject();
  if (place.name != kPlaceName || !Movable()) return;
  mv::Log::Info("Fresh Heart Collision");
  // Cleared first, so the rest of the drag and any further trigger are ignored and the landing
  // runs once.
  heart->tag = tags::kUntagged;
  // Reparented before the tweens, because their local targets of zero must mean the centre of the
  // place and not of the old parent.
  heart->SetParent(&place);
  heart->SetAsFirstSibling();
  other.SetEnabled(false);
  mv::Tween::MoveLocal(heart.get(), {0, 0, 0}, 0.5);
  mv::Tween::Scale(heart.get(), {1, 1, 1}, 0.5);
  mv::Tween::RotateLocal(heart.get(), 0.f, 0.5);
  _tray->StartCoroutine("TrayBack", {mv::Arg(0.5f)});
  _manager->PlayFinishParticles(&place, -20, 60, -10);
  if (vesselTargets) vesselTargets->SetActive(true);
  if (_heartmachine)
    _heartmachine->CallMethod("ChangePipeTags");
  else
    mv::Log::Error("Heart_Animation: the scene has no heart-lung machine to hand the pipes to");
}

// ---- the breathing chest ---------------------------------------------------

void HeartBeat_Animationn::RegisterMethods(mv::MethodTableBuilder<HeartBeat_Animationn>& m) {
  m.Add("ChestAnimation", &HeartBeat_Animationn::ChestAnimation);
  m.Add("ChestAnimation_New", &HeartBeat_Animationn::ChestAnimation_New);
}

void HeartBeat_Animationn::Start() {
  chest_img = &overlay::ComponentOf<mv::Image>(gameObject(), "HeartBeat_Animationn.Start", "an Image");
  // A breath takes 0.5 + 0.3 + 0.5 = 1.3 s, so it ends before the next one rewrites the shared
  // prefix_. Longer waits would need a longer period.
  InvokeRepeating("ChestAnimation", 0.3, 1.5);
}

void HeartBeat_Animationn::ChestAnimation() { StartCoroutine("ChestAnimation_New"); }

mv::Routine HeartBeat_Animationn::ChestAnimation_New() {
  // Written into the same string each breath: no allocation once it has room.
  char patient[12];
  // to_chars writes no terminating null, so the end pointer marks where the digits stop. For
  // CHAR_NO 3 the prefix is chest_loc1, then 3, then chest_loc2.
  const auto end = std::to_chars(patient, patient + sizeof patient, Constans::CHAR_NO).ptr;
  prefix_.assign(chest_loc1).append(patient, end).append(chest_loc2);
  const std::string& prefix = prefix_;
  for (int i = 1; i <= 5; ++i) {
    chest_img->SetSpriteFrame(prefix, i);
    chest_img->SetEnabled(true);
    co_await mv::Wait(0.1);
  }
  co_await mv::Wait(0.3);
  for (int i = 5; i >= 1; --i) {
    chest_img->SetSpriteFrame(prefix, i);
    chest_img->SetEnabled(true);
    co_await mv::Wait(0.1);
  }
}

}  // namespace medivane
