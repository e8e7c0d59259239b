/*
 * Lays out the operating room and returns pointers to its parts, for the surgery's steps to fill
 * and move. The tree is built from back to front, since later siblings are drawn over earlier
 * ones. What belongs inside the chest goes under the wound, whose mask cuts it off at the wound's
 * edges; the skeleton and the closing layer lie beside it and are not cut. The heart and the tray
 * get their scripts, colliders and tweens here, but the heart's place and the tray's slide start
 * switched off.
 */
#include "game/scenes/surgery_parts.h"

#include "engine/input/event_trigger.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/scenes/tool_prefabs.h"
#include "game/surgery/heart_animation.h"
#include "game/surgery/hs_handtray.h"
#include "game/tools/tool_tags.h"

namespace medivane::prefab::surgery {

// For pictures that must not catch taps or drags meant for the parts they cover.
mv::GameObject* Art(mv::GameObject* parent, const char* name, const char* sprite, mv::Vec2 at, mv::Vec2 size) {
  mv::GameObject* g = Picture(parent, name, sprite, at.x, at.y, size.x, size.y);
  g->GetComponent<mv::Image>()->raycastTarget = false;
  return g;
}

// A pulsing ring that starts unseen. Just its image is disabled, so enabling the image is enough
// to show it, with the pulse already set up.
mv::GameObject* TargetHint(mv::GameObject* parent, const char* name, mv::Vec2 at, float size) {
  mv::GameObject* g = Art(parent, name, "hints/ring", at, {size, size});
  auto* pulse = g->AddComponent<mv::ScaleTween>(mv::Vec3{0.85f, 0.85f, 1}, mv::Vec3{1.15f, 1.15f, 1}, 0.5,
                                                 mv::TweenStyle::PingPong);
  pulse->ease = mv::Ease::InOutSine;
  g->GetComponent<mv::Image>()->SetEnabled(false);
  return g;
}

namespace {

// An empty group the size of the body picture and centred on its parent, so parts in different
// layers of the chest share the same coordinates.
mv::GameObject* Layer(mv::GameObject* parent, const char* name) {
  mv::GameObject* g = parent->CreateChild(name);
  g->transform.SetSize({1000, 1080});
  return g;
}

// The heart in its place: it beats (Heart_Animation), is dragged back from
// the hand tray in the transplant (a Body, its collider and drag events),
// and its place "HeartParent" takes it then (a collider, off until then).
void Heart(SurgeryParts& s) {
  s.heartParent = Layer(s.wound, Heart_Animation::kPlaceName);
  s.heartParent->transform.SetLocalPosition({0, 20, 0});
  auto* place = s.heartParent->AddComponent<mv::BoxCollider2D>();
  // Smaller than the picture, so brushing its edge does not count. With the heart's own collider
  // at 0.7, the two overlap sideways while the heart is less than 0.35 + 0.3 = 0.65 of its width
  // off centre.
  place->SetSize({kHeartSize.x * 0.6f, kHeartSize.y * 0.6f});
  place->SetEnabled(false);

  // Starts with frame 1 of the sick heart; the script gets the same name stem below, so the first
  // picture matches its set.
  s.heart = Picture(s.heartParent, "Heart", std::string(kSickHeartLoc) + "1", 0, 0, kHeartSize.x, kHeartSize.y);
  s.heart->tag = tags::kUntagged;
  s.heart->AddComponent<mv::Body>();
  s.heart->AddComponent<mv::BoxCollider2D>()->SetSize({kHeartSize.x * 0.7f, kHeartSize.y * 0.7f});
  s.heartScript = s.heart->AddComponent<Heart_Animation>();
  s.heartScript->heart = s.heart;
  s.heartScript->badheart_loc = kSickHeartLoc;
  s.heartScript->freshheart_loc = kFreshHeartLoc;
  auto* events = s.heart->AddComponent<mv::EventTrigger>();
  // All three drag events go to the same script, which keeps the whole drag, from grip to release,
  // in one place.
  events->Add(mv::PointerEvent::BeginDrag, s.heartScript, &Heart_Animation::BeginDrag);
  events->Add(mv::PointerEvent::Drag, s.heartScript, &Heart_Animation::Drag);
  events->Add(mv::PointerEvent::EndDrag, s.heartScript, &Heart_Animation::EndDrag);
}

// The hand tray, hidden off the left edge; its tween brings it in.
void HandTray(SurgeryParts& s) {
  s.handTray = Picture(s.canvas, "HandTray", "surgery/room/hand_tray", kHandTrayHidden.x, kHandTrayHidden.y,
                       kHandTraySize.x, kHandTraySize.y);
  s.handTray->GetComponent<mv::Image>()->raycastTarget = false;
  // At 80 percent of the picture, the collider leaves the tray's rim out of the contact.
  s.handTray->AddComponent<mv::BoxCollider2D>()->SetSize({kHandTraySize.x * 0.8f, kHandTraySize.y * 0.8f});
  // The collider is named by its object: the skeleton and the tongs look for "Handtray".
  s.handTray->name = HS_Handtray::kColliderName;
  auto* slide = s.handTray->AddComponent<mv::PositionTween>(mv::Vec3{kHandTrayHidden.x, kHandTrayHidden.y, 0},
                                                            mv::Vec3{kHandTrayShown.x, kHandTrayShown.y, 0}, 0.6);
  slide->ease = mv::Ease::OutBack;
  // Disabled so that the tray waits off screen; enabling the tween starts the slide, which
  // overshoots a little before it settles because of OutBack.
  slide->SetEnabled(false);
  s.handTrayScript = s.handTray->AddComponent<HS_Handtray>();
  s.handTrayScript->tween = slide;
  // Needs the heart's image, so Heart must have run before this function.
  s.handTrayScript->heart = s.heart->GetComponent<mv::Image>();
}

}  // namespace

SurgeryParts OperatingRoom(mv::Scene& scene, int patient) {
  SoundControllerObject(scene);
  SurgeryParts s;
  s.canvas = Canvas(scene);
  Art(s.canvas, "Background", "surgery/room/background", {0, 0}, {1920, 1080});
  Art(s.canvas, "Table", "surgery/room/table", {0, -10}, {1500, 760});

  s.chest = s.canvas->CreateChild("Chest");
  // Body, wound and layers hang from this one object, so moving it moves the whole chest together.
  s.chest->transform.SetLocalPosition({kChestAt.x, kChestAt.y, 0});
  s.body = Art(s.chest, "CharacterBody", (std::string(kBodyLoc) + std::to_string(patient)).c_str(), {0, 0},
               {1000, 1080});

  s.cutParent = Layer(s.chest, "CutParent");
  s.skin = Layer(s.cutParent, "Skin");
  // The opening: everything inside the chest shows only through the wound.
  s.wound = Art(s.cutParent, "OpenWound", "surgery/room/open_wound", {0, 0}, {kWoundStartWidth, kWoundHeight});
  // Clips the children to the wound's rectangle, so changing the wound's width uncovers or hides
  // them without touching them.
  s.wound->AddComponent<mv::RectMask>();
  s.yellowHeart = Art(s.wound, "YellowHeart", "surgery/room/yellow_heart", {0, 0},
                      {kYellowHeartStartWidth, kWoundHeight});
  // Needs `s.wound` as its parent. The lungs and membranes come after it and are therefore drawn
  // over the heart.
  Heart(s);
  s.lungs = Layer(s.wound, "Lungs");
  s.membranes = Layer(s.wound, "Membranes");
  // Closed until the blood is wiped (HS_Reveal gives it its width).
  s.wound->transform.SetSize({0, kWoundHeight});
  // A child of the cut and not of the wound, so it still shows while the wound has zero width.
  s.skeletonParent = Layer(s.cutParent, "SkeletonParent");
  s.closing = Layer(s.cutParent, "Closing");
  s.outsideColliders = Layer(s.chest, "OutsideColliders");

  // Placed on the canvas after the chest, so the hints are drawn above the body, and widened from
  // the layer's 1000 units to the full 1920.
  s.hints = Layer(s.canvas, "SurgeryHints");
  s.hints->transform.SetSize({1920, 1080});
  // Last of the room, so the tray slides in over the chest and the hints.
  HandTray(s);
  return s;
}

}  // namespace medivane::prefab::surgery
