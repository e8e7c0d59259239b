#include "game/scenes/ward_tools.h"

#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "engine/ui/rect_mask.h"
#include "game/angina/ang_capsule.h"
#include "game/angina/ang_rod.h"
#include "game/scenes/angina_prefabs.h"
#include "game/scenes/overlay_prefabs.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/ward_parts.h"
#include "game/tools/sp_bp.h"
#include "game/tools/sp_oxygen.h"
#include "game/tools/sp_steth.h"
#include "game/tools/sp_sugar.h"
#include "game/tools/sp_therm.h"

namespace medivane::scenes::ward {
namespace {

using prefab::ward::Art;
using prefab::ward::kArm;
using prefab::ward::kArmpit;
using prefab::ward::kChestPiece;
using prefab::ward::kMouth;

// A report card scaled in from nothing (off until the tool pops it).
mv::GameObject* ReportCard(mv::GameObject* canvas, const char* name, const char* sprite) {
  mv::GameObject* card = Art(canvas, name, sprite, {0, 40}, {800, 600});
  card->transform.SetLocalScale({0, 0, 0});
  auto* scaleIn = card->AddComponent<mv::ScaleTween>(mv::Vec3{0, 0, 0}, mv::Vec3{1, 1, 1}, 0.4);
  scaleIn->ease = mv::Ease::OutBack;
  scaleIn->SetEnabled(false);
  return card;
}

mv::ParticleConfig OxygenFlow() {
  mv::ParticleConfig flow;
  flow.sprite = "particles/bubble";
  flow.colorStart = {0.75f, 0.93f, 1, 0.9f};
  flow.colorEnd = {0.75f, 0.93f, 1, 0};
  flow.burst = 0;
  flow.rate = 18;
  flow.looping = true;
  flow.gravity = 60;
  flow.speedMin = 40;
  flow.speedMax = 90;
  flow.sizeStart = 26;
  flow.sizeEnd = 6;
  return flow;
}

// ---- the check-up tools -----------------------------------------------------------

// The mask sits at the face collider's centre with its cup (-13, 26) off it.
DragTool* PlaceOxygen(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  auto* mask = parts.tool->AddComponent<SP_Oxygen>();
  mv::GameObject* flow = parts.tool->CreateChild("OxygenFlow");
  flow->transform.SetLocalPosition({-13, 26, 0});
  flow->AddComponent<mv::ParticleEffect>(OxygenFlow());
  mask->oxygen_collider = b.Target(SP_Oxygen::kTarget);
  return mask;
}

DragTool* PlaceSteth(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  auto* steth = parts.tool->AddComponent<SP_Steth>();
  steth->steth_collider = b.Target(SP_Steth::kTarget);
  return steth;
}

DragTool* PlaceCuff(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow& row) {
  auto* cuff = parts.tool->AddComponent<SP_BP>();
  cuff->bp_collider = b.Target(SP_BP::kTarget);
  if (row.options.reportCard) cuff->report = ReportCard(b.canvas, "PressureReport", row.options.reportCard);
  return cuff;
}

DragTool* PlaceTherm(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  auto* therm = parts.tool->AddComponent<SP_Therm>();
  therm->ThermText = b.temperature;
  return therm;
}

// The close-up of the patient's hand for the sugar check, waiting above the
// canvas: the fingertip target, the drop of blood and the meter's display in
// the close-up's lower left, clear of the temperature display.
DragTool* PlaceSugar(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  auto* sugar = parts.tool->AddComponent<SP_Sugar>();
  mv::GameObject* popup = Art(b.canvas, "SugarPopup", "prep/hand_closeup_" + std::to_string(b.patient),
                              {SP_Sugar::kPopupAway.x, SP_Sugar::kPopupAway.y}, {700, 500});
  popup->AddComponent<mv::RectMask>();  // the meter on the finger shows inside the close-up only
  // The meter snaps to (-100, -87) turned to 318 degrees: its strip tip then
  // lies (82, 91) from its centre.
  const mv::Vec2 at = kFingertip - mv::Vec2{-100 + 82, -87 + 91};
  prefab::TargetCollider(popup, "sugarCollider", at, {140, 140});
  mv::GameObject* blood = Art(popup, "Blood", "prep/blood_drop", {-32, 152}, {60, 80});
  blood->transform.SetLocalScale({0, 0, 1});
  blood->AddComponent<mv::ScaleTween>(mv::Vec3{0, 0, 1}, mv::Vec3{1, 1, 1}, 0.5)->SetEnabled(false);
  mv::GameObject* display = Art(popup, "SugarDisplay", "prep/sugar_display", {-190, -150}, {260, 120});
  mv::Text* reading = prefab::Label(display, "SugarReading", "", 37, 6, 166, 72, 56)->GetComponent<mv::Text>();
  reading->bold = true;
  reading->SetEnabled(false);
  prefab::ward::UnitLabel(display, "mg/dL", {37, -78});
  sugar->sugarPopup = popup;
  sugar->blood = blood;
  sugar->sugar_reading = reading;
  return sugar;
}

// ---- the angina tools ---------------------------------------------------------------

void PlaceCapsule(GameplayBuild& b, DragTool*, const SlotRow& row) {
  const prefab::CapsuleTimerParts timer = prefab::CapsuleTimer(b.canvas);
  mv::GameObject* report = row.options.reportCard ? ReportCard(b.canvas, "CapsuleReport", row.options.reportCard)
                                                  : prefab::CapsuleReport(b.canvas);
  prefab::CapsuleTool(b.SlotOf(row), timer, report);
}

void PlaceRod(GameplayBuild& b, DragTool*, const SlotRow& row) {
  const prefab::ArteryCloseupParts closeup = prefab::ArteryCloseup(b.canvas);
  const prefab::PumpParts pump = prefab::Pump(b.canvas);
  mv::GameObject* ok = prefab::OkButton(b.canvas);
  const prefab::WellDonePopupParts wellDone = prefab::WellDonePopup(b.canvas);
  const prefab::RewardPopupParts gift = prefab::RewardPopup(b.canvas);
  prefab::RodTool(b.SlotOf(row), {closeup, pump, ok, wellDone.root, wellDone.done, gift.root});
}

// The placed catheter (snapped to (4, -77) on its collider) has its tip
// (-44, 93) from the collider's centre, so the collider lies that far off
// the entry.
constexpr mv::Vec2 kCatheterTip{-44, 93};

}  // namespace

const ToolKind kOxygenMask{
    .script = SP_Oxygen::kScriptName,
    .look = {.name = "OxygenMask", .traySprite = "tools/oxygen_mask_tray", .heldSprite = "tools/oxygen_mask",
             .heldSize = {192, 224}},
    .target = {SP_Oxygen::kTarget, [](int) { return kMouth - mv::Vec2{-13, 26}; }, {180, 160}},
    .machines = kCheckBar,
    .handOff = SP_Oxygen::NextSlot,
    .hint = SP_Oxygen::HintFor,
    .place = PlaceOxygen,
};

// The stethoscope is fixed at (-83, -28) on the chest collider, its chest
// piece (-49, 61) off that.
const ToolKind kStethoscope{
    .script = SP_Steth::kScriptName,
    .look = {.name = "Stethoscope", .traySprite = "tools/stethoscope_tray", .heldSprite = "tools/stethoscope",
             .heldSize = {221, 255}},
    .target = {SP_Steth::kTarget,
               [](int) { return kChestPiece - mv::Vec2{SP_Steth::kFixedAt.x, SP_Steth::kFixedAt.y} - mv::Vec2{-49, 61}; },
               {200, 180}},
    .machines = kCheckBar | kEcgMonitor,
    .handOff = SP_Steth::NextSlot,
    .hint = SP_Steth::HintFor,
    .place = PlaceSteth,
};

// The cuff's place on the arm depends on the patient.
const ToolKind kPressureCuff{
    .script = SP_BP::kScriptName,
    .look = {.name = "BPCuff", .traySprite = "tools/bp_cuff_tray", .heldSprite = "tools/bp_cuff",
             .heldSize = {170, 186}},
    .target = {SP_BP::kTarget,
               [](int patient) {
                 mv::Vec3 cuff{};
                 if (!SP_BP::SnapFor(patient, cuff)) SP_BP::SnapFor(1, cuff);
                 return kArm - mv::Vec2{cuff.x, cuff.y};
               },
               {260, 220}},
    .machines = kPressureMachine,
    .handOff = SP_BP::NextSlot,
    .hint = SP_BP::HintFor,
    .place = PlaceCuff,
};

// The thermometer snaps to (-70, -50); its tip is 110 above its centre.
const ToolKind kThermometer{
    .script = SP_Therm::kScriptName,
    .look = {.name = "Thermometer", .traySprite = "tools/thermometer_tray", .heldSprite = "tools/thermometer",
             .heldSize = {68, 221}},
    .target = {"ThermCollider", [](int) { return kArmpit - mv::Vec2{-70, -50 + 110}; }, {160, 160}},
    .machines = kTemperatureDisplay,
    .handOff = SP_Therm::NextSlot,
    .hint = SP_Therm::HintFor,
    .place = PlaceTherm,
};

const ToolKind kSugarMeter{
    .script = SP_Sugar::kScriptName,
    .look = {.name = "SugarMeter", .traySprite = "tools/sugar_meter_tray", .heldSprite = "tools/sugar_meter",
             .heldSize = {128, 208}},  // strip tip (0, 98)
    .target = {},  // the fingertip of its own close-up
    .handOff = SP_Sugar::NextSlot,
    .hint = SP_Sugar::HintFor,
    .place = PlaceSugar,
};

const ToolKind kCapsule{
    .script = ANG_capsule::kScriptName,
    .look = {},  // placed with its timer (angina_prefabs.h)
    .target = {ANG_capsule::kTarget, [](int) { return kMouthTarget; }, {120, 120}, "angina/mouth_target"},
    .handOff = ANG_capsule::NextSlot,
    .hint = ANG_capsule::HintFor,
    .place = nullptr,
    .over = PlaceCapsule,
};

const ToolKind kBalloonRod{
    .script = ANG_rod::kScriptName,
    .look = {},  // placed with its close-up, pump and popups (angina_prefabs.h)
    .target = {ANG_rod::kTarget, [](int) { return kCatheterEntry - kCatheterTip; }, {180, 180}},
    .handOff = ANG_rod::NextSlot,
    .hint = ANG_rod::HintFor,
    .place = nullptr,
    .over = PlaceRod,
};

}  // namespace medivane::scenes::ward
