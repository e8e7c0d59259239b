// The surgery's tool kinds that close the patient: the vessel-sewing needle
// (slot 9), the skin-stitching needle (slot 11), the antiseptic bottle
// (slot 12) and the bandage (slot 13).
//
// What they lay out, in chest coordinates (the incision runs from (0, 260)
// down to (0, -260)):
//
//   HeartParent/SewVeins        four vessel targets on the heart's top, inactive
//                               (the transplant switches them on with the heart back)
//   Closing/Antiseptic          the stain over the cut, transparent at first
//   Closing/Stitches/SewCut0..6 seven stitch targets down the cut, 75 apart
//   Closing/BandageColliders    seven bandage strips across the cut, inactive
//   OutsideColliders/MedicineCollider  where the bottle is tipped, on the chest
//
// Every target keeps its picture and its hint as children: a sewing target
// its stitch (child 0, inactive) and its ring (child 1); a strip its ring
// (child 0), the strip being the target's own image. A ring lies inactive
// with its picture on: the tools show it by activating it and a finished
// target switches its picture off.
#include <string>

#include "engine/input/event_trigger.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/surgery_tools.h"
#include "game/surgery/hs_bandage.h"
#include "game/surgery/hs_medicine.h"
#include "game/surgery/hs_sew.h"
#include "game/surgery/hs_sew_collision.h"

namespace medivane::scenes::surgery {
namespace {

namespace room = prefab::surgery;

int NoHint(int) { return -1; }

// ---- the pictures --------------------------------------------------------------------

constexpr const char* kNeedleTray = "surgery/close/needle_tray";
constexpr const char* kNeedle = "surgery/close/needle";
constexpr const char* kStitch = "surgery/close/stitch";
constexpr const char* kBottleTray = "surgery/close/antiseptic_tray";
constexpr const char* kBottle = "surgery/close/antiseptic_bottle";
constexpr const char* kCap = "surgery/close/antiseptic_cap";
constexpr const char* kStain = "surgery/close/antiseptic_stain";
constexpr const char* kBandageTray = "surgery/close/bandage_tray";
constexpr const char* kBandageRoll = "surgery/close/bandage_roll";
constexpr const char* kBandageStrip = "surgery/close/bandage_strip";

// The needle with its thread (its point 62 above and 5 left of its centre).
constexpr mv::Vec2 kNeedleSize{140, 180};
// The collider at the needle's point: only the point makes a stitch.
constexpr mv::Vec2 kNeedlePointSize{36, 36};

// ---- where things lie ----------------------------------------------------------------

// The seven stitches, top to bottom, and the strips across them.
constexpr int kStitches = 7;
constexpr float kStitchTop = 225;
constexpr float kStitchStep = 75;
constexpr mv::Vec2 kStitchTarget{90, 50};
constexpr mv::Vec2 kStitchSize{84, 44};
constexpr mv::Vec2 kStripSize{300, 60};
constexpr mv::Vec2 kStainSize{300, 600};
float StitchY(int i) { return kStitchTop - kStitchStep * static_cast<float>(i); }

// The four vessels on top of the heart (local to HeartParent, the heart's
// centre): two either side of the middle.
constexpr mv::Vec2 kVessels[4] = {{-84, 118}, {-28, 150}, {28, 150}, {84, 118}};
constexpr mv::Vec2 kVesselTarget{44, 44};
constexpr mv::Vec2 kVesselStitchSize{50, 28};

// The bottle is tipped over the middle of the cut.
constexpr mv::Vec2 kMedicineAt{0, 0};
constexpr mv::Vec2 kMedicineTarget{240, 240};

// A target's ring: inactive, its picture on (see the top of the file).
mv::GameObject* Ring(mv::GameObject* target, float size) {
  mv::GameObject* ring = room::TargetHint(target, "Hint", {0, 0}, size);
  ring->GetComponent<mv::Image>()->SetEnabled(true);
  ring->SetActive(false);
  return ring;
}

// A sewing target: child 0 the stitch (inactive), child 1 the ring.
mv::GameObject* SewTarget(mv::GameObject* group, const std::string& name, const char* tag, mv::Vec2 at,
                          mv::Vec2 size, mv::Vec2 stitchSize, float stitchTurn) {
  mv::GameObject* target = &prefab::TargetCollider(group, name, at, size)->gameObject();
  target->tag = tag;
  mv::GameObject* stitch = room::Art(target, "Stitch", kStitch, {0, 0}, stitchSize);
  stitch->transform.SetLocalRotation(stitchTurn);
  stitch->SetActive(false);
  Ring(target, 64);
  return target;
}

// The needle: the tool's moving picture, renamed so the needle knows what it
// sews, with its own Body, its point's collider, HS_SewCollision and its
// own drag.
HS_SewCollision* Needle(const prefab::ToolParts& parts, const char* name, mv::GameObject* heart) {
  mv::GameObject* needle = parts.moving;
  needle->name = name;
  needle->AddComponent<mv::Body>();
  auto* point = needle->AddComponent<mv::BoxCollider2D>();
  point->SetSize(kNeedlePointSize);
  point->SetOffset(HS_SewCollision::kPoint);
  auto* collision = needle->AddComponent<HS_SewCollision>();
  collision->heart = heart;
  needle->AddComponent<mv::EventTrigger>()->Add(mv::PointerEvent::Drag, collision, &HS_SewCollision::Drag);
  return collision;
}

// The other sewing tool already built, if any (the two share their hint lists).
HS_Sew* OtherSewTool(const GameplayBuild& b, const HS_Sew* self) {
  for (mv::GameObject* slot : b.slots)
    for (std::size_t i = 0; slot && i < slot->childCount(); ++i)
      if (auto* sew = slot->child(i)->GetComponent<HS_Sew>(); sew && sew != self) return sew;
  return nullptr;
}

// The vessel group on the heart, inactive: the heart's return switches it on.
std::vector<mv::Ref<mv::GameObject>> VesselTargets(room::SurgeryParts& s) {
  mv::GameObject* group = s.heartParent->CreateChild("SewVeins");
  group->transform.SetSize(room::kHeartSize);
  std::vector<mv::Ref<mv::GameObject>> hints;
  for (int i = 0; i < 4; ++i) {
    mv::GameObject* target = SewTarget(group, "SewVein" + std::to_string(i), HS_SewCollision::kVeinTag, kVessels[i],
                                       kVesselTarget, kVesselStitchSize, i < 2 ? 25.f : -25.f);
    hints.emplace_back(target->child(1));
  }
  group->SetActive(false);
  return hints;
}

std::vector<mv::Ref<mv::GameObject>> SkinTargets(room::SurgeryParts& s) {
  mv::GameObject* group = s.closing->CreateChild("Stitches");
  group->transform.SetSize({kStitchTarget.x, room::kIncisionLength});
  std::vector<mv::Ref<mv::GameObject>> hints;
  for (int i = 0; i < kStitches; ++i) {
    mv::GameObject* target = SewTarget(group, "SewCut" + std::to_string(i), HS_SewCollision::kCutTag,
                                       {0, StitchY(i)}, kStitchTarget, kStitchSize, 0);
    hints.emplace_back(target->child(1));
  }
  return hints;
}

DragTool* PlaceVesselSew(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  room::SurgeryParts& s = *b.surgery;
  auto* sew = parts.tool->AddComponent<HS_Sew>();
  Needle(parts, HS_Sew::kVesselNeedle, s.heart);
  sew->vein_hints = VesselTargets(s);
  if (HS_Sew* skin = OtherSewTool(b, sew)) {
    sew->cut_hints = skin->cut_hints;
    skin->vein_hints = sew->vein_hints;
  }
  return sew;
}

DragTool* PlaceSkinSew(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  room::SurgeryParts& s = *b.surgery;
  auto* sew = parts.tool->AddComponent<HS_Sew>();
  Needle(parts, HS_Sew::kSkinNeedle, s.heart);
  sew->cut_hints = SkinTargets(s);
  if (HS_Sew* vessels = OtherSewTool(b, sew)) {
    sew->vein_hints = vessels->vein_hints;
    vessels->cut_hints = sew->cut_hints;
  }
  return sew;
}

mv::ParticleConfig Pouring() {
  mv::ParticleConfig c;
  c.sprite = "particles/dot";
  c.burst = 6;
  c.rate = 70;
  c.duration = 1.0;
  c.lifetime = 0.7f;
  c.direction = 215;
  c.spreadDegrees = 24;
  c.speedMin = 90;
  c.speedMax = 170;
  c.gravity = -900;
  c.sizeStart = 20;
  c.sizeEnd = 10;
  c.spinMax = 0;
  c.colorStart = mv::Color::Hex(0xc8561e);
  c.colorEnd = mv::Color::Hex(0xa8431a, 0.4f);
  return c;
}

DragTool* PlaceAntiseptic(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  room::SurgeryParts& s = *b.surgery;
  auto* bottle = parts.tool->AddComponent<HS_Medicine>();

  // The bottle is shown by its image, its object stays active; its first
  // child pours at the neck.
  mv::GameObject* held = parts.moving;
  held->name = "Bottle";
  held->SetActive(true);
  held->GetComponent<mv::Image>()->SetEnabled(false);
  mv::GameObject* pour = held->CreateChild("Pour");
  pour->transform.SetLocalPosition({-4, 118, -1});
  pour->AddComponent<mv::ParticleEffect>(Pouring());
  mv::GameObject* cap = room::Art(parts.tool, "Cap", kCap, {15, 100}, {56, 44});
  cap->GetComponent<mv::Image>()->SetEnabled(false);
  bottle->cap = cap;

  // The stain lies under the stitches.
  mv::GameObject* stain = room::Art(s.closing, "Antiseptic", kStain, {0, 0}, kStainSize);
  stain->SetAsFirstSibling();
  auto* stainImage = stain->GetComponent<mv::Image>();
  stainImage->SetEnabled(false);
  bottle->medicine = stainImage;

  mv::GameObject* target =
      &prefab::TargetCollider(s.outsideColliders, HS_Medicine::kTarget, room::OutsidePoint(kMedicineAt), kMedicineTarget)
           ->gameObject();
  target->CreateChild("PourSpot");
  bottle->medicine_hint = Ring(target, 180);

  // The strips are the bandage's; the bottle switches them on.
  mv::GameObject* strips = s.closing->Find("BandageColliders");
  if (!strips) {
    strips = s.closing->CreateChild("BandageColliders");
    strips->transform.SetSize({kStripSize.x, room::kIncisionLength});
    strips->SetActive(false);
  }
  bottle->bandage_collider = strips;
  return bottle;
}

DragTool* PlaceBandage(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  room::SurgeryParts& s = *b.surgery;
  auto* bandage = parts.tool->AddComponent<HS_Bandage>();
  mv::GameObject* strips = s.closing->Find("BandageColliders");
  if (!strips) {
    strips = s.closing->CreateChild("BandageColliders");
    strips->transform.SetSize({kStripSize.x, room::kIncisionLength});
    strips->SetActive(false);
  }
  for (int i = 0; i < kStitches; ++i) {
    mv::GameObject* target =
        &prefab::TargetCollider(strips, "Bandage" + std::to_string(i), {0, StitchY(i)}, kStripSize)->gameObject();
    target->tag = HS_Bandage::kTargetTag;
    auto* strip = target->AddComponent<mv::Image>(kBandageStrip);
    strip->raycastTarget = false;
    strip->fillMethod = mv::FillMethod::Horizontal;
    strip->fillOrigin = 0;
    strip->SetFillAmount(0);
    bandage->bandage_hints.emplace_back(Ring(target, 60));
  }
  return bandage;
}

}  // namespace

const ToolKind kVesselSew{
    .script = HS_Sew::kScriptName,
    .look = {.name = "VesselSew", .traySprite = kNeedleTray, .heldSprite = kNeedle, .heldSize = kNeedleSize},
    .target = {},  // four vessels on the heart, by tag
    .handOff = [](int) { return HS_Sew::NextSlot(HS_Sew::kVesselNeedle); },
    .hint = NoHint,
    .place = PlaceVesselSew,
};

const ToolKind kSkinSew{
    .script = HS_Sew::kScriptName,
    .look = {.name = "StitchSew", .traySprite = kNeedleTray, .heldSprite = kNeedle, .heldSize = kNeedleSize},
    .target = {},  // seven points of the cut, by tag
    .handOff = [](int) { return HS_Sew::NextSlot(HS_Sew::kSkinNeedle); },
    .hint = NoHint,
    .place = PlaceSkinSew,
};

const ToolKind kAntiseptic{
    .script = HS_Medicine::kScriptName,
    .look = {.name = "Medicine", .traySprite = kBottleTray, .heldSprite = kBottle, .heldSize = {150, 230},
             .colliderSize = {110, 110}},
    .target = {},  // "MedicineCollider", built by its place
    .handOff = HS_Medicine::NextSlot,
    .hint = NoHint,
    .place = PlaceAntiseptic,
};

const ToolKind kBandage{
    .script = HS_Bandage::kScriptName,
    .look = {.name = "Bandage", .traySprite = kBandageTray, .heldSprite = kBandageRoll, .heldSize = {120, 120},
             .colliderSize = {50, 50}},
    .target = {},  // seven strips, by tag
    .handOff = HS_Bandage::NextSlot,
    .hint = NoHint,
    .place = PlaceBandage,
};

}  // namespace medivane::scenes::surgery
