// The surgery's tool kinds that open the skin: injection, marker, knife and
// tissue (slots 0 to 3), with their targets, their pictures on the skin and
// their hints.
//
// The snaps fix where each tool's tip lies on its target, so the tool
// pictures are placed on their tool objects to put the tip there:
//   syringe  snapped to (98, -107), turned 30 degrees: the needle tip lies
//            (-31, 142) from the tool's origin before the turn;
//   marker   snapped to (60, -92), turned 30 degrees: tip (-6, 110);
//   scalpel  snapped to (44, -30), not turned: blade tip (-44, 30).
// The marker's and the knife's targets lie at the top of the incision, so
// their tips start there and run down the incision, 3.5 units a stroke.
#include <string>

#include "engine/input/event_trigger.h"
#include "engine/ui/image.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/surgery_tools.h"
#include "game/scenes/tool_prefabs.h"
#include "game/surgery/hs_injection.h"
#include "game/surgery/hs_knife.h"
#include "game/surgery/hs_marker.h"
#include "game/surgery/hs_tissue.h"
#include "game/surgery/hs_tools.h"

namespace medivane::scenes::surgery {
namespace {

namespace room = prefab::surgery;

int NoHint(int) { return -1; }

// ---- where things lie (chest coordinates) ---------------------------------------------

// The injection goes into the patient's left upper chest, below the shoulder
// (on the right of the screen), clear of the banner's band at the top.
constexpr mv::Vec2 kShoulder{260, 160};
constexpr mv::Vec2 kInjectionTargetSize{150, 150};
constexpr mv::Vec2 kIncisionTargetSize{140, 140};
// The blood along the cut: the tissue goes in and out of this strip.
constexpr mv::Vec2 kBloodTargetSize{90, 480};

// The pictures on the skin, centred on the middle of the incision.
constexpr mv::Vec2 kLineSize{30, 520};
constexpr mv::Vec2 kCutSize{40, 520};
constexpr mv::Vec2 kBloodSize{150, 540};

// The tips of the held pictures, from the tool object's origin.
constexpr mv::Vec2 kNeedleTip{-31, 142};
constexpr mv::Vec2 kMarkerTip{-6, 110};
constexpr mv::Vec2 kBladeTip{-44, 30};

// Sizes of the held pictures and where their tips lie in them (from their centre).
constexpr mv::Vec2 kSyringeSize{90, 300};
constexpr mv::Vec2 kSyringeTipInPicture{0, 146};
constexpr mv::Vec2 kPlungerSize{70, 180};
constexpr mv::Vec2 kMarkerSize{70, 260};
constexpr mv::Vec2 kMarkerTipInPicture{0, 124};
constexpr mv::Vec2 kScalpelSize{240, 240};
constexpr mv::Vec2 kScalpelTipInPicture{-100, 100};
constexpr mv::Vec2 kTissueSize{230, 200};

constexpr mv::Vec2 Minus(mv::Vec2 a, mv::Vec2 b) { return {a.x - b.x, a.y - b.y}; }

// A point of outsideColliders on the canvas for the patient: the hints layer
// does not move with the patient's body, so the hints are placed by patient.
mv::Vec2 OnCanvas(int patient, mv::Vec2 outside) {
  const float y = HS_Tools::OffsetsFor(patient).outsideY;
  return {room::kChestAt.x + outside.x, room::kChestAt.y + y + outside.y};
}

mv::GameObject* ArrowHint(GameplayBuild& b, const char* name, mv::Vec2 outside, float rotation = 0) {
  prefab::HintSpec spec = Arrow(OnCanvas(b.patient, outside));
  spec.rotation = rotation;
  return prefab::Hint(b.surgery->hints, name, spec);
}

// The marker's and the knife's arrows point at the top of the line from its
// right (a downward arrow there would lie under the count-down bar).
constexpr mv::Vec2 kLineTopHint{30, room::kIncisionTop.y - 25};
constexpr float kFromTheRight = -90;

mv::GameObject* Target(GameplayBuild& b, const char* name, mv::Vec2 chest, mv::Vec2 size) {
  mv::GameObject* target =
      &prefab::TargetCollider(b.surgery->outsideColliders, name, room::OutsidePoint(chest), size)->gameObject();
  b.targets[name] = target;
  return target;
}

// A picture on the skin that fills from the top, empty at first.
mv::Image* SkinPicture(GameplayBuild& b, const char* name, const char* sprite, mv::Vec2 size, bool shown) {
  mv::GameObject* g = b.surgery->skin->Find(name);
  if (!g) g = room::Art(b.surgery->skin, name, sprite, {0, 0}, size);
  auto* image = g->GetComponent<mv::Image>();
  image->fillMethod = mv::FillMethod::Vertical;
  image->fillOrigin = 1;
  image->SetFillAmount(0);
  image->SetEnabled(shown);
  return image;
}

// The skin's pictures in drawing order: the line, the blood over it, the cut on top.
void SkinPictures(GameplayBuild& b) {
  if (b.surgery->skin->Find("IncisionLine")) return;
  SkinPicture(b, "IncisionLine", "surgery/skin/incision_line", kLineSize, true);
  SkinPicture(b, "Blood", "surgery/skin/blood", kBloodSize, false);
  SkinPicture(b, "Cut", "surgery/skin/cut", kCutSize, false);
}

mv::Image* SkinImage(GameplayBuild& b, const char* name) {
  SkinPictures(b);
  return b.surgery->skin->Find(name)->GetComponent<mv::Image>();
}

// ---- the place hooks -------------------------------------------------------------------

DragTool* PlaceInjection(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  auto* injection = parts.tool->AddComponent<HS_Injection>();
  Target(b, HS_Injection::kTarget, kShoulder, kInjectionTargetSize);
  injection->piston = prefab::Picture(parts.moving, "Piston", "surgery/skin/syringe_plunger", 0,
                                      HS_Injection::kPistonHomeY, kPlungerSize.x, kPlungerSize.y);
  injection->hint = ArrowHint(b, "InjectionHint", room::OutsidePoint(kShoulder));
  parts.moving->AddComponent<mv::EventTrigger>()->Add(mv::PointerEvent::Click, injection,
                                                      &HS_Injection::InjectionClick);
  return injection;
}

DragTool* PlaceMarker(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  auto* marker = parts.tool->AddComponent<HS_Marker>();
  Target(b, HS_Marker::kTarget, room::kIncisionTop, kIncisionTargetSize);
  marker->markerline_img = SkinImage(b, "IncisionLine");
  marker->hint = ArrowHint(b, "MarkerHint", room::OutsidePoint(kLineTopHint), kFromTheRight);
  parts.moving->AddComponent<mv::EventTrigger>()->Add(mv::PointerEvent::Drag, marker, &HS_Marker::Marker_Drag);
  return marker;
}

DragTool* PlaceKnife(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  auto* knife = parts.tool->AddComponent<HS_Knife>();
  Target(b, HS_Knife::kTarget, room::kIncisionTop, kIncisionTargetSize);
  knife->blood_image = SkinImage(b, "Blood");
  knife->cut_image = SkinImage(b, "Cut");
  knife->hint = ArrowHint(b, "KnifeHint", room::OutsidePoint(kLineTopHint), kFromTheRight);
  parts.moving->AddComponent<mv::EventTrigger>()->Add(mv::PointerEvent::Drag, knife, &HS_Knife::KnifeDrag);
  return knife;
}

DragTool* PlaceTissue(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  auto* tissue = parts.tool->AddComponent<HS_Tissue>();
  Target(b, HS_Tissue::kTarget, {0, 0}, kBloodTargetSize);
  tissue->blood_img = SkinImage(b, "Blood");
  mv::GameObject* stain = room::Art(parts.moving, "BloodyTissue", "surgery/skin/tissue_blood", {0, 0}, kTissueSize);
  tissue->bloodytissue_img = stain->GetComponent<mv::Image>();
  tissue->hint = ArrowHint(b, "TissueHint", room::OutsidePoint({0, 60}));
  return tissue;
}

}  // namespace

const ToolKind kInjection{
    .script = HS_Injection::kScriptName,
    .look = {.name = "Injection",
             .traySprite = "surgery/skin/syringe_tray",
             .heldSprite = "surgery/skin/syringe",
             .heldSize = kSyringeSize,
             .heldOffset = Minus(kNeedleTip, kSyringeTipInPicture)},
    .target = {},
    .handOff = HS_Injection::NextSlot,
    .hint = NoHint,
    .place = PlaceInjection,
};

const ToolKind kMarker{
    .script = HS_Marker::kScriptName,
    .look = {.name = "Marker",
             .traySprite = "surgery/skin/marker_tray",
             .heldSprite = "surgery/skin/marker",
             .heldSize = kMarkerSize,
             .heldOffset = Minus(kMarkerTip, kMarkerTipInPicture)},
    .target = {},
    .handOff = HS_Marker::NextSlot,
    .hint = NoHint,
    .place = PlaceMarker,
};

const ToolKind kKnife{
    .script = HS_Knife::kScriptName,
    .look = {.name = "Knife",
             .traySprite = "surgery/skin/scalpel_tray",
             .heldSprite = "surgery/skin/scalpel",
             .heldSize = kScalpelSize,
             .heldOffset = Minus(kBladeTip, kScalpelTipInPicture),
             .colliderSize = {150, 150}},
    .target = {},
    .handOff = HS_Knife::NextSlot,
    .hint = NoHint,
    .place = PlaceKnife,
};

const ToolKind kTissue{
    .script = HS_Tissue::kScriptName,
    .look = {.name = "Tissue",
             .traySprite = "surgery/skin/tissue_tray",
             .heldSprite = "surgery/skin/tissue",
             .heldSize = kTissueSize,
             .colliderSize = {110, 110}},
    .target = {},
    .handOff = HS_Tissue::NextSlot,
    .hint = NoHint,
    .place = PlaceTissue,
};

}  // namespace medivane::scenes::surgery
