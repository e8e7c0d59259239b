#pragma once
// The parts the gameplay scenes build their tool play from: the tray with its
// slots, a tool object in a slot, target colliders, hints, the tool manager
// with its particle effects, the well-done stars and the slow-down popup.
//
// Layout. The tray is a strip along the bottom of the 1920 x 1080 canvas
// (origin at the centre, y up) with the slot frame at its right end. The
// slots lie on that one place, one above the other: the manager slides the
// tool of the slot being enabled from where it waits (kToolOffstage to the
// right of its slot, off the canvas) into the middle of its slot, and slides
// the used tool back out to the same x, so one tool at a time shows in the
// tray and each comes in from the edge. (SP_Manager moves slots and tools to
// fixed local x values, 0 and 500, so slots spread along the strip would
// send used tools over their neighbours; ToolTrayOptions::slotSpacing is
// there for managers that never slide tools out.) A scene that starts its
// tools with BringTools lets the slots themselves wait off the canvas
// (ToolTrayOptions::slotsOffstage).
//
//   auto tray = prefab::ToolTray(canvas, {.slots = 5});
//   auto* therm = prefab::PlaceTool<SP_Therm>(tray.slots[3], {.name = "Thermometer",
//       .traySprite = "tools/thermometer_tray", .heldSprite = "tools/thermometer"});
//   prefab::TargetCollider(patient, "ThermCollider", {-160, 40}, {140, 140});
//   auto hints = prefab::HintSet(canvas, {{prefab::HintKind::Arrow, {-160, 180}}, ...});
//   auto manager = prefab::ToolManager(canvas, tray.slots, hints, wellDone.root, stars);
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/input/event_trigger.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/particle_effect.h"

namespace medivane {
class DragTool;
class SP_Manager;
class SP_Slowdown;
}  // namespace medivane

namespace medivane::prefab {

// ---- art -------------------------------------------------------------------------

inline constexpr const char* kTraySlotSprite = "tools/tray_slot";   // 200 x 200 slot frame
inline constexpr const char* kTrayBarSprite = "tools/tray_bar";     // 1920 x 230 strip along the bottom
inline constexpr const char* kHintArrowSprite = "hints/arrow";      // 120 x 140, tip at the bottom middle
inline constexpr const char* kHintHandSprite = "hints/hand";        // 140 x 160, fingertip at the top left
inline constexpr const char* kFinishSparkSprite = "particles/star";
inline constexpr const char* kEnableSparkSprite = "particles/plus";
inline constexpr const char* kSlowdownFlashSprite = "ui/slowdown_flash";
inline constexpr const char* kSlowdownPanelSprite = "prep/slowdown_popup";  // 800 x 500
inline constexpr const char* kStarSprite = "ui/star";

// ---- tray ------------------------------------------------------------------------

inline constexpr mv::Vec2 kTrayPosition{770, -425};
inline constexpr float kTrayBarHeight = 230;
inline constexpr float kSlotSize = 200;
// Local x of a tool that waits to come in or has left (SP_Manager slides used
// tools to this x); from the tray's place it is off the canvas.
inline constexpr float kToolOffstage = 500;

struct ToolTrayOptions {
  mv::Vec2 position = kTrayPosition;
  int slots = 5;
  // Distance between neighbouring slots along x; 0 puts them on one place.
  float slotSpacing = 0;
  // The slots wait at x = kToolOffstage for BringTools to slide them in.
  bool slotsOffstage = false;
  std::string slotFrame = kTraySlotSprite;  // empty: no frame picture
  std::string bar = kTrayBarSprite;         // empty: no strip
};

struct ToolTrayParts {
  mv::GameObject* bar = nullptr;         // "ToolTrayBar" (null without a strip)
  mv::GameObject* root = nullptr;        // "ToolTray": the slot frame
  std::vector<mv::GameObject*> slots;    // "Slot0", "Slot1", ... in play order
};

ToolTrayParts ToolTray(mv::GameObject* parent, const ToolTrayOptions& options = {});

// ---- a tool in its slot --------------------------------------------------------------

struct ToolSpec {
  std::string name = "Tool";       // the tool object's name
  std::string traySprite;          // the tool as it lies in the tray
  std::string heldSprite;          // the moving tool: the tool as held or in use
  mv::Vec2 traySize{180, 180};
  mv::Vec2 heldSize{260, 260};
  mv::Vec2 heldOffset{0, 0};       // the moving tool's place on the tool object
  // The box collider's size on the tool object; zero: the held picture's size.
  mv::Vec2 colliderSize{0, 0};
  float y = 0;                     // local y in the slot (returnPosition is (0, y, 0))
  float waitingX = kToolOffstage;  // local x where the tool waits to be brought in
  float pulseScale = 1.08f;        // the idle pulse grows the tool to this and back
  double pulseSeconds = 0.55;      // each way
  mv::Color waitingTint{0.82f, 0.86f, 0.9f, 1};  // the tray picture until Enable makes it white
};

struct ToolParts {
  mv::GameObject* tool = nullptr;      // tagged "Untagged" until EnableTool
  mv::GameObject* moving = nullptr;    // first child, inactive
  mv::BoxCollider2D* collider = nullptr;
  mv::ScaleTween* pulse = nullptr;     // off
  mv::EventTrigger* events = nullptr;  // begin drag, drag, end drag -> the tool's operations
};

// The tool object without its script: image, Body + BoxCollider2D, idle
// pulse, moving tool, and its drag events sent by name to whichever tool
// script the object gets.
// `secondInSlot`: the slot holds a tool already, and this one comes after it
// (the surgery's slot 5: the retractor, then the membrane tool).
ToolParts ToolObject(mv::GameObject* slot, const ToolSpec& spec, bool secondInSlot = false);

// The drag events bound to `tool` itself instead (typed), once it is there.
void BindDragEvents(const ToolParts& parts, DragTool* tool);

// The tool object with its script T (a DragTool) and its returnPosition.
template <class T>
T* PlaceTool(mv::GameObject* slot, const ToolSpec& spec, ToolParts* parts = nullptr) {
  ToolParts p = ToolObject(slot, spec);
  T* script = p.tool->AddComponent<T>();
  script->returnPosition = {0, spec.y, 0};
  BindDragEvents(p, script);
  if (parts) *parts = p;
  return script;
}

// ---- targets and hints -----------------------------------------------------------------

// A trigger collider (no Body: it lies still) that accepts the tool whose
// target name is `name`. It takes no pointer input and draws nothing.
mv::BoxCollider2D* TargetCollider(mv::GameObject* parent, std::string name, mv::Vec2 at, mv::Vec2 size);

enum class HintKind { Arrow, Hand };

struct HintSpec {
  HintKind kind = HintKind::Arrow;
  mv::Vec2 at{};            // where the arrow's tip / the hand's fingertip points
  float rotation = 0;       // z degrees
};

// One hint, hidden: the picture bobs towards its target while shown.
mv::GameObject* Hint(mv::GameObject* parent, std::string name, const HintSpec& spec);
// Hints "Hint0", "Hint1", ... in the order of the manager's hint indices.
std::vector<mv::GameObject*> HintSet(mv::GameObject* parent, std::initializer_list<HintSpec> specs);
std::vector<mv::GameObject*> HintSet(mv::GameObject* parent, const std::vector<HintSpec>& specs);

// ---- manager ---------------------------------------------------------------------------

struct ToolManagerParts {
  mv::GameObject* root = nullptr;  // "ToolManager"
  SP_Manager* manager = nullptr;
  mv::ParticleEffect* finishParticles = nullptr;
  mv::ParticleEffect* enableParticle = nullptr;
};

// The SP_Manager with its two particle effects, over the given slots and
// hints; `wellDone` (a popup with a PanelAnimation) and `stars` may be null
// in scenes that end otherwise.
ToolManagerParts ToolManager(mv::GameObject* parent, const std::vector<mv::GameObject*>& slots,
                             const std::vector<mv::GameObject*>& hints, mv::GameObject* wellDone = nullptr,
                             mv::GameObject* stars = nullptr);

// The two particle effects every tool manager plays, under `root`: the
// finish sparkles on a target and the pluses on a tool brought in.
struct ManagerParticles {
  mv::ParticleEffect* finish = nullptr;  // "FinishParticles"
  mv::ParticleEffect* enable = nullptr;  // "ToolEnableParticle"
};
ManagerParticles ToolManagerParticles(mv::GameObject* root);

// Twinkling stars for the well-done popup, hidden.
mv::GameObject* WellDoneStars(mv::GameObject* parent);

// ---- slow-down popup -------------------------------------------------------------------

struct SlowdownPopupParts {
  mv::GameObject* root = nullptr;  // "Slowdown": the flashing background (image off)
  SP_Slowdown* script = nullptr;
  mv::GameObject* text = nullptr;  // the warning panel, scale 0
};

// Build it above the play and below the screen fade. It takes no taps.
SlowdownPopupParts SlowdownPopup(mv::GameObject* parent);

}  // namespace medivane::prefab
