// The valve popup of gameplay 3, built into its root.
//
// Over the opened chest: a dim shade that keeps the finger off the surgery,
// and the popup's panel (everything clipped to it) with the close-up of the
// opened aorta and its damaged valve in the middle left. The seven tools come
// one after the other into the popup's own tray at the bottom right: spray,
// clip (twice), scissors (two cuts), tweezers (lift the valve, lay it in the
// side tray that slides in from the right), new pipe (into the empty seat),
// needle (five stitches round it) and dropper (one drop, pressed on its bulb).
//
//   heartAorta_popup
//     ValveShade
//     ValvePanel (RectMask)
//       ValveCloseup, ValveCaption
//       ValveSite                         the valve's place, kValveAt
//         emptyValve                      image off until the valve is lifted
//         damagedValve                    the valve's collider; tweezerCollider (its lift point)
//         ClipLeft, ClipRight             the two placed clips, images off
//         stitch1..5                      collider, stitch picture (off); Mark (first child):
//                                         the needle's hint ring there, gone once sewn
//         Drop                            the drop control's drop: DropFall (first child)
//       RetractorHook (VALVE_TouchTools1), Gauze (VALVE_TouchTools2)
//       sideTray                          out at kSideTrayOut; TrayGlow (first child)
//       ValveTray                         TrayFrame, then the slots:
//         bottomSpray, bottomClip, bottomScissor, bottomTweezer, bottomNewPipe,
//         NeedleSlot/needle, DropperSlot/dropper(/Bulb: the drop control)
//       ValveHints                        Hint0 (the valve)
//       ValveManager (VALVE_Tools)        with its particles
//
// The canvas is 1920 x 1080 with its origin in the middle. Nothing the
// player taps or drags, nor any place the finger has to go, lies in the top
// banner's band (y above 430) or the bottom rectangle ad's area (x -150 to
// 150, y below -290): the valve and everything that works on it lie within
// x -450..200, y -170..400, the tray at x 480..680, y -380..-180, and the
// tweezers holding the valve park at (693, 260), their top under 430 and
// clear of the settings button in the top right corner.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/event_trigger.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "engine/ui/rect_mask.h"
#include "game/common/tool_slots.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/surgery_parts.h"
#include "game/scenes/surgery_popups.h"
#include "game/scenes/tool_prefabs.h"
#include "game/surgery/hs_popup_manager.h"
#include "game/tools/tool_tags.h"
#include "game/valve/valve_clip.h"
#include "game/valve/valve_dropper.h"
#include "game/valve/valve_patti.h"
#include "game/valve/valve_scissor.h"
#include "game/valve/valve_spray.h"
#include "game/valve/valve_stitch.h"
#include "game/valve/valve_tools.h"
#include "game/valve/valve_touch_tools1.h"
#include "game/valve/valve_touch_tools2.h"
#include "game/valve/valve_tweezer.h"

namespace medivane::scenes {
namespace {

// ---- the layout (canvas units; the panel lies in the canvas's middle) ----------------------

constexpr mv::Vec2 kPanelSize{1800, 840};
constexpr mv::Vec2 kCloseupAt{-180, 20};
constexpr mv::Vec2 kCloseupSize{1000, 760};
constexpr mv::Vec2 kValveAt{-180, 40};
constexpr mv::Vec2 kValveSize{300, 300};
constexpr mv::Vec2 kLiftPointSize{110, 110};
constexpr float kStitchRadius = 150;
constexpr mv::Vec2 kStitchSize{70, 70};
constexpr mv::Vec2 kClipAt[] = {{-165, 95}, {165, 95}};  // relative to the valve
constexpr mv::Vec2 kClipSize{110, 110};
// The drop falls from the tip of the dropper sitting on the valve to the new valve.
constexpr mv::Vec3 kDropFrom{79, 100, 0};
constexpr mv::Vec3 kDropTo{18, 14, 0};
constexpr double kDropSeconds = 0.6;
// The side tray: in, beside the valve; out, well off the panel to the right,
// where no finger can carry the tweezers.
constexpr mv::Vec2 kSideTrayIn{470, 80};
constexpr mv::Vec2 kSideTrayOut{1700, 80};
constexpr mv::Vec2 kSideTraySize{300, 200};
constexpr double kSideTraySeconds = 0.5;
// The popup's tray. The tools lie kToolY above its origin, so that the
// tweezers' parking place (113, 718) of the tray's space falls on the panel
// above the tray, under the banner's band.
constexpr mv::Vec2 kTrayAt{580, -458};
constexpr float kToolY = 180;
constexpr float kWaitingX = 500;
constexpr float kCaptionY = 318;  // under the count-down bar
constexpr mv::Vec2 kCaptionSize{640, 60};

constexpr const char* kDropperInLoc = "valve/dropper_holder_in";
constexpr const char* kDropperOutLoc = "valve/dropper_holder_out";

mv::Image* NoRaycast(mv::GameObject* g) {
  auto* img = g->GetComponent<mv::Image>();
  img->raycastTarget = false;
  return img;
}

mv::GameObject* Art(mv::GameObject* parent, std::string name, const char* sprite, mv::Vec2 at, mv::Vec2 size) {
  mv::GameObject* g = prefab::Picture(parent, std::move(name), sprite, at.x, at.y, size.x, size.y);
  NoRaycast(g);
  return g;
}

mv::ScaleTween* Pulse(mv::GameObject* g, float to, double seconds) {
  auto* pulse =
      g->AddComponent<mv::ScaleTween>(mv::Vec3{1, 1, 1}, mv::Vec3{to, to, 1}, seconds, mv::TweenStyle::PingPong);
  pulse->ease = mv::Ease::InOutSine;
  return pulse;
}

// The pieces of the popup the tools' hooks wire themselves to.
struct ValveParts {
  mv::GameObject* site = nullptr;
  mv::GameObject* emptyValve = nullptr;
  mv::GameObject* damagedValve = nullptr;
  std::vector<mv::GameObject*> clips;
  std::vector<mv::GameObject*> spots;
  mv::GameObject* drop = nullptr;
  mv::GameObject* sideTray = nullptr;
  mv::GameObject* tray = nullptr;
  mv::GameObject* hints = nullptr;
  std::vector<mv::GameObject*> stitchHints;
};

// The one popup being built (the hooks are plain functions of the kinds).
ValveParts* gParts = nullptr;

// ---- a tool in the tray ---------------------------------------------------------------------

// A tool object of the popup under `parent`, waiting at kWaitingX: its tray
// picture, a Body with its box collider, an idle pulse (off) and its drag
// events; the moving picture (the first child) only for kinds that have one.
prefab::ToolParts ValveToolObject(mv::GameObject* parent, const prefab::ToolSpec& spec, bool withMoving,
                                  mv::Vec2 at, bool withPulse = true) {
  prefab::ToolParts p;
  p.tool = prefab::Picture(parent, spec.name, spec.traySprite, at.x, at.y, spec.traySize.x, spec.traySize.y);
  p.tool->tag = tags::kUntagged;
  p.tool->GetComponent<mv::Image>()->color = spec.waitingTint;
  if (withMoving) {
    p.moving = prefab::Picture(p.tool, "Moving", spec.heldSprite, spec.heldOffset.x, spec.heldOffset.y,
                               spec.heldSize.x, spec.heldSize.y);
    p.moving->SetActive(false);
  }
  p.tool->AddComponent<mv::Body>();
  p.collider = p.tool->AddComponent<mv::BoxCollider2D>();
  const bool ownSize = spec.colliderSize.x > 0 && spec.colliderSize.y > 0;
  p.collider->SetSize(ownSize ? spec.colliderSize : spec.heldSize);
  p.collider->SetOffset(spec.heldOffset);
  if (withPulse) {
    p.pulse = Pulse(p.tool, spec.pulseScale, spec.pulseSeconds);
    p.pulse->SetEnabled(false);
  }
  p.events = p.tool->AddComponent<mv::EventTrigger>();
  return p;
}

// The holder of the needle or the dropper: the slot itself, with its own
// picture, and the tool standing in it.
mv::GameObject* Holder(mv::GameObject* tray, const char* name, const char* sprite, const prefab::ToolSpec& spec) {
  mv::GameObject* holder = prefab::Picture(tray, name, sprite, kWaitingX, kToolY, 200, 200);
  holder->tag = tags::kUntagged;
  holder->GetComponent<mv::Image>()->color = spec.waitingTint;
  return holder;
}

// ---- the kinds ------------------------------------------------------------------------------

DragTool* PlaceSpray(GameplayBuild&, const prefab::ToolParts& parts, const SlotRow&) {
  auto* spray = parts.tool->AddComponent<VALVE_Spray>();
  spray->movingSprayLoc = "valve/spray_held";
  // The mist at the nozzle, the first child of the held can.
  mv::GameObject* mist = parts.moving->CreateChild("Mist");
  mist->transform.SetLocalPosition({-68, 100, -10});
  mv::ParticleConfig cloud;
  cloud.sprite = "valve/mist";
  cloud.burst = 14;
  cloud.lifetime = 0.45f;
  cloud.speedMin = 120;
  cloud.speedMax = 260;
  cloud.direction = 205;
  cloud.spreadDegrees = 34;
  cloud.gravity = 0;
  cloud.sizeStart = 26;
  cloud.sizeEnd = 60;
  cloud.colorStart = mv::Color{0.56f, 0.83f, 0.96f, 0.9f};
  cloud.colorEnd = mv::Color{0.89f, 0.97f, 0.96f, 0};
  mist->AddComponent<mv::ParticleEffect>(cloud);
  return spray;
}

DragTool* PlaceClip(GameplayBuild&, const prefab::ToolParts& parts, const SlotRow&) {
  auto* clip = parts.tool->AddComponent<VALVE_Clip>();
  for (mv::GameObject* c : gParts->clips) clip->attachedClips.emplace_back(c);
  return clip;
}

DragTool* PlaceScissor(GameplayBuild&, const prefab::ToolParts& parts, const SlotRow&) {
  auto* scissor = parts.tool->AddComponent<VALVE_Scissor>();
  // The blades turn about the joint, the held picture's middle; each snips
  // open and shut, closed again when it stops.
  const struct {
    const char* name;
    const char* sprite;
    float open;
  } kBlades[] = {{"BladeUpper", "valve/scissor_blade_a", 14}, {"BladeLower", "valve/scissor_blade_b", -14}};
  for (const auto& b : kBlades) {
    mv::GameObject* blade = Art(parts.moving, b.name, b.sprite, {0, 0}, {240, 240});
    auto* snip = blade->AddComponent<mv::RotationTween>(mv::Vec3{0, 0, 0}, mv::Vec3{0, 0, b.open}, 0.15,
                                                         mv::TweenStyle::PingPong);
    snip->resetOnDisable = true;
    snip->SetEnabled(false);
  }
  Art(parts.moving, "Joint", "valve/scissor_joint", {0, 0}, {40, 40});
  return scissor;
}

DragTool* PlaceTweezer(GameplayBuild&, const prefab::ToolParts& parts, const SlotRow&) {
  auto* tweezer = parts.tool->AddComponent<VALVE_Tweezer>();
  tweezer->tweezerLoc = "valve/tweezer_valve";
  tweezer->sideTray = gParts->sideTray;
  tweezer->emptyValve = gParts->emptyValve;
  return tweezer;
}

DragTool* PlacePatti(GameplayBuild&, const prefab::ToolParts& parts, const SlotRow&) {
  auto* pipe = parts.tool->AddComponent<VALVE_Patti>();
  pipe->emptyValve = gParts->emptyValve;
  for (mv::GameObject* c : gParts->clips) pipe->attachedClips.emplace_back(c);
  parts.moving->AddComponent<mv::BoxCollider2D>()->SetSize({200, 200});
  return pipe;
}

DragTool* PlaceStitch(GameplayBuild&, const prefab::ToolParts& parts, const SlotRow&) {
  auto* needle = parts.tool->AddComponent<VALVE_Stitch>();
  for (mv::GameObject* h : gParts->stitchHints) needle->stitchHints.emplace_back(h);
  // The wiggle while it sews.
  auto* wiggle = parts.tool->AddComponent<mv::RotationTween>(mv::Vec3{0, 0, 0}, mv::Vec3{0, 0, 16}, 0.1,
                                                             mv::TweenStyle::PingPong);
  wiggle->resetOnDisable = true;
  wiggle->SetEnabled(false);
  return needle;
}

DragTool* PlaceDropper(GameplayBuild&, const prefab::ToolParts& parts, const SlotRow&) {
  auto* dropper = parts.tool->AddComponent<VALVE_Dropper>();
  dropper->dropperTrayImgLoc1 = kDropperOutLoc;
  dropper->dropperTrayImgLoc2 = kDropperInLoc;
  // The drop control: the dropper's rubber bulb. Pressed once the dropper
  // sits on the valve it lets the drop fall; a drag that starts on it still
  // carries the dropper (it takes only the press).
  mv::GameObject* bulb = prefab::Picture(parts.tool, "Bulb", "valve/dropper_bulb", -58, 78, 100, 100);
  auto* press = bulb->AddComponent<mv::EventTrigger>();
  press->Add(mv::PointerEvent::Down, dropper, &VALVE_Dropper::PointerDown, gParts->drop);
  return dropper;
}

int NoHint(int) { return -1; }

// The looks: the tray picture, the held picture and the collider (at the
// working end of the tool: the tweezers' tips, the needle's point, the
// dropper's tip).
const ToolKind kValveSpray{
    .script = "VALVE_Spray",
    .look = {.name = "bottomSpray", .traySprite = "valve/spray_tray", .heldSprite = "valve/spray_held1",
             .traySize = {180, 180}, .heldSize = {160, 260}},
    .target = {},
    .handOff = [](int) { return 1; },
    .hint = NoHint,
    .place = PlaceSpray};

const ToolKind kValveClip{
    .script = "VALVE_Clip",
    .look = {.name = "bottomClip", .traySprite = "valve/clip", .heldSprite = "", .traySize = {150, 150},
             .colliderSize = {110, 110}},
    .target = {},
    .handOff = [](int) { return 2; },
    .hint = NoHint,
    .place = PlaceClip};

const ToolKind kValveScissor{
    .script = "VALVE_Scissor",
    .look = {.name = "bottomScissor", .traySprite = "valve/scissor_tray", .heldSprite = "valve/scissor_shadow",
             .traySize = {180, 180}, .heldSize = {240, 240}, .colliderSize = {170, 170}},
    .target = {},
    .handOff = [](int) { return 3; },
    .hint = NoHint,
    .place = PlaceScissor};

const ToolKind kValveTweezer{
    .script = "VALVE_Tweezer",
    .look = {.name = "bottomTweezer", .traySprite = "valve/tweezer", .heldSprite = "", .traySize = {120, 300},
             .heldOffset = {0, -110}, .colliderSize = {70, 70}},
    .target = {},
    .handOff = [](int) { return 4; },
    .hint = NoHint,
    .place = PlaceTweezer};

const ToolKind kValvePatti{
    .script = "VALVE_Patti",
    .look = {.name = "bottomNewPipe", .traySprite = "valve/new_valve_tray", .heldSprite = "valve/new_valve",
             .traySize = {180, 180}, .heldSize = {250, 250}, .colliderSize = {160, 160}},
    .target = {},
    .handOff = [](int) { return 5; },
    .hint = NoHint,
    .place = PlacePatti};

const ToolKind kValveStitch{
    .script = "VALVE_Stitch",
    .look = {.name = "needle", .traySprite = "valve/needle", .heldSprite = "", .traySize = {180, 120},
             .heldOffset = {-59, -31}, .colliderSize = {50, 50}},
    .target = {},
    .handOff = [](int) { return 6; },
    .hint = NoHint,
    .place = PlaceStitch};

const ToolKind kValveDropper{
    .script = "VALVE_Dropper",
    .look = {.name = "dropper", .traySprite = "valve/dropper", .heldSprite = "", .traySize = {200, 240},
             .heldOffset = {62, -84}, .colliderSize = {70, 70}},
    .target = {},
    .handOff = [](int) { return kEndsScene; },
    .hint = NoHint,
    .place = PlaceDropper};

// How a slot holds its tool.
enum class SlotShape {
  Tool,    // the slot is the tool object
  Holder,  // the tool stands in a holder, which is the slot
};

struct ValveSlot {
  SlotRow row;
  SlotShape shape = SlotShape::Tool;
  bool moving = true;             // the tool has a held picture (first child)
  const char* holder = nullptr;   // the holder's name and picture
  const char* holderSprite = nullptr;
  bool holderPulses = false;      // the idle pulse is the holder's
};

struct ValveDescription {
  std::vector<ValveSlot> slots;  // in play order
};

const ValveDescription& Description() {
  static const ValveDescription kValve{.slots = {
      {.row = {&kValveSpray}},
      {.row = {&kValveClip}, .moving = false},
      {.row = {&kValveScissor}},
      {.row = {&kValveTweezer}, .moving = false},
      {.row = {&kValvePatti}},
      {.row = {&kValveStitch}, .shape = SlotShape::Holder, .moving = false, .holder = "NeedleSlot",
       .holderSprite = "valve/needle_pad"},
      {.row = {&kValveDropper}, .shape = SlotShape::Holder, .moving = false, .holder = "DropperSlot",
       .holderSprite = kDropperInLoc, .holderPulses = true},
  }};
  return kValve;
}

// ---- the builder ----------------------------------------------------------------------------

mv::Vec2 StitchPoint(int i) {
  // Round the seat, starting at the top, a fifth of a turn apart.
  const float a = (90.f + 72.f * static_cast<float>(i)) * 3.14159265f / 180.f;
  return {kStitchRadius * std::cos(a), kStitchRadius * std::sin(a)};
}

void ValveSite(mv::GameObject* panel, ValveParts& v) {
  v.site = panel->CreateChild("ValveSite");
  v.site->transform.SetLocalPosition({kValveAt.x, kValveAt.y, 0});
  v.site->transform.SetSize(kValveSize);

  v.emptyValve = Art(v.site, "emptyValve", "valve/valve_seat", {0, 0}, kValveSize);
  v.emptyValve->GetComponent<mv::Image>()->SetEnabled(false);

  v.damagedValve = Art(v.site, VALVE_DragTool::kValveName, "valve/valve_damaged", {0, 0}, kValveSize);
  v.damagedValve->AddComponent<mv::BoxCollider2D>()->SetSize({280, 280});
  prefab::TargetCollider(v.damagedValve, VALVE_Tweezer::kLiftPointName, {0, 0}, kLiftPointSize);

  int n = 0;
  for (mv::Vec2 at : kClipAt) {
    mv::GameObject* clip = Art(v.site, n == 0 ? "ClipLeft" : "ClipRight", "valve/clip_on", at, kClipSize);
    clip->transform.SetLocalRotation(n == 0 ? 20.f : -20.f);
    clip->GetComponent<mv::Image>()->SetEnabled(false);
    v.clips.push_back(clip);
    ++n;
  }

  for (int i = 0; i < VALVE_Stitch::kStitches; ++i) {
    mv::GameObject* spot = Art(v.site, "stitch" + std::to_string(i + 1), "valve/stitch", StitchPoint(i), kStitchSize);
    spot->GetComponent<mv::Image>()->SetEnabled(false);
    spot->AddComponent<mv::BoxCollider2D>()->SetSize(kStitchSize);
    // Its mark is the ring the needle shows while held; sewing hides its picture.
    mv::GameObject* mark = Art(spot, "Mark", "valve/stitch_mark", {0, 0}, {84, 84});
    auto* pulse = mark->AddComponent<mv::ScaleTween>(mv::Vec3{0.85f, 0.85f, 1}, mv::Vec3{1.15f, 1.15f, 1}, 0.5,
                                                     mv::TweenStyle::PingPong);
    pulse->ease = mv::Ease::InOutSine;
    mark->SetActive(false);
    v.spots.push_back(spot);
    v.stitchHints.push_back(mark);
  }

  v.drop = v.site->CreateChild("Drop");
  v.drop->transform.SetSize({40, 52});
  mv::GameObject* fall = Art(v.drop, "DropFall", "valve/drop", {kDropFrom.x, kDropFrom.y}, {40, 52});
  fall->GetComponent<mv::Image>()->SetEnabled(false);
  auto* down = fall->AddComponent<mv::PositionTween>(kDropFrom, kDropTo, kDropSeconds);
  down->ease = mv::Ease::InQuad;
  down->SetEnabled(false);
}

void SideTray(mv::GameObject* panel, ValveParts& v) {
  v.sideTray = Art(panel, VALVE_Tweezer::kSideTrayName, "valve/side_tray", kSideTrayOut, kSideTraySize);
  v.sideTray->AddComponent<mv::BoxCollider2D>()->SetSize(kSideTraySize);
  auto* in = v.sideTray->AddComponent<mv::PositionTween>(mv::Vec3{kSideTrayOut.x, kSideTrayOut.y, 0},
                                                         mv::Vec3{kSideTrayIn.x, kSideTrayIn.y, 0}, kSideTraySeconds);
  in->ease = mv::Ease::OutCubic;
  in->SetEnabled(false);
  mv::GameObject* glow = Art(v.sideTray, "TrayGlow", "valve/tray_glow", {0, 0}, kSideTraySize);
  Pulse(glow, 1.06f, 0.45);
}

// The two things beside the heart that only move with the finger.
void TouchTools(mv::GameObject* panel) {
  mv::GameObject* hook = Art(panel, "RetractorHook", "valve/hook", {-560, 250}, {140, 200});
  hook->GetComponent<mv::Image>()->raycastTarget = true;
  hook->tag = tags::kMove;
  auto* t1 = hook->AddComponent<VALVE_TouchTools1>();
  t1->returnPosition = {-560, 250, 0};
  mv::GameObject* gauze = Art(panel, "Gauze", "valve/gauze", {-600, -230}, {160, 140});
  gauze->GetComponent<mv::Image>()->raycastTarget = true;
  gauze->tag = tags::kMove;
  Art(gauze, "Held", "valve/gauze_held", {0, 0}, {180, 160})->GetComponent<mv::Image>()->SetEnabled(false);
  auto* t2 = gauze->AddComponent<VALVE_TouchTools2>();
  t2->returnPosition = {-600, -230, 0};
  for (ValveTouchTool* t : {static_cast<ValveTouchTool*>(t1), static_cast<ValveTouchTool*>(t2)}) {
    auto* events = t->gameObject().AddComponent<mv::EventTrigger>();
    events->Add(mv::PointerEvent::BeginDrag, t, &ValveTouchTool::BeginDrag);
    events->Add(mv::PointerEvent::Drag, t, &ValveTouchTool::Drag);
    events->Add(mv::PointerEvent::EndDrag, t, &ValveTouchTool::EndDrag);
  }
}

void Hints(mv::GameObject* panel, ValveParts& v) {
  v.hints = panel->CreateChild("ValveHints");
  v.hints->transform.SetSize(kPanelSize);
}

}  // namespace

void ValvePopup(GameplayBuild& build) {
  if (!build.surgery || !build.surgery->heartAortaPopup) {
    mv::Log::Error("ValvePopup: there is no popup root to build into");
    return;
  }
  const ValveDescription& d = Description();
  mv::GameObject* root = build.surgery->heartAortaPopup;
  root->transform.SetSize({1920, 1080});
  ValveParts v;
  gParts = &v;

  // The shade takes every tap that misses the popup's parts, so none reaches the surgery.
  prefab::Picture(root, "ValveShade", "valve/shade", 0, 0, 1920, 1080);
  mv::GameObject* panel = Art(root, "ValvePanel", "valve/panel", {0, 0}, kPanelSize);
  panel->AddComponent<mv::RectMask>();

  Art(panel, "ValveCloseup", "valve/closeup", kCloseupAt, kCloseupSize);
  mv::GameObject* caption = Art(panel, "ValveCaption", "valve/caption", {kCloseupAt.x, kCaptionY}, kCaptionSize);
  prefab::Label(caption, "Text", "Replace the damaged heart valve", 0, 0, kCaptionSize.x - 50, kCaptionSize.y, 32,
                mv::Color::Hex(0x1f2a44));
  ValveSite(panel, v);
  TouchTools(panel);
  SideTray(panel, v);

  // The tray: its frame, then the slots in play order, each waiting to the right.
  v.tray = panel->CreateChild("ValveTray");
  v.tray->transform.SetLocalPosition({kTrayAt.x, kTrayAt.y, 0});
  v.tray->transform.SetSize({200, 200});
  Art(v.tray, "TrayFrame", prefab::kTraySlotSprite, {0, kToolY}, {200, 200});
  Hints(panel, v);

  std::vector<mv::GameObject*> slots;
  for (const ValveSlot& s : d.slots) {
    const ToolKind& kind = *s.row.kind;
    mv::GameObject* slot = nullptr;
    prefab::ToolParts parts;
    if (s.shape == SlotShape::Tool) {
      parts = ValveToolObject(v.tray, kind.look, s.moving, {kWaitingX, kToolY});
      slot = parts.tool;
    } else {
      slot = Holder(v.tray, s.holder, s.holderSprite, kind.look);
      parts = ValveToolObject(slot, kind.look, s.moving, {0, 0}, !s.holderPulses);
      // Its slot brings it in; it lies out of reach until then, so it can wear its tag already.
      parts.tool->tag = tags::kMove;
      parts.tool->GetComponent<mv::Image>()->color = mv::Color::White();
      if (s.holderPulses) Pulse(slot, kind.look.pulseScale, kind.look.pulseSeconds)->SetEnabled(false);
    }
    slots.push_back(slot);
    DragTool* tool = kind.place ? kind.place(build, parts, s.row) : nullptr;
    if (!tool) {
      mv::Log::Error(std::string("ValvePopup: the ") + kind.script + " was not placed");
      continue;
    }
    tool->returnPosition = parts.tool->parent() == v.tray ? mv::Vec3{0, kToolY, 0} : mv::Vec3{0, 0, 0};
    prefab::BindDragEvents(parts, tool);
  }
  // The hints above the tray.
  v.hints->SetAsLastSibling();

  // Where the valve is: the hint of every tool that goes to it.
  mv::GameObject* hint0 =
      prefab::Hint(v.hints, "Hint0", {prefab::HintKind::Arrow, kValveAt + mv::Vec2{0, kValveSize.y / 2}});

  mv::GameObject* managerRoot = panel->CreateChild("ValveManager");
  auto* manager = managerRoot->AddComponent<VALVE_Tools>();
  for (mv::GameObject* s : slots) manager->tools.emplace_back(s);
  manager->hints.emplace_back(hint0);
  const prefab::ManagerParticles particles = prefab::ToolManagerParticles(managerRoot);
  particles.finish->gameObject().name = "ValveFinishParticles";
  particles.enable->gameObject().name = "ValveEnableParticle";
  manager->FinishParticles = particles.finish;
  manager->ToolEnableParticle = particles.enable;
  gParts = nullptr;
}

}  // namespace medivane::scenes
