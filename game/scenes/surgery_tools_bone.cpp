// The surgery's tool kinds for the bone of the chest: the pliers (slot 4),
// which cut the rib piece free, the retractor (slot 5), which spreads the
// chest, and the clips (slot 10), which fasten the rib piece again.
//
// The pliers' kind builds the rib piece and everything around it into
// SkeletonParent, in this drawing order:
//
//   SkeletonParent
//     SkeletonCut        the rib piece's place when it comes back (collider off)
//     Skeleton           the rib piece (HS_Skeleton; Image off until the blood is wiped)
//     PlierColliders     eleven cut points "PlierCut0".."PlierCut10" ("PlierColliderTag"):
//                          child 0 the cut mark (inactive), child 1 the hint ring
//     ClipColliders      eleven clip points "ClipPoint0".."ClipPoint10" ("ClipColliderTag"):
//                          child 0 the placed clip (image off), child 1 the hint ring
//
// The cut points sit where the ten rib stubs and the top of the breastbone
// end, on the piece's edge, so that half of each cut mark lies outside the
// bone and shows even while the piece is drawn over its group. The clip
// points lie on the same places: each clip closes one cut.
//
// The retractor's kind builds "StrecherCollider" at the top of the opening
// (in CutParent, so that it follows the patient's offsets) with the arrow
// that shows where the retractor goes.
#include <array>
#include <string>

#include "engine/core/log.h"
#include "engine/input/event_trigger.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/image.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/surgery_tools.h"
#include "game/surgery/hs_clip_collision.h"
#include "game/surgery/hs_clips.h"
#include "game/surgery/hs_handtray.h"
#include "game/surgery/hs_pliers.h"
#include "game/surgery/hs_skeleton.h"
#include "game/surgery/hs_strecher.h"
#include "game/tools/tool_tags.h"

namespace medivane::scenes::surgery {
namespace {

namespace room = prefab::surgery;

int NoHint(int) { return -1; }

// ---- where things lie on the chest (chest coordinates) --------------------------------

// The eleven points where the rib piece is cut and later clipped: the ends
// of the five rib stubs on each side, and the top of the breastbone.
constexpr float kRibEdge = 112;
constexpr std::array<mv::Vec2, HS_Pliers::kCuts> kCutPoints{{
    {-kRibEdge, 200}, {-kRibEdge, 100}, {-kRibEdge, 0}, {-kRibEdge, -100}, {-kRibEdge, -200},
    {kRibEdge, 200},  {kRibEdge, 100},  {kRibEdge, 0},  {kRibEdge, -100},  {kRibEdge, -200},
    {0, 272},
}};
constexpr mv::Vec2 kPointSize{70, 70};
constexpr mv::Vec2 kCutMarkSize{28, 64};
constexpr mv::Vec2 kPlacedClipSize{60, 44};

// The rib piece comes back to (-3, -5) from its place; the place lies so
// that the piece ends where it was cut out, centred on the incision.
constexpr mv::Vec2 kSkeletonBack{3, 5};

// The retractor snaps to (-120, 86) from its collider, where its rack lies
// across the top of the opening and its arms reach into it.
constexpr mv::Vec2 kRetractorAt{0, 200};
constexpr mv::Vec2 kStrecherCollider{kRetractorAt.x + 120, kRetractorAt.y - 86};

// ---- the pictures --------------------------------------------------------------------

constexpr const char* kRibPieceSprite = "surgery/bone/rib_piece";         // 230 x 560
constexpr const char* kCutMarkSprite = "surgery/bone/cut_mark";           // 28 x 64
constexpr const char* kClipSprite = "surgery/bone/clip";                  // 60 x 44
constexpr const char* kPliersArmLeft = "surgery/bone/plier_arm_left";     // 60 x 120, hinge at the centre
constexpr const char* kPliersArmRight = "surgery/bone/plier_arm_right";
constexpr const char* kRetractorArmLeft = "surgery/bone/retractor_arm_left";    // 80 x 200
constexpr const char* kRetractorArmRight = "surgery/bone/retractor_arm_right";
constexpr const char* kRetractorHandle = "surgery/bone/retractor_handle";       // 90 x 90

// The pliers' arms turn about their hinge, 40 above the held picture's
// centre; their tips close 100 above it, where the tool's collider is.
constexpr mv::Vec2 kPliersHinge{0, 40};
constexpr mv::Vec2 kPliersArmSize{60, 120};
constexpr mv::Vec2 kPliersJaws{0, 100};
constexpr mv::Vec2 kPliersJawCollider{50, 50};

// The retractor's arms hang from its rack, 100 either side of the middle;
// the crank sits on the right arm's sleeve, above the rack.
constexpr mv::Vec2 kRetractorArmSize{80, 200};
constexpr float kRetractorArmX = 100;
constexpr float kRetractorArmY = -80;
constexpr mv::Vec2 kRetractorHandleAt{0, 120};  // on the right arm
constexpr mv::Vec2 kRetractorHandleSize{90, 90};

mv::GameObject* Group(mv::GameObject* parent, const char* name) {
  mv::GameObject* g = parent->CreateChild(name);
  g->transform.SetSize({1000, 1080});
  return g;
}

// The top point's marks lie across the breastbone, the others across a rib.
float PointAngle(std::size_t i) { return i + 1 == kCutPoints.size() ? 90.f : 0.f; }

// A point of a set: its collider, tagged, with its mark (child 0) and its
// hint ring (child 1).
mv::GameObject* Point(mv::GameObject* group, const std::string& name, const char* tag, std::size_t i,
                      const char* markSprite, mv::Vec2 markSize) {
  mv::GameObject* point = &prefab::TargetCollider(group, name, kCutPoints[i], kPointSize)->gameObject();
  point->tag = tag;
  mv::GameObject* mark = room::Art(point, "Mark", markSprite, {0, 0}, markSize);
  mark->transform.SetLocalRotation(PointAngle(i));
  room::TargetHint(point, "Hint", {0, 0}, kPointSize.x);
  return point;
}

// ---- the pliers: the rib piece, its cut and clip points and its way back -------------------

DragTool* PlacePliers(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  auto* pliers = parts.tool->AddComponent<HS_Pliers>();
  // Only the jaws cut: a small collider where they close.
  parts.collider->SetSize(kPliersJawCollider);
  parts.collider->SetOffset(kPliersJaws);
  pliers->plier1 = room::Art(parts.moving, "plier1", kPliersArmLeft, kPliersHinge, kPliersArmSize);
  pliers->plier2 = room::Art(parts.moving, "plier2", kPliersArmRight, kPliersHinge, kPliersArmSize);
  if (!b.surgery || !b.surgery->skeletonParent) {
    mv::Log::Error("the pliers' kind: the surgery has no SkeletonParent for the rib piece");
    return pliers;
  }
  room::SurgeryParts& s = *b.surgery;

  mv::BoxCollider2D* back = prefab::TargetCollider(s.skeletonParent, HS_Skeleton::kBackName, kSkeletonBack,
                                                   {room::kSkeletonSize.x, room::kSkeletonSize.y * 0.7f});
  back->SetEnabled(false);

  mv::GameObject* skeleton =
      prefab::Picture(s.skeletonParent, "Skeleton", kRibPieceSprite, 0, 0, room::kSkeletonSize.x, room::kSkeletonSize.y);
  skeleton->tag = tags::kUntagged;
  skeleton->GetComponent<mv::Image>()->SetEnabled(false);
  skeleton->AddComponent<mv::Body>();
  skeleton->AddComponent<mv::BoxCollider2D>()->SetSize({room::kSkeletonSize.x * 0.8f, room::kSkeletonSize.y * 0.8f});
  auto* bone = skeleton->AddComponent<HS_Skeleton>();
  auto* events = skeleton->AddComponent<mv::EventTrigger>();
  events->Add(mv::PointerEvent::BeginDrag, bone, &HS_Skeleton::BeginDrag);
  events->Add(mv::PointerEvent::Drag, bone, &HS_Skeleton::Drag);
  events->Add(mv::PointerEvent::EndDrag, bone, &HS_Skeleton::EndDrag);

  mv::GameObject* cuts = Group(s.skeletonParent, "PlierColliders");
  mv::GameObject* clips = Group(s.skeletonParent, "ClipColliders");
  for (std::size_t i = 0; i < kCutPoints.size(); ++i) {
    mv::GameObject* cut =
        Point(cuts, "PlierCut" + std::to_string(i), HS_Pliers::kTargetTag, i, kCutMarkSprite, kCutMarkSize);
    cut->child(0)->SetActive(false);
    pliers->plier_hints.emplace_back(cut->child(1));
    mv::GameObject* clip =
        Point(clips, "ClipPoint" + std::to_string(i), HS_Clips::kTargetTag, i, kClipSprite, kPlacedClipSize);
    // The clip picture lies across the cut line of the mark it closes.
    clip->child(0)->GetComponent<mv::Image>()->SetEnabled(false);
  }

  pliers->skeleton = skeleton;
  bone->plier_colliders = cuts;
  if (s.handTrayScript) {
    s.handTrayScript->SkeletonBackCollider = back;
    s.handTrayScript->skeleton = skeleton;
  }
  return pliers;
}

// ---- the retractor --------------------------------------------------------------------

DragTool* PlaceRetractor(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  auto* retractor = parts.tool->AddComponent<HS_Strecher>();
  // moving tool (the rack) > body (the right arm) > handle; side (the left arm).
  mv::GameObject* body = room::Art(parts.moving, "body", kRetractorArmRight, {kRetractorArmX, kRetractorArmY},
                                   kRetractorArmSize);
  room::Art(parts.moving, "side", kRetractorArmLeft, {-kRetractorArmX, kRetractorArmY}, kRetractorArmSize);
  mv::GameObject* handle = prefab::Picture(body, "handle", kRetractorHandle, kRetractorHandleAt.x,
                                           kRetractorHandleAt.y, kRetractorHandleSize.x, kRetractorHandleSize.y);
  handle->tag = tags::kUntagged;
  handle->AddComponent<mv::EventTrigger>()->Add(mv::PointerEvent::Down, retractor, &HS_Strecher::OpenStrecher);
  retractor->handle = handle;
  // The hand on the crank goes with it as the arm moves out.
  retractor->handle_hint = prefab::Hint(handle, "HandleHint", Hand({0, 0}));
  if (!b.surgery || !b.surgery->cutParent) {
    mv::Log::Error("the retractor's kind: the surgery has no chest to put its collider on");
    return retractor;
  }
  room::SurgeryParts& s = *b.surgery;
  mv::BoxCollider2D* target = prefab::TargetCollider(s.cutParent, HS_Strecher::kTarget, kStrecherCollider, {320, 260});
  // The arrow points at the middle of the rack's place.
  retractor->strecher_hint = prefab::Hint(&target->gameObject(), "StrecherHint",
                                          Arrow({HS_Strecher::kPlacedAt.x, HS_Strecher::kPlacedAt.y + 40}));
  if (s.wound) retractor->openwound_img = s.wound->GetComponent<mv::Image>();
  if (s.yellowHeart) retractor->yellowheart_img = s.yellowHeart->GetComponent<mv::Image>();
  return retractor;
}

// ---- the clips ------------------------------------------------------------------------

DragTool* PlaceClips(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  auto* clips = parts.tool->AddComponent<HS_Clips>();
  // The clip in the finger: always there, seen only while held.
  mv::GameObject* clip = parts.moving;
  clip->SetActive(true);
  clip->GetComponent<mv::Image>()->SetEnabled(false);
  clip->GetComponent<mv::Image>()->raycastTarget = false;
  clip->AddComponent<mv::Body>();
  clip->AddComponent<mv::BoxCollider2D>()->SetSize({40, 30});
  auto* sweep = clip->AddComponent<HS_ClipCollision>();
  if (!b.surgery || !b.surgery->skeletonParent) {
    mv::Log::Error("the clips' kind: the surgery has no SkeletonParent");
    return clips;
  }
  room::SurgeryParts& s = *b.surgery;
  mv::GameObject* points = s.skeletonParent->Find("ClipColliders");
  mv::GameObject* cuts = s.skeletonParent->Find("PlierColliders");
  if (!points || !cuts) {
    mv::Log::Error("the clips' kind: the rib piece's clip points are not there (the pliers' kind builds them)");
    return clips;
  }
  for (std::size_t i = 0; i < points->childCount(); ++i) clips->clip_hints.emplace_back(points->child(i)->child(1));
  sweep->clipcoll = points;
  sweep->pliercoll = cuts;
  sweep->skeletonParent = s.skeletonParent;
  return clips;
}

}  // namespace

const ToolKind kPliers{
    .script = HS_Pliers::kScriptName,
    .look = {.name = "Pliers", .traySprite = "surgery/bone/pliers_tray", .heldSprite = "surgery/bone/pliers",
             .heldSize = {140, 260}},
    .target = {},  // eleven cut points, built by place
    .handOff = HS_Pliers::NextSlot,
    .hint = NoHint,
    .place = PlacePliers,
};

const ToolKind kRetractor{
    .script = HS_Strecher::kScriptName,
    .look = {.name = "tray_strecher", .traySprite = "surgery/bone/retractor_tray",
             .heldSprite = "surgery/bone/retractor_rack", .heldSize = {600, 70}, .colliderSize = {420, 240}},
    .target = {},
    .handOff = HS_Strecher::NextSlot,
    .hint = NoHint,
    .place = PlaceRetractor,
};

const ToolKind kClips{
    .script = HS_Clips::kScriptName,
    .look = {.name = "Clips", .traySprite = "surgery/bone/clip_tray", .heldSprite = "surgery/bone/clip",
             .heldSize = {60, 44}},
    .target = {},
    .handOff = HS_Clips::NextSlot,
    .hint = NoHint,
    .place = PlaceClips,
};

}  // namespace medivane::scenes::surgery
