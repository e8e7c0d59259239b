// The surgery's tool kinds: the membrane tool, with the membrane flaps and
// the lungs it moves aside and back.
//
// The flaps and lungs lie inside the open wound (it clips them): the flaps
// cover the heart at x -120 / 120, the lungs lie at its sides at -180 / 180,
// all at y 50 of the chest. Aside, the flaps go to -320 / 320 (y 0) and the
// lungs to -300 / 300, near the edges of the wound the retractor has opened.
// Each flap's sheet lies towards the heart in its picture and its outer side
// is rounded like the wound, so that aside it stays inside the opening.
//
// The targets are in four groups on the chest (outside the wound, so the
// tool lying on one is not clipped): jhilri_coll (active), lung_coll,
// lungback_coll and jhilriback_coll (inactive until their turn). The tool
// lies 140 above its target with its blade 90 below its own middle, so each
// target sits where the tool's snap puts the blade on the middle of its
// piece; the target's collider covers the piece, so the player drops the
// tool on the flap or lung itself. Each target's first child is its hint: a
// bobbing arrow over the piece, shown while the tool is held in that turn.
#include <string>

#include "engine/core/log.h"
#include "engine/input/event_trigger.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/surgery_tools.h"
#include "game/surgery/hs_jhilri.h"
#include "game/surgery/hs_jhilri_animation.h"
#include "game/tools/tool_tags.h"

namespace medivane::scenes::surgery {
namespace {

namespace room = prefab::surgery;

// The pictures (reference sizes as in the art).
constexpr const char* kTraySprite = "surgery/membrane/jhilri_tray";
constexpr const char* kHeldSprite = "surgery/membrane/jhilri";
constexpr const char* kInPlaceSprite = "surgery/membrane/jhilri_inpos";
constexpr mv::Vec2 kInPlaceSize{120, 260};
// The picture in place on the tool: its blade's edge lies 90 below the tool's middle.
constexpr mv::Vec2 kInPlaceAt{0, 40};
constexpr float kBladeBelow = 90;
constexpr mv::Vec2 kFlapSize{260, 380};
constexpr mv::Vec2 kLungSize{220, 400};

// Where the pieces rest (chest coordinates, local to their layers).
constexpr mv::Vec2 kFlapLeft{-120, 50};
constexpr mv::Vec2 kFlapRight{120, 50};
constexpr mv::Vec2 kLungLeft{-180, 50};
constexpr mv::Vec2 kLungRight{180, 50};
// Where they lie aside.
constexpr mv::Vec2 kFlapLeftAside{-320, 0};
constexpr mv::Vec2 kFlapRightAside{320, 0};
constexpr mv::Vec2 kLungLeftAside{-300, 50};
constexpr mv::Vec2 kLungRightAside{300, 50};

constexpr mv::Vec2 kTargetSize{170, 280};
constexpr mv::Vec2 kArrowSize{120, 140};
constexpr float kArrowAbove = 150;  // the arrow's middle over the piece's middle
constexpr float kArrowBob = 24;

int NoHint(int) { return -1; }
int HandOff(int gameplay) { return HS_Jhilri::NextSlot(0, gameplay); }

// A target whose tool, snapped on, has its blade on `piece` (the piece's
// middle); its collider covers the piece; its first child is its hint.
mv::GameObject* Target(mv::GameObject* group, const char* name, const char* hintName, mv::Vec2 piece) {
  const HS_Jhilri::Pose* pose = HS_Jhilri::PoseOn(name);
  const mv::Vec2 snap = pose ? mv::Vec2{pose->snap.x, pose->snap.y} : mv::Vec2{0, 0};
  const mv::Vec2 at{piece.x - snap.x, piece.y + kBladeBelow - snap.y};
  mv::BoxCollider2D* collider = prefab::TargetCollider(group, name, at, kTargetSize);
  collider->SetOffset(piece - at);
  mv::GameObject* target = &collider->gameObject();

  const mv::Vec2 rest = piece - at + mv::Vec2{0, kArrowAbove};
  mv::GameObject* hint = room::Art(target, hintName, prefab::kHintArrowSprite, rest, kArrowSize);
  auto* bob = hint->AddComponent<mv::PositionTween>(mv::Vec3{rest.x, rest.y, 0},
                                                    mv::Vec3{rest.x, rest.y - kArrowBob, 0}, 0.45,
                                                    mv::TweenStyle::PingPong);
  bob->ease = mv::Ease::InOutSine;
  hint->SetActive(false);
  return target;
}

mv::GameObject* Group(mv::GameObject* parent, const char* name, bool active) {
  mv::GameObject* g = parent->CreateChild(name);
  g->transform.SetSize({1000, 1080});
  g->SetActive(active);
  return g;
}

DragTool* PlaceMembraneTool(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  if (!b.surgery) {
    mv::Log::Error("The membrane tool belongs in the operating room; this scene has none");
    return nullptr;
  }
  room::SurgeryParts& s = *b.surgery;
  auto* tool = parts.tool->AddComponent<HS_Jhilri>();

  // The moving tool stays active; its picture and the one in place are
  // switched by their images.
  parts.moving->SetActive(true);
  parts.moving->GetComponent<mv::Image>()->SetEnabled(false);
  mv::GameObject* inpos =
      prefab::Picture(parts.moving, "jhilri_inpos", kInPlaceSprite, kInPlaceAt.x, kInPlaceAt.y, kInPlaceSize.x,
                      kInPlaceSize.y);
  inpos->GetComponent<mv::Image>()->SetEnabled(false);
  inpos->tag = tags::kUntagged;
  auto* anim = inpos->AddComponent<HS_JhilriAnimation>();
  inpos->AddComponent<mv::EventTrigger>()->Add(mv::PointerEvent::Down, anim, &HS_JhilriAnimation::JhilriClick);
  tool->jhilri_inpos = inpos;

  // The lungs first, the flaps over them.
  anim->lung_left = room::Art(s.lungs, "lung_left", "surgery/membrane/lung_left", kLungLeft, kLungSize);
  anim->lung_right = room::Art(s.lungs, "lung_right", "surgery/membrane/lung_right", kLungRight, kLungSize);
  anim->jhilri_left = room::Art(s.membranes, "jhilri_left", "surgery/membrane/flap_left", kFlapLeft, kFlapSize);
  anim->jhilri_right = room::Art(s.membranes, "jhilri_right", "surgery/membrane/flap_right", kFlapRight, kFlapSize);
  anim->tray_jhilri = parts.tool;

  // The targets of the four turns.
  mv::GameObject* removeFlaps = Group(s.cutParent, "jhilri_coll", true);
  mv::GameObject* removeLungs = Group(s.cutParent, "lung_coll", false);
  mv::GameObject* lungsBack = Group(s.cutParent, "lungback_coll", false);
  mv::GameObject* flapsBack = Group(s.cutParent, "jhilriback_coll", false);
  anim->jhilri_coll = removeFlaps;
  anim->lung_coll = removeLungs;
  anim->lungback_coll = lungsBack;
  anim->jhilriback_coll = flapsBack;
  auto hintOf = [](mv::GameObject* target) { return target->child(0); };
  tool->jhilriremove_hint_l = hintOf(Target(removeFlaps, "JhilriCollider_left", "jhilriremove_hint_l", kFlapLeft));
  tool->jhilriremove_hint_r = hintOf(Target(removeFlaps, "JhilriCollider_right", "jhilriremove_hint_r", kFlapRight));
  tool->lungsremove_hint_l = hintOf(Target(removeLungs, "LungCollider_left", "lungsremove_hint_l", kLungLeft));
  tool->lungsremove_hint_r = hintOf(Target(removeLungs, "LungCollider_right", "lungsremove_hint_r", kLungRight));
  tool->lungback_hint_l = hintOf(Target(lungsBack, "LungBack_left", "lungback_hint_l", kLungLeftAside));
  tool->lungback_hint_r = hintOf(Target(lungsBack, "LungBack_right", "lungback_hint_r", kLungRightAside));
  tool->jhilriback_hint_l = hintOf(Target(flapsBack, "JhilriBack_left", "jhilriback_hint_l", kFlapLeftAside));
  tool->jhilriback_hint_r = hintOf(Target(flapsBack, "JhilriBack_right", "jhilriback_hint_r", kFlapRightAside));
  return tool;
}

}  // namespace

const ToolKind kMembraneTool{
    .script = HS_Jhilri::kScriptName,
    .look = {.name = "Jhilri",
             .traySprite = kTraySprite,
             .heldSprite = kHeldSprite,
             .traySize = {180, 180},
             .heldSize = {240, 240},
             .colliderSize = {110, 110}},
    .target = {},
    .handOff = HandOff,
    .hint = NoHint,
    .place = PlaceMembraneTool,
};

}  // namespace medivane::scenes::surgery
