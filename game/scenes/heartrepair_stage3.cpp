// The heart-repair popup's third stage, built into the pieces the popup's
// own builder hands over (heartrepair_parts.h): the gel tube with its three
// wounds, the spray can with its two dirt spots "spray1" and "spray2", the
// two shock paddles with their spots and the shock flash over the heart.
//
//   HeartSpots:    TubeInjury1..3 (Paste, Burst), spray1, spray2 (Burst),
//                  ShockSpot1, ShockSpot2 (Burst; colliders only)
//   HeartEffects:  ShockFlash (the manager's imgOfElectricShock, off)
//   HeartHints:    GelHints, SprayHints, PaddleHints1, PaddleHints2: each
//                  tool's hintParent, an arrow on each of its targets (and
//                  for a paddle its spot's ring, ShockSpotNMark)
//   ToolTray:      GelTubeHolder/GelTube (gelTubeTool)
//                  SprayHolder/SprayCan (the holder is sprayTool)
//                  ElectricShock/Paddle1, Paddle2 (electricShock, electricTool)
//
// Each tool comes in when the manager activates it and leaves when the
// manager sends its object to local x 869. The spray can's places by its
// spots are local to its stationary parent, so its holder lies below the
// heart, where (220, 340) and (-220, 340) fall beside the two spots, and the
// holder itself is what the manager sends away; the can rests at the tray's
// middle. The paddles rest side by side low in the tray, so when the
// manager takes their holder 486 down they leave the panel.
//
// Canvas coordinates (every panel lies at the origin). The finger holding a
// tool, and every place it has to go, keeps out of the top banner's band (y
// above 430) and the bottom ad's box (x -150 to 150, y below -290).
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/event_trigger.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "game/heartrepair/her_electric_shock.h"
#include "game/heartrepair/her_gel_tube.h"
#include "game/heartrepair/her_shock_collider.h"
#include "game/heartrepair/her_spray_dirt.h"
#include "game/heartrepair/her_spray_tool.h"
#include "game/heartrepair/her_sub_manager.h"
#include "game/heartrepair/her_tube_injury.h"
#include "game/scenes/heartrepair_parts.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/tool_prefabs.h"

namespace medivane::scenes {
namespace {

constexpr const char* kArt = "heartrepair/stage3/";

std::string Art(const char* name) { return std::string(kArt) + name; }

// ---- the description ---------------------------------------------------------------

enum class SpotKind { Wound, Dirt, Shock };

struct SpotRow {
  SpotKind kind;
  const char* name;
  mv::Vec2 at;  // canvas
};

struct PaddleRow {
  const char* name;
  const char* sprite;
  const char* spot;  // its own spot's name (colliderName)
  mv::Vec2 rest;     // in the tray, local to the tray
};

struct Stage3Description {
  std::vector<SpotRow> spots;
  std::vector<PaddleRow> paddles;
  mv::Vec2 flashAt;  // the flash frames' middle; their bolts run between the two shock spots
};

const Stage3Description& Description() {
  using enum SpotKind;
  static const Stage3Description kStage3{
      .spots = {{Wound, "TubeInjury1", {0, 250}},
                {Wound, "TubeInjury2", {250, 190}},
                {Wound, "TubeInjury3", {-120, 10}},
                {Dirt, "spray1", {170, -60}},
                {Dirt, "spray2", {-10, -60}},
                {Shock, "ShockSpot1", {-70, 150}},
                {Shock, "ShockSpot2", {230, 50}}},
      .paddles = {{"Paddle1", "paddle_1", "ShockSpot1", {-70, -160}},
                  {"Paddle2", "paddle_2", "ShockSpot2", {70, -160}}},
      .flashAt = {80, 90}};
  return kStage3;
}

// ---- sizes and offsets of the art ------------------------------------------------------

constexpr mv::Vec2 kTraySize{180, 180};
constexpr mv::Vec2 kWoundSize{120, 120};
constexpr mv::Vec2 kDirtSize{140, 140};
constexpr mv::Vec2 kShockSpotSize{160, 160};
constexpr mv::Vec2 kTargetBox{100, 100};
// The gel tube (100 x 280, nozzle tip at its top middle) hangs from the tool
// object so that its tip is where the tool object's (57, 92) is: the point
// that lands on the wound once the tube lies on it (-64.5, 86.4 from the
// wound, turned 248.4 degrees).
constexpr mv::Vec2 kTubeSize{100, 280};
constexpr mv::Vec2 kTubeTip{57, 92};
constexpr mv::Vec2 kTubeAt{kTubeTip.x, kTubeTip.y - 136};
// The spray can (160 x 260), its nozzle at (-62, 85), the mist beyond it.
constexpr mv::Vec2 kCanSize{160, 260};
constexpr mv::Vec2 kNozzle{-62, 85};
constexpr mv::Vec2 kMistSize{200, 140};
constexpr mv::Vec2 kMistAt{kNozzle.x - 90, kNozzle.y};
// Where the can's holder lies (canvas): (220, 340) from it is 130 right of
// and 60 below "spray1"'s middle, (-220, 340) as far left of "spray2".
constexpr mv::Vec2 kSprayHolderAt{80, -460};
// A paddle (160 x 240): its plate, the part that goes on the spot, 76 below its middle.
constexpr mv::Vec2 kPaddleSize{160, 240};
constexpr mv::Vec2 kPlate{0, -76};
constexpr mv::Vec2 kFlashSize{700, 600};

mv::Image* NoRaycast(mv::GameObject* g) {
  auto* img = g->GetComponent<mv::Image>();
  img->raycastTarget = false;
  return img;
}

mv::Vec3 V3(mv::Vec2 v) { return {v.x, v.y, 0}; }

// A burst of sparkles on a treated target, inactive until its target plays it.
mv::GameObject* Burst(mv::GameObject* target) {
  mv::GameObject* g = target->CreateChild("Burst");
  mv::ParticleConfig c;
  c.sprite = "particles/star";
  c.burst = 18;
  c.lifetime = 0.7f;
  c.speedMin = 120;
  c.speedMax = 300;
  c.sizeStart = 30;
  c.sizeEnd = 6;
  c.colorStart = mv::Color::Hex(0xffcc33);
  g->AddComponent<mv::ParticleEffect>(c);
  g->SetActive(false);
  return g;
}

// An arrow on a target, in its tool's hint group (shown while the tool is held).
mv::GameObject* TargetHint(mv::GameObject* group, const SpotRow& row) {
  mv::GameObject* h = prefab::Hint(group, std::string(row.name) + "Hint", {prefab::HintKind::Arrow, row.at});
  h->SetActive(true);
  return h;
}

mv::GameObject* HintGroup(mv::GameObject* hints, const char* name) {
  mv::GameObject* g = hints->CreateChild(name);
  g->transform.SetSize({1920, 1080});
  g->SetActive(false);
  return g;
}

mv::GameObject* Spot(mv::GameObject* spots, const SpotRow& row, const char* sprite, mv::Vec2 size) {
  mv::GameObject* g = prefab::Picture(spots, row.name, Art(sprite), row.at.x, row.at.y, size.x, size.y);
  NoRaycast(g);
  g->AddComponent<mv::BoxCollider2D>()->SetSize(kTargetBox);
  return g;
}

// The tool object of a grab tool: a hit area (or its own picture), a moving
// trigger collider, the idle pulse (on: the tool pulses as it comes in) and
// the pointer events sent to its operations by name.
mv::GameObject* GrabTool(mv::GameObject* parent, const char* name, mv::Vec3 at, const std::string& sprite,
                         mv::Vec2 size, mv::Vec2 colliderAt, mv::Vec2 colliderSize) {
  mv::GameObject* g = parent->CreateChild(name);
  g->transform.SetLocalPosition(at);
  g->transform.SetSize(size);
  auto* img = g->AddComponent<mv::Image>(sprite);
  if (sprite.empty()) img->color = mv::Color{1, 1, 1, 0};  // a hit area only: the pictures are its children
  g->AddComponent<mv::Body>();
  auto* box = g->AddComponent<mv::BoxCollider2D>();
  box->SetSize(colliderSize);
  box->SetOffset(colliderAt);
  auto* pulse = g->AddComponent<mv::ScaleTween>(mv::Vec3{1, 1, 1}, mv::Vec3{1.08f, 1.08f, 1}, 0.55,
                                                mv::TweenStyle::PingPong);
  pulse->ease = mv::Ease::InOutSine;
  auto* events = g->AddComponent<mv::EventTrigger>();
  events->Add(mv::PointerEvent::Down, g, "ObjectPointerDown");
  events->Add(mv::PointerEvent::BeginDrag, g, "ObjectBeginDrag");
  events->Add(mv::PointerEvent::Drag, g, "ObjectDrag");
  events->Add(mv::PointerEvent::EndDrag, g, "ObjectEndDrag");
  events->Add(mv::PointerEvent::Up, g, "ObjectPointerUp");
  return g;
}

// The resting picture and the held one (with its two looks) of a two-picture tool.
struct Pictures {
  mv::GameObject* stationary = nullptr;
  mv::GameObject* moveable = nullptr;
  mv::GameObject* simple = nullptr;
  mv::GameObject* pressed = nullptr;
};

Pictures TwoPictures(mv::GameObject* tool, const char* prefix, const char* tray, const char* held,
                     const char* squeezed, mv::Vec2 heldAt, mv::Vec2 heldSize) {
  Pictures p;
  p.stationary = prefab::Picture(tool, std::string(prefix) + "Tray", Art(tray), 0, 0, kTraySize.x, kTraySize.y);
  NoRaycast(p.stationary);
  p.moveable = tool->CreateChild(std::string(prefix) + "Held");
  p.moveable->transform.SetSize(heldSize);
  p.simple = prefab::Picture(p.moveable, "Simple", Art(held), heldAt.x, heldAt.y, heldSize.x, heldSize.y);
  NoRaycast(p.simple);
  p.pressed = prefab::Picture(p.moveable, "Pressed", Art(squeezed), heldAt.x, heldAt.y, heldSize.x, heldSize.y);
  NoRaycast(p.pressed);
  p.pressed->SetActive(false);
  p.moveable->SetActive(false);
  return p;
}

// ---- the three tools -------------------------------------------------------------------

void GelTube(const HeartRepairParts& parts, const Stage3Description& d) {
  mv::GameObject* group = HintGroup(parts.hints, "GelHints");
  for (const SpotRow& row : d.spots) {
    if (row.kind != SpotKind::Wound) continue;
    mv::GameObject* wound = Spot(parts.spots, row, "tube_injury", kWoundSize);
    wound->tag = HER_TubeInjury::kTag;
    auto* injury = wound->AddComponent<HER_TubeInjury>();
    mv::GameObject* paste = prefab::Picture(wound, "Paste", Art("paste"), 0, 0, kWoundSize.x, kWoundSize.y);
    injury->imgOfPaste = NoRaycast(paste);
    paste->SetActive(false);
    injury->particle = Burst(wound);
    injury->hint = TargetHint(group, row);
  }

  mv::GameObject* holder = parts.tray->CreateChild("GelTubeHolder");
  mv::GameObject* g = GrabTool(holder, "GelTube", {0, 0, 0}, "", kTraySize, kTubeTip, {70, 70});
  auto* tube = g->AddComponent<HER_GelTube>();
  const Pictures p = TwoPictures(g, "GelTube", "gel_tube_tray", "gel_tube", "gel_tube_pressed", kTubeAt, kTubeSize);
  tube->canMove = true;
  tube->stationartyPos = {0, 0, 0};
  tube->hintParent = group;
  tube->manager = &parts.manager->gameObject();
  tube->stationaryParent = holder;
  tube->stationaryGO = p.stationary;
  tube->moveableGO = p.moveable;
  tube->simpleMoveable = p.simple;
  tube->pressedMoveable = p.pressed;
  g->SetActive(false);
  parts.manager->gelTubeTool = g;
}

void SprayCan(const HeartRepairParts& parts, const Stage3Description& d) {
  mv::GameObject* group = HintGroup(parts.hints, "SprayHints");
  for (const SpotRow& row : d.spots) {
    if (row.kind != SpotKind::Dirt) continue;
    mv::GameObject* spot = Spot(parts.spots, row, "spray_dirt", kDirtSize);
    spot->tag = HER_SprayDirt::kTag;
    auto* dirt = spot->AddComponent<HER_SprayDirt>();
    dirt->particle = Burst(spot);
    dirt->hint = TargetHint(group, row);
  }

  // The holder below the heart; the can rests at the tray's middle.
  mv::GameObject* holder = parts.tray->CreateChild("SprayHolder");
  holder->transform.SetLocalPosition(V3(kSprayHolderAt - kTrayAt));
  const mv::Vec3 rest = V3(kTrayAt - kSprayHolderAt);
  mv::GameObject* g = GrabTool(holder, "SprayCan", rest, "", kTraySize, kNozzle, {70, 70});
  auto* can = g->AddComponent<HER_SprayTool>();
  const Pictures p = TwoPictures(g, "Spray", "spray_tray", "spray", "spray_pressed", {0, 0}, kCanSize);
  mv::GameObject* mist = prefab::Picture(p.moveable, "Mist", Art("spray_mist"), kMistAt.x, kMistAt.y, kMistSize.x,
                                         kMistSize.y);
  NoRaycast(mist);
  mist->SetActive(false);
  can->canMove = true;
  can->stationartyPos = rest;
  can->hintParent = group;
  can->manager = &parts.manager->gameObject();
  can->stationaryParent = holder;
  can->stationaryGO = p.stationary;
  can->moveableGO = p.moveable;
  can->simpleMoveable = p.simple;
  can->pressedMoveable = p.pressed;
  can->particle = mist;
  holder->SetActive(false);
  parts.manager->sprayTool = holder;
}

void Paddles(const HeartRepairParts& parts, const Stage3Description& d) {
  mv::GameObject* holder = parts.tray->CreateChild("ElectricShock");
  int n = 0;
  for (const PaddleRow& row : d.paddles) {
    ++n;
    const SpotRow* spotRow = nullptr;
    for (const SpotRow& s : d.spots)
      if (s.kind == SpotKind::Shock && std::string_view(s.name) == row.spot) spotRow = &s;
    if (!spotRow) {
      mv::Log::Error(std::string("HeartRepairStage3: paddle ") + row.name + " has no spot " + row.spot);
      continue;
    }
    mv::GameObject* group = HintGroup(parts.hints, ("PaddleHints" + std::to_string(n)).c_str());
    // The spot itself shows nothing: its ring, in the paddle's colour, and
    // an arrow make its hint, shown while the paddle is held.
    mv::GameObject* spot = &prefab::TargetCollider(parts.spots, spotRow->name, spotRow->at, kTargetBox)->gameObject();
    auto* target = spot->AddComponent<HER_ShockCollider>();
    target->particle = Burst(spot);
    mv::GameObject* hint = group->CreateChild(std::string(spotRow->name) + "Mark");
    hint->transform.SetLocalPosition(V3(spotRow->at));
    hint->transform.SetSize(kShockSpotSize);
    NoRaycast(prefab::Picture(hint, "Ring", Art(n == 1 ? "shock_spot_1" : "shock_spot_2"), 0, 0, kShockSpotSize.x,
                              kShockSpotSize.y));
    mv::GameObject* arrow = prefab::Hint(hint, std::string(spotRow->name) + "Hint", {prefab::HintKind::Arrow, {0, 0}});
    arrow->SetActive(true);
    target->hint = hint;

    mv::GameObject* g = GrabTool(holder, row.name, V3(row.rest), Art(row.sprite), kPaddleSize, kPlate, {110, 50});
    auto* paddle = g->AddComponent<HER_ElectricShock>();
    paddle->canMove = true;
    paddle->stationartyPos = V3(row.rest);
    paddle->hintParent = group;
    paddle->manager = &parts.manager->gameObject();
    paddle->colliderName = row.spot;
    // Placed, its plate lies on the spot (the holder sits at the tray's middle).
    paddle->collidedPos = V3(spotRow->at - kPlate - kTrayAt);
    parts.manager->electricTool.emplace_back(g);
  }
  holder->SetActive(false);
  parts.manager->electricShock = holder;

  mv::GameObject* flash = prefab::Picture(parts.effects, "ShockFlash", Art("shock_1"), d.flashAt.x, d.flashAt.y,
                                          kFlashSize.x, kFlashSize.y);
  NoRaycast(flash)->SetEnabled(false);
  parts.manager->imgOfElectricShock = flash->GetComponent<mv::Image>();
  parts.manager->shockSprites = {Art("shock_1"), Art("shock_2"), Art("shock_3")};
}

}  // namespace

void HeartRepairStage3(GameplayBuild& /*build*/, HeartRepairParts& parts) {
  if (!parts.manager || !parts.spots || !parts.effects || !parts.hints || !parts.tray) {
    mv::Log::Error("HeartRepairStage3: the popup's manager, heart layers or tray are missing");
    return;
  }
  const Stage3Description& d = Description();
  GelTube(parts, d);
  SprayCan(parts, d);
  Paddles(parts, d);
}

}  // namespace medivane::scenes
