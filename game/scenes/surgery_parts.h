#pragma once
// The operating room of "5_HeartTransplant": the patient's body lying on the
// table, the chest with its layers, the beating heart, the hand tray, the
// tool tray of fourteen slots and the surgery's managers. The surgery tool
// kinds (surgery_tools.h) build their own pieces into the layers.
//
// Chest coordinates. Every piece of the chest is placed relative to the
// middle of the incision, (0, 0) in `cutParent`; the incision runs from
// (0, 260) down to (0, -260). HS_Tools.CharBody moves cutParent and
// outsideColliders per patient (their local y differ by 35 for every
// patient), so a target meant at chest point p goes into outsideColliders
// at p + (0, 35): OutsidePoint(p).
//
//   Canvas
//     Background, Table
//     Chest (kChestAt)
//       CharacterBody                     the patient's body picture
//       CutParent                         cutParent
//         Skin                            incision line, cut, blood (knife, marker, tissue)
//         OpenWound                       a RectMask; no width until the blood is wiped,
//                                         then kWoundStartWidth, growing with the retractor
//           YellowHeart                   the inside of the chest, growing with the wound
//           HeartParent                   the heart's place (its collider off)
//             Heart                       Heart_Animation
//           Lungs, Membranes              (membrane tool)
//         SkeletonParent                  the rib piece and its targets (pliers, clips)
//         Closing                         stitches, antiseptic stain, bandage strips
//       OutsideColliders                  outsideColliders: the skin tools' targets
//     SurgeryHints                        hints, above the patient
//     HandTray                            HS_Handtray (slides in from the left)
//     ToolTray/Slot0..Slot12              the slots (slot 6 is slot 5's object)
//     ToolManager                         HS_Tools, HS_PopupManager, the particles
//     Popups/heartblock_popup, heartAorta_popup, heartrepair_1..3   inactive
//     ... timer, game over, gift, well done, slow-down, settings, quit; fade, ads
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace medivane {
class GpTimer;
class HS_Handtray;
class HS_PopupManager;
class HS_Tools;
class Heart_Animation;
class SP_Slowdown;
}  // namespace medivane

namespace medivane::prefab::surgery {

// Where the chest lies on the canvas.
inline constexpr mv::Vec2 kChestAt{0, 30};
// The incision, in chest coordinates.
inline constexpr mv::Vec2 kIncisionTop{0, 260};
inline constexpr mv::Vec2 kIncisionBottom{0, -260};
inline constexpr float kIncisionLength = 520;
// The rib piece (skeleton) on the chest: its size, centred on (0, 0).
inline constexpr mv::Vec2 kSkeletonSize{230, 560};
// The open wound's and the yellow heart's widths before the retractor
// opens them (each press adds 120.6 and 76.8), and their height.
inline constexpr float kWoundStartWidth = 120;
inline constexpr float kYellowHeartStartWidth = 200;
inline constexpr float kWoundHeight = 560;
// The lift between the two per-patient groups.
inline constexpr float kOutsideLift = 35;
inline constexpr mv::Vec2 OutsidePoint(mv::Vec2 chest) { return {chest.x, chest.y + kOutsideLift}; }

// The body pictures: kBodyLoc + patient number.
inline constexpr const char* kBodyLoc = "surgery/body/";
// The heart's flip-books: + frame 1..7.
inline constexpr const char* kSickHeartLoc = "surgery/heart/sick/";
inline constexpr const char* kFreshHeartLoc = "surgery/heart/fresh/";
inline constexpr mv::Vec2 kHeartSize{300, 340};

// The hand tray: where it rests shown and hidden (canvas), and its size.
inline constexpr mv::Vec2 kHandTrayShown{-640, -20};
inline constexpr mv::Vec2 kHandTrayHidden{-1250, -20};
inline constexpr mv::Vec2 kHandTraySize{460, 620};

struct SurgeryParts {
  mv::GameObject* canvas = nullptr;
  mv::GameObject* chest = nullptr;
  mv::GameObject* body = nullptr;              // "CharacterBody" (an Image)
  mv::GameObject* cutParent = nullptr;
  mv::GameObject* outsideColliders = nullptr;
  mv::GameObject* skin = nullptr;
  mv::GameObject* wound = nullptr;             // "OpenWound" (Image + RectMask), width 0 at first
  mv::GameObject* yellowHeart = nullptr;       // "YellowHeart" (an Image)
  mv::GameObject* heartParent = nullptr;       // "HeartParent" (BoxCollider2D off)
  mv::GameObject* heart = nullptr;             // "Heart" (Image, Heart_Animation, Body + collider)
  Heart_Animation* heartScript = nullptr;
  mv::GameObject* lungs = nullptr;             // "Lungs"
  mv::GameObject* membranes = nullptr;         // "Membranes"
  mv::GameObject* skeletonParent = nullptr;    // "SkeletonParent"
  mv::GameObject* closing = nullptr;           // "Closing"
  mv::GameObject* hints = nullptr;             // "SurgeryHints"
  mv::GameObject* handTray = nullptr;          // "HandTray" (collider "Handtray" is on it)
  HS_Handtray* handTrayScript = nullptr;
  mv::GameObject* popups = nullptr;            // "Popups"
  mv::GameObject* heartblockPopup = nullptr;
  mv::GameObject* heartAortaPopup = nullptr;
  std::vector<mv::GameObject*> heartrepair;    // heartrepair_1..3
  HS_Tools* manager = nullptr;
  HS_PopupManager* popupManager = nullptr;
  GpTimer* timer = nullptr;                    // null in gameplay 2
  SP_Slowdown* slowdown = nullptr;
};

// The room for `patient`: sound controller, canvas, background, table, the
// body and the chest layers with the heart, the hints layer and the hand
// tray. The tool tray, the managers and the popups come after the tools.
SurgeryParts OperatingRoom(mv::Scene& scene, int patient);

// A picture that lets the pointer through (a thin wrapper for the kinds).
mv::GameObject* Art(mv::GameObject* parent, const char* name, const char* sprite, mv::Vec2 at, mv::Vec2 size);
// A small hint picture at `at` under `parent`, hidden (a pulsing ring over a
// target, for the targets that come in sets of four to eleven).
mv::GameObject* TargetHint(mv::GameObject* parent, const char* name, mv::Vec2 at, float size = 70);

}  // namespace medivane::prefab::surgery
