// The heart-repair popup of gameplay 4, built into its three roots: the heart
// close-up with the heart-wall spots, the fat deposits and the injuries; the
// pipe machine and the weight machine with the four wall pipes; the tray with
// the laser and the syringe, the take-off hints and the popup's manager. The
// gel tube, the spray can and the shock paddles are the third stage's
// (heartrepair_stage3.cpp), built into the same pieces (heartrepair_parts.h).
//
//   heartrepair_1
//     RepairShade                          takes every tap that misses the popup
//     HeartPanel (RectMask)
//       HeartFrame, RepairHeart (imgHeart)
//       HeartSpots: WallSpot1..4 ("_HeartWall", HER_PipeWall; Mark),
//                   Fat1..3 ("_HeartFat", HER_Fat; Burst),
//                   Injury1..3 ("_InjectionInjury", HER_InjectionInjury; Burst)
//       HeartEffects
//       HeartHints: WallMarks (WallSpot1Mark..: Arrow), LaserHints, SyringeHints
//   heartrepair_2
//     MachinePanel (RectMask)
//       Pipe2..4 (waiting inside the machine), PipeMachine, WeightMachine, Pipe1
//   heartrepair_3
//     ToolPanel (RectMask)
//       RepairTray: LaserHolder/LaserFatBurner, InjectionHolder/InjectionTool
//       PipeRemoveHints: TakeOff1..4
//     HeartRepairManager (HER_SubManager)
//
// Canvas coordinates (every panel lies at the origin). Every place the
// finger has to be keeps out of the top banner's band (y above 430) and the
// bottom ad's box (x -150 to 150, y below -290): a fixed pipe stands at most
// 190 above its spot, which lies at most 150 high; the syringe sits 98 above
// its injury and the swipe that gives the dose climbs about 100 from there;
// the laser is held 50 right of its tip.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/event_trigger.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "engine/ui/rect_mask.h"
#include "game/heartrepair/her_fat.h"
#include "game/heartrepair/her_injection_injury.h"
#include "game/heartrepair/her_injection_tool_drag.h"
#include "game/heartrepair/her_laser.h"
#include "game/heartrepair/her_pipe_wall.h"
#include "game/heartrepair/her_sub_manager.h"
#include "game/heartrepair/her_wall_pipe.h"
#include "game/scenes/heartrepair_parts.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/surgery_parts.h"
#include "game/scenes/surgery_popups.h"
#include "game/scenes/tool_prefabs.h"

namespace medivane::scenes {
namespace {

std::string Art(const char* name) { return std::string("heartrepair/") + name; }

// ---- the description ---------------------------------------------------------------

enum class SpotKind { Wall, Fat, Injury };

struct SpotRow {
  SpotKind kind;
  const char* name;
  mv::Vec2 at;  // canvas
};

// The tools of this builder, in the tray one after the other.
enum class ToolKind { Laser, Syringe };

struct ToolRow {
  ToolKind kind;
  const char* holder;  // its stationary parent in the tray
  const char* name;    // the tool object's name, which the targets know it by
};

struct RepairDescription {
  std::vector<SpotRow> spots;  // in order: the pipes go to the wall spots in any order
  std::vector<ToolRow> tools;
  int pipes;
};

const RepairDescription& Description() {
  using enum SpotKind;
  // Laid round the third stage's targets (gel wounds at (0, 250), (250, 190),
  // (-150, 30); dirt at (170, -60), (-10, -60); shock spots at (-90, 160),
  // (210, 60)), so that no fixed pipe stands over one of them.
  static const RepairDescription kRepair{
      .spots = {{Wall, "WallSpot1", {-210, 110}},
                {Wall, "WallSpot2", {-270, -60}},
                {Wall, "WallSpot3", {140, 150}},
                {Wall, "WallSpot4", {370, 120}},
                {Fat, "Fat1", {-120, 320}},
                {Fat, "Fat2", {330, 355}},
                {Fat, "Fat3", {-150, -200}},
                {Injury, "Injury1", {80, -210}},
                {Injury, "Injury2", {290, -180}},
                {Injury, "Injury3", {-250, -230}}},
      .tools = {{ToolKind::Laser, "LaserHolder", HER_Laser::kObjectName},
                {ToolKind::Syringe, "InjectionHolder", HER_InjectionToolDrag::kObjectName}},
      .pipes = 4};
  return kRepair;
}

// ---- sizes of the art and places in the machine panel ------------------------------

constexpr mv::Vec2 kHeartPicAt{40, 45};
constexpr mv::Vec2 kHeartPicSize{700, 700};
constexpr mv::Vec2 kFrameSize{900, 760};
constexpr mv::Vec2 kWallSpotSize{90, 60};
constexpr mv::Vec2 kFatSize{120, 96};
constexpr mv::Vec2 kInjurySize{96, 96};
constexpr mv::Vec2 kPipeSize{70, 180};
constexpr mv::Vec2 kPipeMachineAt{-660, 80};
constexpr mv::Vec2 kPipeMachineSize{300, 420};
constexpr mv::Vec2 kWeightMachineAt{-660, -250};
constexpr mv::Vec2 kWeightMachineSize{280, 180};
// A pipe waits inside the machine and slides out to the rack when its turn comes.
constexpr mv::Vec3 kPipeInMachine{-660, 80, 0};
constexpr mv::Vec3 kPipeRack{-450, 80, 0};
constexpr double kPipeSlideSeconds = 0.5;
// The pipe's lower end, the part that goes onto a spot.
constexpr mv::Vec2 kPipeEnd{0, -60};
constexpr mv::Vec2 kPipeEndSize{60, 60};
// The laser: held lying on its side, its tip 50 left of the finger, so that
// on the fats high on the heart it does not stick out of the panel. The
// held picture is drawn upright, tip down, and turned a quarter.
constexpr mv::Vec2 kTraySlotSize{180, 180};
constexpr mv::Vec2 kLaserSize{120, 300};
constexpr float kLaserTurn = -90;
constexpr mv::Vec2 kLaserTipUpright{0, -50};
constexpr mv::Vec2 kLaserTip{-50, 0};
constexpr mv::Vec2 kLaserPicAt{0, kLaserTipUpright.y + kLaserSize.y / 2 - 10};
// The syringe: needle up (it is turned onto the injury), plunger below.
constexpr mv::Vec2 kSyringeSize{110, 300};
// It meets an injury with its barrel's middle, where the finger holds it.
constexpr mv::Vec2 kSyringeGrip{0, 0};
constexpr float kPlungerY = -120;
constexpr mv::Vec2 kGaugeAt{34, 10};
constexpr mv::Vec2 kGaugeSize{18, 150};

mv::Image* NoRaycast(mv::GameObject* g) {
  auto* img = g->GetComponent<mv::Image>();
  img->raycastTarget = false;
  return img;
}

mv::GameObject* Picture(mv::GameObject* parent, const char* name, const char* sprite, mv::Vec2 at, mv::Vec2 size) {
  mv::GameObject* g = prefab::Picture(parent, name, Art(sprite), at.x, at.y, size.x, size.y);
  NoRaycast(g);
  return g;
}

mv::GameObject* Panel(mv::GameObject* root, const char* name) {
  mv::GameObject* panel = root->CreateChild(name);
  panel->transform.SetSize(kRepairPanelSize);
  panel->AddComponent<mv::RectMask>();
  return panel;
}

mv::GameObject* Layer(mv::GameObject* parent, const char* name) {
  mv::GameObject* g = parent->CreateChild(name);
  g->transform.SetSize(kRepairPanelSize);
  return g;
}

mv::Vec3 V3(mv::Vec2 v) { return {v.x, v.y, 0}; }

// A burst of sparkles, inactive until its owner plays it.
mv::GameObject* Burst(mv::GameObject* owner, const char* name, unsigned colour) {
  mv::GameObject* g = owner->CreateChild(name);
  mv::ParticleConfig c;
  c.sprite = "particles/star";
  c.burst = 18;
  c.lifetime = 0.7f;
  c.speedMin = 120;
  c.speedMax = 300;
  c.sizeStart = 30;
  c.sizeEnd = 6;
  c.colorStart = mv::Color::Hex(colour);
  g->AddComponent<mv::ParticleEffect>(c);
  g->SetActive(false);
  return g;
}

mv::GameObject* Group(mv::GameObject* parent, const std::string& name, bool shown = false) {
  mv::GameObject* g = parent->CreateChild(name);
  g->transform.SetSize(kRepairPanelSize);
  g->SetActive(shown);
  return g;
}

mv::GameObject* ArrowOn(mv::GameObject* group, const std::string& name, mv::Vec2 at) {
  mv::GameObject* h = prefab::Hint(group, name, {prefab::HintKind::Arrow, at});
  h->SetActive(true);
  return h;
}

mv::ScaleTween* IdlePulse(mv::GameObject* g, bool on) {
  auto* pulse =
      g->AddComponent<mv::ScaleTween>(mv::Vec3{1, 1, 1}, mv::Vec3{1.08f, 1.08f, 1}, 0.55, mv::TweenStyle::PingPong);
  pulse->ease = mv::Ease::InOutSine;
  pulse->SetEnabled(on);
  return pulse;
}

void PointerOps(mv::GameObject* g) {
  auto* events = g->AddComponent<mv::EventTrigger>();
  events->Add(mv::PointerEvent::Down, g, "ObjectPointerDown");
  events->Add(mv::PointerEvent::BeginDrag, g, "ObjectBeginDrag");
  events->Add(mv::PointerEvent::Drag, g, "ObjectDrag");
  events->Add(mv::PointerEvent::EndDrag, g, "ObjectEndDrag");
  events->Add(mv::PointerEvent::Up, g, "ObjectPointerUp");
}

// A moving tool object: its picture (or a clear hit area), a Body with its
// trigger collider, and the pointer events.
mv::GameObject* ToolObject(mv::GameObject* parent, const char* name, mv::Vec3 at, const std::string& sprite,
                           mv::Vec2 size, mv::Vec2 colliderAt, mv::Vec2 colliderSize) {
  mv::GameObject* g = parent->CreateChild(name);
  g->transform.SetLocalPosition(at);
  g->transform.SetSize(size);
  auto* img = g->AddComponent<mv::Image>(sprite);
  if (sprite.empty()) img->color = mv::Color{1, 1, 1, 0};
  g->AddComponent<mv::Body>();
  auto* box = g->AddComponent<mv::BoxCollider2D>();
  box->SetSize(colliderSize);
  box->SetOffset(colliderAt);
  PointerOps(g);
  return g;
}

struct Built {
  HeartRepairParts parts;
  std::vector<mv::GameObject*> wallSpots;
  mv::GameObject* machinePanel = nullptr;
  mv::GameObject* pipeRemoveHints = nullptr;
};

// ---- the heart close-up and its targets --------------------------------------------

void HeartCloseup(Built& b, const RepairDescription& d) {
  HeartRepairParts& p = b.parts;
  prefab::Picture(p.roots[0], "RepairShade", Art("shade"), 0, 0, 1920, 1080);
  p.heartPanel = Panel(p.roots[0], "HeartPanel");
  Picture(p.heartPanel, "HeartFrame", "heart_frame", {kHeartPicAt.x, 30}, kFrameSize);
  p.heart = Picture(p.heartPanel, "RepairHeart", "heart_1", kHeartPicAt, kHeartPicSize);
  p.spots = Layer(p.heartPanel, "HeartSpots");
  p.effects = Layer(p.heartPanel, "HeartEffects");
  p.hints = Layer(p.heartPanel, "HeartHints");
  // Shown while a pipe is held: a ring and an arrow on each free spot.
  mv::GameObject* marks = Group(p.hints, "WallMarks");
  mv::GameObject* laserHints = Group(p.hints, "LaserHints");
  mv::GameObject* syringeHints = Group(p.hints, "SyringeHints");

  for (const SpotRow& row : d.spots) {
    switch (row.kind) {
      case SpotKind::Wall: {
        mv::GameObject* spot = Picture(p.spots, row.name, "wall_spot", row.at, kWallSpotSize);
        spot->tag = HER_WallPipe::kWallTag;
        spot->AddComponent<mv::BoxCollider2D>()->SetSize({80, 60});
        auto* wall = spot->AddComponent<HER_PipeWall>();
        mv::GameObject* mark = Picture(marks, (std::string(row.name) + "Mark").c_str(), "wall_mark", row.at, {110, 110});
        ArrowOn(mark, "Arrow", {0, 30});
        wall->hint = mark;
        b.wallSpots.push_back(spot);
        break;
      }
      case SpotKind::Fat: {
        mv::GameObject* g = Picture(p.spots, row.name, "fat", row.at, kFatSize);
        g->tag = HER_Laser::kFatTag;
        g->AddComponent<mv::BoxCollider2D>()->SetSize({90, 70});
        auto* fat = g->AddComponent<HER_Fat>();
        fat->imgOfFat = g->GetComponent<mv::Image>();
        fat->particle = Burst(g, "Burst", 0xffcc33);
        fat->hint = ArrowOn(laserHints, std::string(row.name) + "Hint", {row.at.x, row.at.y + 40});
        break;
      }
      case SpotKind::Injury: {
        mv::GameObject* g = Picture(p.spots, row.name, "injury", row.at, kInjurySize);
        g->tag = HER_InjectionToolDrag::kInjuryTag;
        auto* box = g->AddComponent<mv::BoxCollider2D>();
        box->SetSize({70, 70});
        auto* injury = g->AddComponent<HER_InjectionInjury>();
        injury->_boxCollider2D = box;
        injury->particle = Burst(g, "Burst", 0x4cc36a);
        injury->hint = ArrowOn(syringeHints, std::string(row.name) + "Hint", {row.at.x, row.at.y + 40});
        break;
      }
    }
  }
}

// ---- the machines and the wall pipes -----------------------------------------------

void Machines(Built& b, const RepairDescription& d) {
  HeartRepairParts& p = b.parts;
  HER_SubManager* m = p.manager;
  b.machinePanel = Panel(p.roots[1], "MachinePanel");

  // The waiting pipes lie inside the machine, drawn under it; pipe1 over it.
  std::vector<HER_WallPipe*> pipes;
  std::vector<mv::GameObject*> pipeObjects;
  auto makePipe = [&](int n) {
    const std::string name = "Pipe" + std::to_string(n);
    const bool first = n == 1;
    mv::GameObject* g = ToolObject(b.machinePanel, name.c_str(), first ? kPipeRack : kPipeInMachine,
                                   Art(("pipe_" + std::to_string((n - 1) % 2 + 1)).c_str()), kPipeSize, kPipeEnd,
                                   kPipeEndSize);
    auto* pipe = g->AddComponent<HER_WallPipe>();
    pipe->canMove = first;
    pipe->stationartyPos = kPipeRack;
    IdlePulse(g, first);
    auto* slide = g->AddComponent<mv::PositionTween>(kPipeInMachine, kPipeRack, kPipeSlideSeconds);
    slide->ease = mv::Ease::OutBack;
    slide->SetEnabled(false);
    pipe->_tweenPos = slide;
    pipe->_manager = m;
    pipe->finishParticle = Burst(g, "FinishParticle", 0x8fd3f4);
    pipe->finishParticle->transform.SetLocalPosition(V3(kPipeEnd));
    pipe->hintParent = p.hints->Find("WallMarks");
    pipes.push_back(pipe);
    pipeObjects.push_back(g);
  };
  for (int n = 2; n <= d.pipes; ++n) makePipe(n);
  mv::GameObject* machine = Picture(b.machinePanel, "PipeMachine", "pipe_machine_1", kPipeMachineAt, kPipeMachineSize);
  mv::GameObject* weight =
      Picture(b.machinePanel, "WeightMachine", "weight_machine_1", kWeightMachineAt, kWeightMachineSize);
  makePipe(1);
  // pipe1 is the last made; put it first in the lists.
  std::rotate(pipes.rbegin(), pipes.rbegin() + 1, pipes.rend());
  std::rotate(pipeObjects.rbegin(), pipeObjects.rbegin() + 1, pipeObjects.rend());

  // The chain: each pipe passes on to the next, the last to the manager.
  for (std::size_t i = 0; i < pipes.size(); ++i)
    pipes[i]->nextTool = i + 1 < pipes.size() ? pipeObjects[i + 1] : &m->gameObject();
  pipeObjects[0]->SetActive(false);

  m->imgOfPipeMachine = machine->GetComponent<mv::Image>();
  m->spritePipeMachine1 = Art("pipe_machine_1");
  m->spritePipeMachine2 = Art("pipe_machine_2");
  m->pipe1 = pipeObjects[0];
  m->imgOfWeightMachine = weight->GetComponent<mv::Image>();
  m->imgOfWeightMachine->SetEnabled(false);
  m->spriteWeightMachine1 = Art("weight_machine_1");
  m->spriteWeightMachine2 = Art("weight_machine_2");

  // The take-off hints: an arrow up from each fixed pipe, over the tray panel.
  for (std::size_t i = 0; i < pipes.size(); ++i) {
    const mv::Vec3 spotAt = b.wallSpots[i % b.wallSpots.size()]->transform.localPosition();
    mv::GameObject* h = prefab::Hint(b.pipeRemoveHints, "TakeOff" + std::to_string(i + 1),
                                     {prefab::HintKind::Hand, {spotAt.x - 17, spotAt.y + 120}});
    h->SetActive(true);
    pipes[i]->hintForRemovePipe = h;
  }
}

// ---- the tray: laser and syringe ---------------------------------------------------

void Laser(Built& b, mv::GameObject* holder, const char* name) {
  HeartRepairParts& p = b.parts;
  mv::GameObject* g = ToolObject(holder, name, {0, 0, 0}, "", kTraySlotSize, kLaserTip, {60, 60});
  auto* laser = g->AddComponent<HER_Laser>();
  IdlePulse(g, true);
  laser->stationaryGO = Picture(g, "LaserTray", "laser_tray", {0, 0}, kTraySlotSize);
  mv::GameObject* held = g->CreateChild("LaserHeld");
  held->transform.SetLocalRotation(kLaserTurn);
  held->transform.SetSize(kLaserSize);
  Picture(held, "Laser", "laser", kLaserPicAt, kLaserSize);
  mv::GameObject* beam = Picture(held, "LaserOn", "laser_on", {kLaserTipUpright.x, kLaserTipUpright.y - 10}, {70, 90});
  held->SetActive(false);
  laser->moveableGO = held;
  laser->imgLaserOn = beam->GetComponent<mv::Image>();
  laser->canMove = true;
  laser->stationartyPos = {0, 0, 0};
  laser->hintParent = p.hints->Find("LaserHints");
  laser->manager = &p.manager->gameObject();
  g->SetActive(false);
  p.manager->laserTool = g;
}

void Syringe(Built& b, mv::GameObject* holder, const char* name) {
  HeartRepairParts& p = b.parts;
  mv::GameObject* g = ToolObject(holder, name, {0, 0, 0}, "", kTraySlotSize, kSyringeGrip, {70, 70});
  auto* syringe = g->AddComponent<HER_InjectionToolDrag>();
  IdlePulse(g, true);
  syringe->stationaryParent = holder;
  syringe->stationaryGO = Picture(g, "SyringeTray", "syringe_tray", {0, 0}, kTraySlotSize);
  mv::GameObject* held = g->CreateChild("SyringeHeld");
  held->transform.SetSize(kSyringeSize);
  // The plunger runs in a track turned half round, so that its steps "down"
  // push it up the barrel towards the needle.
  mv::GameObject* track = held->CreateChild("PlungerTrack");
  track->transform.SetLocalRotation(180);
  syringe->injectionHandle = Picture(track, "Plunger", "syringe_plunger", {0, -kPlungerY}, {90, 200});
  Picture(held, "Barrel", "syringe", {0, 0}, kSyringeSize);
  mv::GameObject* gauge = Picture(held, "Dose", "syringe_dose", kGaugeAt, kGaugeSize);
  auto* dose = gauge->GetComponent<mv::Image>();
  dose->fillMethod = mv::FillMethod::Vertical;
  dose->SetFillAmount(0);
  syringe->syrumGO = gauge;
  held->SetActive(false);
  syringe->moveableGO = held;
  syringe->hint = p.hints->Find("SyringeHints");
  syringe->manager = &p.manager->gameObject();
  g->GetComponent<mv::BoxCollider2D>()->SetEnabled(false);
  g->SetActive(false);
  p.manager->injectionTool = g;
}

void Tray(Built& b, const RepairDescription& d) {
  HeartRepairParts& p = b.parts;
  p.toolPanel = Panel(p.roots[2], "ToolPanel");
  p.tray = Picture(p.toolPanel, "RepairTray", "tray", kTrayAt, kTraySize);
  for (const ToolRow& row : d.tools) {
    mv::GameObject* holder = p.tray->CreateChild(row.holder);
    holder->transform.SetSize(kTraySlotSize);
    switch (row.kind) {
      case ToolKind::Laser: Laser(b, holder, row.name); break;
      case ToolKind::Syringe: Syringe(b, holder, row.name); break;
    }
  }
  b.pipeRemoveHints = Group(p.toolPanel, "PipeRemoveHints");
  p.manager->pipeRemoveHintParent = b.pipeRemoveHints;
}

}  // namespace

void HeartRepairPopup(GameplayBuild& build) {
  if (!build.surgery || build.surgery->heartrepair.size() < 3) {
    mv::Log::Error("HeartRepairPopup: the surgery has no heart-repair roots");
    return;
  }
  const RepairDescription& d = Description();
  Built b;
  for (std::size_t i = 0; i < 3; ++i) b.parts.roots[i] = build.surgery->heartrepair[i];
  mv::GameObject* managerObject = b.parts.roots[2]->CreateChild("HeartRepairManager");
  b.parts.manager = managerObject->AddComponent<HER_SubManager>();

  HeartCloseup(b, d);
  Tray(b, d);
  Machines(b, d);

  HER_SubManager* m = b.parts.manager;
  m->imgHeart = b.parts.heart->GetComponent<mv::Image>();
  m->hearts = {Art("heart_1"), Art("heart_2"), Art("heart_3")};

  HeartRepairStage3(build, b.parts);
  // The syringe works as a child of its injury: the injuries go over the
  // third stage's spots, so that it is not drawn under them.
  for (const SpotRow& row : d.spots)
    if (row.kind == SpotKind::Injury)
      if (mv::GameObject* injury = b.parts.spots->Find(row.name)) injury->SetAsLastSibling();
}

}  // namespace medivane::scenes
