/*
 * Assembles the objects, pictures, colliders, tweens and particle effects of the tool play in
 * code, leaving behaviour to the scripts placed on them. The slots made by ToolTray become the
 * parents ToolObject builds into, and the same list goes to ToolManager together with the hints,
 * so both must exist before the manager does. ToolObject works before a tool script exists and
 * addresses its drag events by name; BindDragEvents swaps them for typed calls once the script is
 * there. Whatever must not show at first is built complete and then switched off, disabled or
 * scaled to zero.
 */
#include "game/scenes/tool_prefabs.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "game/scenes/prefab_helpers.h"
#include "game/tools/drag_tool.h"
#include "game/tools/sp_manager.h"
#include "game/tools/sp_slowdown.h"
#include "game/tools/tool_tags.h"

namespace medivane::prefab {
namespace {

// The object must already carry an Image, since the result is used without a null check; callers
// here pass objects made by Picture. Clearing raycastTarget keeps a decorative picture from
// catching the finger meant for something behind it.
mv::Image* NoRaycast(mv::GameObject* g) {
  auto* img = g->GetComponent<mv::Image>();
  img->raycastTarget = false;
  return img;
}

// How far a hint bobs towards its target, and how long each way.
constexpr float kHintBob = 26;
constexpr double kHintBobSeconds = 0.45;
// The hint pictures (their reference sizes) and where the point is on them.
constexpr mv::Vec2 kArrowSize{120, 140};
// Half the picture's height is 70, so the tip lies 4 units inside the bottom edge.
constexpr mv::Vec2 kArrowTip{0, -66};      // from the picture's centre
constexpr mv::Vec2 kHandSize{140, 160};
constexpr mv::Vec2 kHandFingertip{-45, 65};

}  // namespace

// ---- tray ----------------------------------------------------------------------------

ToolTrayParts ToolTray(mv::GameObject* parent, const ToolTrayOptions& options) {
  ToolTrayParts p;
  if (!options.bar.empty()) {
    // The centre works out at -540 + 115 = -425, so the strip covers y -540 to -310, and its
    // middle matches the y of kTrayPosition.
    p.bar = Picture(parent, "ToolTrayBar", options.bar, 0, -540 + kTrayBarHeight / 2, 1920, kTrayBarHeight);
    NoRaycast(p.bar);
  }
  // Without a frame picture a bare object of the same place and size stands in, so the slots have
  // the same parent space either way.
  if (options.slotFrame.empty()) {
    p.root = parent->CreateChild("ToolTray");
    p.root->transform.SetLocalPosition({options.position.x, options.position.y, 0});
    p.root->transform.SetSize({kSlotSize, kSlotSize});
  } else {
    p.root = Picture(parent, "ToolTray", options.slotFrame, options.position.x, options.position.y, kSlotSize,
                     kSlotSize);
    NoRaycast(p.root);
  }
  // A negative count is logged but not fatal: the loop below does not run and the tray comes back
  // with an empty slot list. Zero gives the same result silently.
  if (options.slots < 0) mv::Log::Error("ToolTray: a tray of " + std::to_string(options.slots) + " slots has none");
  for (int i = 0; i < options.slots; ++i) {
    mv::GameObject* slot = p.root->CreateChild("Slot" + std::to_string(i));
    // With the default spacing of 0 the slots coincide. With slotsOffstage and a spacing of 220,
    // slot 2 would lie at 500 + 440 = 940.
    const float x = (options.slotsOffstage ? kToolOffstage : 0) + options.slotSpacing * static_cast<float>(i);
    slot->transform.SetLocalPosition({x, 0, 0});
    slot->transform.SetSize({kSlotSize, kSlotSize});
    p.slots.push_back(slot);
  }
  return p;
}

// ---- a tool in its slot ------------------------------------------------------------------

ToolParts ToolObject(mv::GameObject* slot, const ToolSpec& spec, bool secondInSlot) {
  ToolParts p;
  // After this error every pointer in the returned parts is null, so callers have to check before
  // using them.
  if (!slot) {
    mv::Log::Error("ToolObject '" + spec.name + "': there is no slot to put it in");
    return p;
  }
  // Counted before the tool is added, so a child found here comes from earlier. This only warns;
  // the tool is still built, behind the existing child in order.
  if (slot->childCount() > 0 && !secondInSlot)
    mv::Log::Warning("ToolObject '" + spec.name + "': slot '" + slot->name +
                     "' holds an object already; the tool must be its first child");

  // The tray picture is the tool object's own image; it takes the finger.
  p.tool = Picture(slot, spec.name, spec.traySprite, spec.waitingX, spec.y, spec.traySize.x, spec.traySize.y);
  p.tool->tag = tags::kUntagged;
  p.tool->GetComponent<mv::Image>()->color = spec.waitingTint;

  // The moving tool: first child, hidden while the tool lies in the tray.
  p.moving = Picture(p.tool, "Moving", spec.heldSprite, spec.heldOffset.x, spec.heldOffset.y, spec.heldSize.x,
                     spec.heldSize.y);
  p.moving->SetActive(false);

  p.tool->AddComponent<mv::Body>();
  p.collider = p.tool->AddComponent<mv::BoxCollider2D>();
  // Both sides must be positive to count: {110, 0} falls back to the held size, as {0, 0} does.
  const bool ownSize = spec.colliderSize.x > 0 && spec.colliderSize.y > 0;
  p.collider->SetSize(ownSize ? spec.colliderSize : spec.heldSize);
  // The offset applies to a custom size too, so the box stays centred on the held picture rather
  // than on the tray picture.
  p.collider->SetOffset(spec.heldOffset);

  // The idle pulse: the scripts only switch it on and off.
  p.pulse = p.tool->AddComponent<mv::ScaleTween>(mv::Vec3{1, 1, 1},
                                                 mv::Vec3{spec.pulseScale, spec.pulseScale, 1}, spec.pulseSeconds,
                                                 mv::TweenStyle::PingPong);
  p.pulse->ease = mv::Ease::InOutSine;
  p.pulse->SetEnabled(false);

  p.events = p.tool->AddComponent<mv::EventTrigger>();
  p.events->Add(mv::PointerEvent::BeginDrag, p.tool, "BeginDrag");
  p.events->Add(mv::PointerEvent::Drag, p.tool, "Drag");
  p.events->Add(mv::PointerEvent::EndDrag, p.tool, "EndDrag");
  return p;
}

// Replaces the by-name handlers with direct calls on the script. Clearing comes first, otherwise
// one drag would reach the tool twice, by name and by pointer. With no events or no tool nothing
// is touched, and the by-name handlers stay in force.
void BindDragEvents(const ToolParts& parts, DragTool* tool) {
  if (!parts.events || !tool) return;
  for (mv::PointerEvent e : {mv::PointerEvent::BeginDrag, mv::PointerEvent::Drag, mv::PointerEvent::EndDrag})
    parts.events->Clear(e);
  parts.events->Add(mv::PointerEvent::BeginDrag, tool, &DragTool::BeginDrag);
  parts.events->Add(mv::PointerEvent::Drag, tool, &DragTool::Drag);
  parts.events->Add(mv::PointerEvent::EndDrag, tool, &DragTool::EndDrag);
}

// ---- targets and hints -------------------------------------------------------------------

mv::BoxCollider2D* TargetCollider(mv::GameObject* parent, std::string name, mv::Vec2 at, mv::Vec2 size) {
  mv::GameObject* g = parent->CreateChild(std::move(name));
  g->transform.SetLocalPosition({at.x, at.y, 0});
  g->transform.SetSize(size);
  auto* c = g->AddComponent<mv::BoxCollider2D>();
  c->SetSize(size);
  return c;
}

mv::GameObject* Hint(mv::GameObject* parent, std::string name, const HintSpec& spec) {
  mv::GameObject* root = parent->CreateChild(std::move(name));
  root->transform.SetLocalPosition({spec.at.x, spec.at.y, 0});
  // The root sits on the target point itself, so the turn is about that point and the tip still
  // meets it at any angle.
  root->transform.SetLocalRotation(spec.rotation);
  // The picture rests a little away from the point it shows and bobs until
  // the arrow's tip (straight down) or the hand's fingertip (up and to the
  // left) touches it.
  const bool arrow = spec.kind == HintKind::Arrow;
  const mv::Vec2 size = arrow ? kArrowSize : kHandSize;
  const mv::Vec2 point = arrow ? kArrowTip : kHandFingertip;
  // The hand moves diagonally; 0.7 is close to 1/√2, so 18.2 along each axis makes a path of about
  // 26, like the arrow's.
  const mv::Vec2 way = arrow ? mv::Vec2{0, -kHintBob} : mv::Vec2{-kHintBob * 0.7f, kHintBob * 0.7f};
  // Solved backwards from the end of the bob, where picture centre plus point must be zero. For
  // the arrow, rest is 66 + 26 = 92 above the target; moving by -26 leaves the centre at 66 and
  // the tip at 66 - 66 = 0.
  const mv::Vec3 rest{-point.x - way.x, -point.y - way.y, 0};
  const mv::Vec3 toward{way.x, way.y, 0};
  mv::GameObject* picture =
      Picture(root, "Picture", arrow ? kHintArrowSprite : kHintHandSprite, rest.x, rest.y, size.x, size.y);
  NoRaycast(picture);
  auto* bob = picture->AddComponent<mv::PositionTween>(rest, rest + toward, kHintBobSeconds, mv::TweenStyle::PingPong);
  bob->ease = mv::Ease::InOutSine;
  root->SetActive(false);
  return root;
}

std::vector<mv::GameObject*> HintSet(mv::GameObject* parent, const std::vector<HintSpec>& specs) {
  std::vector<mv::GameObject*> out;
  // The index gives both the name and the place in the result, so reordering the specs renumbers
  // the hints.
  for (std::size_t i = 0; i < specs.size(); ++i) out.push_back(Hint(parent, "Hint" + std::to_string(i), specs[i]));
  return out;
}

// Takes braced lists at the call site. Naming the vector type explicitly selects the other
// overload, so this one does not call itself.
std::vector<mv::GameObject*> HintSet(mv::GameObject* parent, std::initializer_list<HintSpec> specs) {
  return HintSet(parent, std::vector<HintSpec>(specs));
}

// ---- manager ---------------------------------------------------------------------------

namespace {

mv::ParticleEffect* Effect(mv::GameObject* parent, const char* name, const mv::ParticleConfig& config) {
  mv::GameObject* g = parent->CreateChild(name);
  return g->AddComponent<mv::ParticleEffect>(config);
}

mv::ParticleConfig FinishSparkles() {
  mv::ParticleConfig c;
  c.sprite = kFinishSparkSprite;
  c.burst = 28;
  c.duration = 0.2;
  c.lifetime = 0.9f;
  c.speedMin = 160;
  c.speedMax = 440;
  // Negative because y runs up: the stars are thrown out and then drop.
  c.gravity = -380;
  c.sizeStart = 46;
  c.sizeEnd = 10;
  // The white sprites take the tint: yellow stars fading out.
  c.colorStart = mv::Color::Hex(0xffcc33);
  c.colorEnd = mv::Color::Hex(0xffe680, 0);
  return c;
}

mv::ParticleConfig EnablePluses() {
  // The tool slides in from off the canvas as this plays, so besides its
  // burst it flows for the length of the slide: the pluses trail the tool
  // into its slot (particles stay where they were emitted).
  mv::ParticleConfig c;
  c.sprite = kEnableSparkSprite;
  c.burst = 6;
  // Over the 0.4 seconds this adds about 24 pluses to the burst of 6.
  c.rate = 60;
  c.duration = 0.4;
  c.lifetime = 0.6f;
  c.speedMin = 60;
  c.speedMax = 200;
  c.gravity = 0;
  c.sizeStart = 34;
  c.sizeEnd = 6;
  c.spinMax = 90;
  // Aqua pluses that whiten as they fade.
  c.colorStart = mv::Color::Hex(0x3fb8c4);
  c.colorEnd = mv::Color::Hex(0xffffff, 0);
  return c;
}

}  // namespace

ManagerParticles ToolManagerParticles(mv::GameObject* root) {
  // Both members have the same type, so the order must follow ManagerParticles: finish, then
  // enable. Swapped, it would still compile and play the wrong effect.
  return {Effect(root, "FinishParticles", FinishSparkles()), Effect(root, "ToolEnableParticle", EnablePluses())};
}

ToolManagerParts ToolManager(mv::GameObject* parent, const std::vector<mv::GameObject*>& slots,
                             const std::vector<mv::GameObject*>& hints, mv::GameObject* wellDone,
                             mv::GameObject* stars) {
  ToolManagerParts p;
  p.root = parent->CreateChild("ToolManager");
  p.manager = p.root->AddComponent<SP_Manager>();
  // Order carries over: a slot's index here becomes its index in the manager's tools, and the
  // hints below follow the same rule.
  for (mv::GameObject* s : slots) p.manager->tools.emplace_back(s);
  for (mv::GameObject* h : hints) p.manager->hints.emplace_back(h);
  const ManagerParticles particles = ToolManagerParticles(p.root);
  p.finishParticles = particles.finish;
  p.enableParticle = particles.enable;
  p.manager->FinishParticles = p.finishParticles;
  p.manager->ToolEnableParticle = p.enableParticle;
  p.manager->well_done = wellDone;
  p.manager->stars = stars;
  return p;
}

mv::GameObject* WellDoneStars(mv::GameObject* parent) {
  mv::GameObject* root = parent->CreateChild("Stars");
  root->transform.SetSize({1920, 1080});
  struct Star {
    float x, y, size;
    double period;
  };
  // Around the well-done card, twinkling out of step.
  constexpr Star kStars[] = {{-560, 300, 90, 0.5}, {560, 300, 90, 0.6}, {-640, -40, 70, 0.55},
                             {640, -40, 70, 0.45}, {-520, -330, 60, 0.65}, {520, -330, 60, 0.5}};
  int i = 0;
  for (const Star& s : kStars) {
    mv::GameObject* g = Picture(root, "Star" + std::to_string(i++), kStarSprite, s.x, s.y, s.size, s.size);
    NoRaycast(g);
    // A star of size 90 swings between 63 and 103.5, taking its own period each way.
    auto* twinkle = g->AddComponent<mv::ScaleTween>(mv::Vec3{0.7f, 0.7f, 1}, mv::Vec3{1.15f, 1.15f, 1}, s.period,
                                                    mv::TweenStyle::PingPong);
    twinkle->ease = mv::Ease::InOutSine;
  }
  // Hiding the root hides all the stars at once; each stays active itself, so showing the root is
  // enough to bring them back.
  root->SetActive(false);
  return root;
}

// ---- slow-down popup -------------------------------------------------------------------

SlowdownPopupParts SlowdownPopup(mv::GameObject* parent) {
  SlowdownPopupParts p;
  p.root = Picture(parent, "Slowdown", kSlowdownFlashSprite, 0, 0, 1920, 1080);
  auto* flash = NoRaycast(p.root);
  flash->color = {1, 1, 1, 0.6f};
  // Only the image is switched off, not the object: an inactive root would also take the Text
  // child and the script with it.
  flash->SetEnabled(false);
  p.text = Picture(p.root, "Text", kSlowdownPanelSprite, 0, 40, 800, 500);
  NoRaycast(p.text);
  // The panel stays active but has no extent until something scales it up.
  p.text->transform.SetLocalScale({0, 0, 0});
  p.script = p.root->AddComponent<SP_Slowdown>();
  return p;
}

}  // namespace medivane::prefab
