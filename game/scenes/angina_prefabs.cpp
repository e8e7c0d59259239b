#include "game/scenes/angina_prefabs.h"

#include "engine/core/log.h"
#include "engine/script/arg.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "engine/ui/rect_mask.h"
#include "game/angina/ang_capsule.h"
#include "game/angina/ang_rod.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/scenes/tool_prefabs.h"

namespace medivane::prefab {

namespace {

mv::GameObject* Still(mv::GameObject* parent, const char* name, const char* sprite, float x, float y, float w, float h) {
  mv::GameObject* g = Picture(parent, name, sprite, x, y, w, h);
  g->GetComponent<mv::Image>()->raycastTarget = false;
  return g;
}

template <class T>
T* Off(T* tween) {
  tween->SetEnabled(false);
  return tween;
}

}  // namespace

// ---- the capsule's wait ----------------------------------------------------------------

CapsuleTimerParts CapsuleTimer(mv::GameObject* parent, const CapsuleTimerOptions& o) {
  CapsuleTimerParts p;
  p.timer = Still(parent, "Timer", "angina/timer", o.waiting.x, o.waiting.y, 300, 340);
  auto* slide = Off(p.timer->AddComponent<mv::PositionTween>(mv::Vec3{o.waiting.x, o.waiting.y, 0},
                                                             mv::Vec3{o.shown.x, o.shown.y, 0}, o.slideSeconds));
  slide->ease = mv::Ease::OutBack;
  // The hand turns about the face's centre, clockwise, once in the wait.
  p.hand = Still(p.timer, "Hand", "angina/timer_hand", 0, -16, 40, 240);
  Off(p.hand->AddComponent<mv::RotationTween>(mv::Vec3{0, 0, 0}, mv::Vec3{0, 0, -360}, o.turnSeconds));
  return p;
}

mv::GameObject* CapsuleReport(mv::GameObject* parent, mv::Vec2 at) {
  mv::GameObject* g = Still(parent, "CapsuleReport", "angina/report_capsule", at.x, at.y, 800, 600);
  g->transform.SetLocalScale({0, 0, 0});
  Off(g->AddComponent<mv::ScaleTween>(mv::Vec3{0, 0, 0}, mv::Vec3{1, 1, 1}, 0.4))->ease = mv::Ease::OutBack;
  return g;
}

// ---- the artery close-up --------------------------------------------------------------------

ArteryCloseupParts ArteryCloseup(mv::GameObject* parent, const ArteryCloseupOptions& o) {
  ArteryCloseupParts p;
  p.popup = parent->CreateChild("ArteryCloseup");
  p.popup->transform.SetLocalPosition({o.at.x, o.at.y, 0});
  p.popup->transform.SetLocalScale({0, 0, 0});
  Off(p.popup->AddComponent<mv::ScaleTween>(mv::Vec3{0, 0, 0}, mv::Vec3{1, 1, 1}, 0.4))->ease = mv::Ease::OutBack;
  Off(p.popup->AddComponent<mv::PositionTween>(mv::Vec3{o.at.x, o.at.y, 0}, mv::Vec3{o.at.x, o.leaveY, 0}, 0.6))
      ->ease = mv::Ease::InBack;

  // The artery runs along x, its lumen from y 95 to -95.
  p.artery = Still(p.popup, "Artery", "angina/artery_closeup", 0, 0, 1200, 600);
  // The catheter slides in from far off to the left: only the part inside
  // the close-up shows.
  p.artery->AddComponent<mv::RectMask>();

  // The catheter comes in from the left until the balloon lies between the
  // two deposits; the tip is 582 right of the picture's centre.
  p.rod = Still(p.artery, "Catheter", "angina/catheter", -2000, 0, 1300, 60);
  Off(p.rod->AddComponent<mv::PositionTween>(mv::Vec3{-2000, 0, 0}, mv::Vec3{-470, 0, 0}, 1.0))->ease =
      mv::Ease::OutCubic;
  // Drawn upright and turned a quarter, so that the x scale sets the width
  // across the artery.
  p.balloon = Still(p.rod, "Balloon", "angina/balloon_big", 470, 0, 180, 320);
  p.balloon->transform.SetLocalRotation(90);
  p.balloon->transform.SetLocalScale({o.stentStart, 1, 1});
  p.stent = Still(p.rod, "Stent", "angina/stent", 470, 0, 180, 320);
  p.stent->transform.SetLocalRotation(90);
  p.stent->transform.SetLocalScale({o.stentStart, 1, 1});

  // The fat sits on the walls; flattened by y scale onto them.
  p.fat1 = Still(p.artery, "Fat1", "angina/fat_1", 0, 95, 260, 120);
  p.fat1->transform.SetLocalScale({1, o.fatStart, 1});
  p.fat2 = Still(p.artery, "Fat2", "angina/fat_2", 0, -95, 260, 120);
  p.fat2->transform.SetLocalScale({1, o.fatStart, 1});

  // Blood cells streaming along the opened artery.
  mv::ParticleConfig flow;
  flow.sprite = "particles/dot";
  flow.burst = 6;
  flow.rate = 24;
  flow.duration = 4.0;
  flow.lifetime = 2.6f;
  flow.speedMin = 300;
  flow.speedMax = 440;
  flow.spreadDegrees = 12;
  flow.direction = 0;
  flow.gravity = 0;
  flow.sizeStart = 30;
  flow.sizeEnd = 22;
  flow.colorStart = {0.86f, 0.12f, 0.16f, 1};
  flow.colorEnd = {0.75f, 0.08f, 0.12f, 0.6f};
  p.blood = p.artery->CreateChild("BloodFlow");
  p.blood->transform.SetLocalPosition({-560, 0, 0});
  p.blood->AddComponent<mv::ParticleEffect>(flow);
  return p;
}

// ---- the pump and the OK button ---------------------------------------------------------

PumpParts Pump(mv::GameObject* parent, mv::Vec2 shown) {
  PumpParts p;
  const mv::Vec3 waiting{shown.x + 700, shown.y, 0};
  p.pump = Still(parent, "Pump", "angina/pump", waiting.x, waiting.y, 260, 380);
  Off(p.pump->AddComponent<mv::PositionTween>(waiting, mv::Vec3{shown.x, shown.y, 0}, 0.4))->ease = mv::Ease::OutBack;
  p.button = Picture(p.pump, "PumpButton", "angina/pump_button", 0, -66, 160, 160);
  p.button->AddComponent<mv::Button>();
  return p;
}

mv::GameObject* OkButton(mv::GameObject* parent, mv::Vec2 at) {
  mv::GameObject* g = Picture(parent, "OkButton", "angina/ok_button", at.x, at.y, 260, 120);
  g->AddComponent<mv::Button>();
  g->GetComponent<mv::Image>()->SetEnabled(false);
  return g;
}

// ---- the two tools ------------------------------------------------------------------------

ANG_capsule* CapsuleTool(mv::GameObject* slot, const CapsuleTimerParts& timer, mv::GameObject* report) {
  ToolParts parts;
  ANG_capsule* capsule = PlaceTool<ANG_capsule>(
      slot, {.name = "Capsule", .traySprite = "tools/capsule_tray", .heldSprite = "", .colliderSize = {120, 120}},
      &parts);
  if (!capsule) return nullptr;
  // The capsule is dragged as it lies in the tray: it has no second picture.
  if (parts.moving) mv::Destroy(parts.moving);
  capsule->TimerObj = timer.timer;
  capsule->report = report;
  return capsule;
}

ANG_rod* RodTool(mv::GameObject* slot, const RodToolParts& p) {
  ANG_rod* rod = PlaceTool<ANG_rod>(slot, {.name = "BalloonRod", .traySprite = "tools/catheter_tray",
                                           .heldSprite = "tools/catheter", .heldSize = {140, 340}});
  if (!rod) return nullptr;
  rod->rodPopup = p.closeup.popup;
  rod->rod = p.closeup.rod;
  rod->jaali = p.closeup.stent;
  rod->baloon = p.closeup.balloon;
  rod->charbi1 = p.closeup.fat1;
  rod->charbi2 = p.closeup.fat2;
  rod->bloodParticle = p.closeup.blood;
  rod->pumpObj = p.pump.pump;
  rod->pumpCover = p.pump.button;
  rod->okButton = p.ok;
  rod->donePopup = p.donePopup;
  rod->gift = p.gift;
  if (p.pump.button) p.pump.button->GetComponent<mv::Button>()->Bind(rod, &ANG_rod::StrechGandagi);
  if (p.ok) p.ok->GetComponent<mv::Button>()->Bind(rod, &ANG_rod::CompressGandagi);
  if (p.doneButton) {
    if (auto* done = p.doneButton->GetComponent<mv::Button>())
      done->Bind(rod, &ANG_rod::DoneClick, p.doneButton);
    else
      mv::Log::Error("RodTool: the done button '" + p.doneButton->name + "' has no Button");
  }
  return rod;
}

}  // namespace medivane::prefab
