// The heart-block popup of gameplay 2, built into its root.
//
// Over the opened chest: a dim shade that keeps the finger off the surgery,
// the popup's panel and on it the heart with its three coronary arteries,
// each blocked at one spot (a button there, a pointing hand on it). Tapping
// one brings in that artery's close-up (from above, clipped to its panel)
// with its clots: dark red ones the laser burns, purple ones the vacuum
// sucks out and two yellow ones the dropper dissolves, each with a ring of
// its tool's colour while it waits. The tools come one after the other into
// the popup's own tray at the bottom right: laser, vacuum, dropper.
//
//   heartblock_popup
//     HeartBlockShade, HeartBlockPanel
//     ArteryChooser (HB_Artery)
//       ChooserHeart                     first child: hidden by the first tap
//         ChooserTitle, HeartPicture, Artery0..2 (buttons), ArteryHint0..2
//     Closeups
//       Closeup0..2 (HB_PopupInfo, RectMask)   at (0, 1000) until tapped
//         Vessel, Clots/LaserClot0.., VacuumClot0.., DropperClot0, DropperClot1
//     HeartBlockTrayBar, HeartBlockTray/BlockSlot0..2: BlockLaser, BlockVacuum, BlockDropper
//     HeartBlockHints                    each tool's caption and clot icon
//     HeartBlockManager (HB_Manager)     with its particles
//
// The canvas is 1920 x 1080 with its origin in the middle. Nothing the
// player taps or drags, nor any place the finger has to be, lies in the top
// banner's band (y above 430) or the bottom rectangle ad's area (x -150 to
// 150, y below -290): the close-ups span y -265 to 355, the clots are laid
// so that the finger holding the laser (182 above its clot) or the vacuum
// (100 right of and 240 below its clot) stays clear of both.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/event_trigger.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "game/common/tool_slots.h"
#include "game/heartblock/hb_artery.h"
#include "game/heartblock/hb_dropper.h"
#include "game/heartblock/hb_laser.h"
#include "game/heartblock/hb_manager.h"
#include "game/heartblock/hb_popup_info.h"
#include "game/heartblock/hb_vacumm.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/surgery_parts.h"
#include "game/scenes/surgery_popups.h"
#include "game/scenes/tool_prefabs.h"
#include "game/tools/tool_tags.h"

namespace medivane::scenes {
namespace {

// ---- the layout ----------------------------------------------------------------------

constexpr mv::Vec2 kPanelAt{0, 45};
constexpr mv::Vec2 kPanelSize{1280, 730};
// The close-ups lie on the panel; their clots are given relative to their middle.
constexpr mv::Vec2 kCloseupAt{0, 45};
constexpr mv::Vec2 kCloseupSize{1200, 620};
constexpr mv::Vec2 kHeartAt{0, 20};
constexpr mv::Vec2 kHeartSize{560, 600};
constexpr mv::Vec2 kBlockageSize{120, 120};
constexpr mv::Vec2 kClotSize{96, 96};
constexpr mv::Vec2 kMarkerSize{150, 150};
// The captions of the tools and the chooser's title, just under the banner's band.
constexpr float kCaptionY = 392;
constexpr mv::Vec2 kCaptionSize{860, 64};

constexpr const char* kRootName = "heartblock_popup";

// ---- the description -------------------------------------------------------------------

enum class ClotKind { Laser, Vacuum, Dropper };

struct ClotRow {
  ClotKind kind;
  mv::Vec2 at;  // relative to the close-up's middle
};

struct ArteryRow {
  const char* name;       // what the player sees it as
  const char* closeup;    // the close-up's picture
  mv::Vec2 blockage;      // the button on the heart, relative to the heart's middle
  int laser_coll;
  int sucker_coll;
  std::vector<ClotRow> clots;
};

struct HeartBlockDescription {
  std::vector<SlotRow> tools;  // in play order; the dropper last
  std::vector<ArteryRow> arteries;
};

// The tools' own pieces, by kind.
mv::Image* NoRaycast(mv::GameObject* g) {
  auto* img = g->GetComponent<mv::Image>();
  img->raycastTarget = false;
  return img;
}

mv::GameObject* Root(GameplayBuild& b) { return b.surgery->heartblockPopup; }

mv::GameObject* HintsLayer(GameplayBuild& b) {
  mv::GameObject* layer = Root(b)->Find("HeartBlockHints");
  if (!layer) mv::Log::Error("HeartBlockPopup: the hints layer is missing");
  return layer;
}

// A tool's two hints: the caption saying what to do, and the picture of the
// clots it treats beside it.
std::vector<mv::Ref<mv::GameObject>> ToolHints(GameplayBuild& b, const char* tool, const char* text,
                                               const char* clotSprite) {
  mv::GameObject* layer = HintsLayer(b);
  if (!layer) return {};
  mv::GameObject* caption = prefab::Picture(layer, std::string(tool) + "Caption", "heartblock/caption", 0, kCaptionY,
                                            kCaptionSize.x, kCaptionSize.y);
  NoRaycast(caption);
  prefab::Label(caption, "Text", text, 30, 0, kCaptionSize.x - 110, kCaptionSize.y, 34, mv::Color::Hex(0x1f2a44));
  caption->SetActive(false);
  mv::GameObject* icon = prefab::Picture(layer, std::string(tool) + "ClotIcon", clotSprite,
                                         -kCaptionSize.x / 2 + 44, kCaptionY, 58, 58);
  NoRaycast(icon);
  auto* pulse = icon->AddComponent<mv::ScaleTween>(mv::Vec3{1, 1, 1}, mv::Vec3{1.2f, 1.2f, 1}, 0.45,
                                                   mv::TweenStyle::PingPong);
  pulse->ease = mv::Ease::InOutSine;
  icon->SetActive(false);
  return {caption, icon};
}

// The laser: held turned a quarter at 1.4, so the beam, at the pen's left
// end in its own picture, points down; its collider is the beam's end,
// 182 below the finger once held.
DragTool* PlaceLaser(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  mv::GameObject* beam = prefab::Picture(parts.moving, "Beam", "heartblock/laser_beam", -100, 0, 120, 40);
  NoRaycast(beam);
  parts.collider->SetOffset({-130, 0});
  parts.collider->SetSize({64, 64});
  auto* laser = parts.tool->AddComponent<HB_Laser>();
  laser->laser_hints = ToolHints(b, "Laser", "Hold the laser on each red clot",
                                 "heartblock/clot_laser");
  return laser;
}

// The vacuum: the nozzle at the top left of its picture takes the clots
// (its collider), the hose runs down from the handle off the bottom.
DragTool* PlaceVacuum(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  mv::GameObject* hose = prefab::Picture(parts.moving, "Hose", "heartblock/vacuum_hose", -8, -500, 44, 800);
  NoRaycast(hose);
  mv::GameObject* bulge = prefab::Picture(parts.moving, "Bulge", "heartblock/vacuum_bulge", HB_Vacumm::kBulgeRest.x,
                                          HB_Vacumm::kBulgeRest.y, 70, 70);
  NoRaycast(bulge);
  bulge->transform.SetLocalScale({0, 0, 0});
  parts.collider->SetOffset({HB_Vacumm::kNozzle.x, HB_Vacumm::kNozzle.y - 10});
  parts.collider->SetSize({84, 84});
  auto* vacuum = parts.tool->AddComponent<HB_Vacumm>();
  vacuum->vacumm_hints = ToolHints(b, "Vacuum", "Hold the vacuum on each purple clot",
                                   "heartblock/clot_vacuum");
  return vacuum;
}

// The dropper: its tip at (-54, -74) of its picture, where the drop grows;
// pressing the dropper itself (once it sits on a clot) squeezes it.
DragTool* PlaceDropper(GameplayBuild& b, const prefab::ToolParts& parts, const SlotRow&) {
  mv::GameObject* pressed = prefab::Picture(parts.moving, "Pressed", "heartblock/dropper_pressed", 0, 0,
                                            parts.moving->transform.size().x, parts.moving->transform.size().y);
  NoRaycast(pressed)->SetEnabled(false);
  mv::GameObject* drop = prefab::Picture(parts.moving, "Drop", "heartblock/drop", HB_Dropper::kDropRest.x,
                                         HB_Dropper::kDropRest.y, 40, 52);
  NoRaycast(drop);
  drop->transform.SetLocalScale({0, 0, 0});
  parts.collider->SetOffset({-40, -60});
  parts.collider->SetSize({90, 90});
  auto* dropper = parts.tool->AddComponent<HB_Dropper>();
  auto* squeeze = parts.moving->AddComponent<mv::EventTrigger>();
  squeeze->Add(mv::PointerEvent::Down, dropper, &HB_Dropper::DropperPress);
  squeeze->Add(mv::PointerEvent::Up, dropper, &HB_Dropper::DropperUnpress);
  dropper->dropper_hints = ToolHints(b, "Dropper", "Drop it on a yellow clot, then press it",
                                     "heartblock/clot_dropper");
  return dropper;
}

int NoHint(int) { return -1; }

const ToolKind kBlockLaser{
    .script = "HB_Laser",
    .look = {.name = "BlockLaser", .traySprite = "heartblock/laser_tray", .heldSprite = "heartblock/laser",
             .traySize = {180, 180}, .heldSize = {320, 100}},
    .target = {},
    .handOff = [](int) { return 1; },
    .hint = NoHint,
    .place = PlaceLaser};

const ToolKind kBlockVacuum{
    .script = "HB_Vacumm",
    .look = {.name = "BlockVacuum", .traySprite = "heartblock/vacuum_tray", .heldSprite = "heartblock/vacuum",
             .traySize = {180, 180}, .heldSize = {260, 560}},
    .target = {},
    .handOff = [](int) { return 2; },
    .hint = NoHint,
    .place = PlaceVacuum};

const ToolKind kBlockDropper{
    .script = "HB_Dropper",
    .look = {.name = "BlockDropper", .traySprite = "heartblock/dropper_tray", .heldSprite = "heartblock/dropper",
             .traySize = {180, 180}, .heldSize = {200, 260}},
    .target = {},
    .handOff = [](int) { return kEndsScene; },
    .hint = NoHint,
    .place = PlaceDropper};

const HeartBlockDescription& Description() {
  using enum ClotKind;
  static const HeartBlockDescription kHeartBlock{
      .tools = {{&kBlockLaser}, {&kBlockVacuum}, {&kBlockDropper}},
      .arteries = {
          {.name = "front artery", .closeup = "heartblock/closeup_front", .blockage = {30, -40},
           .laser_coll = 2, .sucker_coll = 1,
           .clots = {{Laser, {-440, 50}}, {Laser, {-200, -50}}, {Vacuum, {40, 60}},
                     {Dropper, {200, -40}}, {Dropper, {380, -10}}}},
          {.name = "side artery", .closeup = "heartblock/closeup_side", .blockage = {175, 120},
           .laser_coll = 1, .sucker_coll = 2,
           .clots = {{Laser, {-420, -30}}, {Vacuum, {-200, 50}}, {Vacuum, {20, 90}},
                     {Dropper, {210, -50}}, {Dropper, {390, 0}}}},
          {.name = "right artery", .closeup = "heartblock/closeup_right", .blockage = {-170, 60},
           .laser_coll = 2, .sucker_coll = 2,
           .clots = {{Laser, {-470, 30}}, {Laser, {-300, -60}}, {Vacuum, {-110, 40}}, {Vacuum, {70, 100}},
                     {Dropper, {230, -20}}, {Dropper, {400, -70}}}},
      }};
  return kHeartBlock;
}

// ---- the builder -------------------------------------------------------------------------

struct ClotLook {
  const char* prefix;
  const char* tag;
  const char* sprite;
  const char* marker;
};

ClotLook LookOf(ClotKind kind) {
  switch (kind) {
    case ClotKind::Laser: return {"LaserClot", HB_DragTool::kLaserClotTag, "heartblock/clot_laser", "heartblock/marker_laser"};
    case ClotKind::Vacuum:
      return {"VacuumClot", HB_DragTool::kVacuumClotTag, "heartblock/clot_vacuum", "heartblock/marker_vacuum"};
    case ClotKind::Dropper:
      return {"DropperClot", HB_DragTool::kDropperClotTag, "heartblock/clot_dropper", "heartblock/marker_dropper"};
  }
  return {"Clot", "Untagged", "heartblock/clot_laser", "heartblock/marker_laser"};
}

// One clot: its picture (no raycast), its collider, its tag, its marker
// ring (first child, pulsing) and, for the vacuum's, its wobble.
void Clot(mv::GameObject* clots, const ClotRow& row, int number) {
  const ClotLook look = LookOf(row.kind);
  mv::GameObject* clot = prefab::Picture(clots, look.prefix + std::to_string(number), look.sprite, row.at.x, row.at.y,
                                         kClotSize.x, kClotSize.y);
  NoRaycast(clot);
  clot->tag = look.tag;
  clot->AddComponent<mv::BoxCollider2D>()->SetSize(kClotSize);
  mv::GameObject* marker = prefab::Picture(clot, "Marker", look.marker, 0, 0, kMarkerSize.x, kMarkerSize.y);
  NoRaycast(marker);
  auto* ring = marker->AddComponent<mv::ScaleTween>(mv::Vec3{0.9f, 0.9f, 1}, mv::Vec3{1.1f, 1.1f, 1}, 0.5,
                                                    mv::TweenStyle::PingPong);
  ring->ease = mv::Ease::InOutSine;
  if (row.kind == ClotKind::Vacuum) {
    auto* wobble = clot->AddComponent<mv::RotationTween>(mv::Vec3{0, 0, -14}, mv::Vec3{0, 0, 14}, 0.12,
                                                         mv::TweenStyle::PingPong);
    wobble->SetEnabled(false);
  }
}

mv::GameObject* Closeup(mv::GameObject* holder, const ArteryRow& row, int index) {
  mv::GameObject* closeup = prefab::Picture(holder, "Closeup" + std::to_string(index), "heartblock/closeup_frame", 0,
                                            HB_Artery::kAwayY, kCloseupSize.x, kCloseupSize.y);
  closeup->AddComponent<mv::RectMask>();
  auto* info = closeup->AddComponent<HB_PopupInfo>();
  info->laser_coll = row.laser_coll;
  info->sucker_coll = row.sucker_coll;
  info->dropper_coll = HB_Dropper::kClots;
  NoRaycast(prefab::Picture(closeup, "Vessel", row.closeup, 0, 0, kCloseupSize.x, kCloseupSize.y));
  mv::GameObject* clots = closeup->CreateChild("Clots");
  clots->transform.SetSize(kCloseupSize);
  int laser = 0, vacuum = 0, dropper = 0;
  for (const ClotRow& c : row.clots) {
    int& n = c.kind == ClotKind::Laser ? laser : (c.kind == ClotKind::Vacuum ? vacuum : dropper);
    Clot(clots, c, n++);
  }
  if (laser != row.laser_coll || vacuum != row.sucker_coll || dropper != HB_Dropper::kClots)
    mv::Log::Error(std::string("HeartBlockPopup: the ") + row.name + "'s clots do not match its counts");
  return closeup;
}

// The heart with the arteries to pick, the chooser's first child.
void Chooser(HB_Artery* artery, const HeartBlockDescription& d) {
  mv::GameObject* heart = artery->gameObject().CreateChild("ChooserHeart");
  heart->transform.SetSize({1920, 1080});
  mv::GameObject* title = prefab::Picture(heart, "ChooserTitle", "heartblock/caption", 0, kCaptionY, kCaptionSize.x,
                                          kCaptionSize.y);
  NoRaycast(title);
  prefab::Label(title, "Text", "Tap a blocked artery of the heart", 0, 0, kCaptionSize.x - 60, kCaptionSize.y, 36,
                mv::Color::Hex(0x1f2a44));
  NoRaycast(prefab::Picture(heart, "HeartPicture", "heartblock/heart", kHeartAt.x, kHeartAt.y, kHeartSize.x,
                            kHeartSize.y));
  int i = 0;
  for (const ArteryRow& row : d.arteries) {
    const mv::Vec2 at = kHeartAt + row.blockage;
    mv::GameObject* button = prefab::Picture(heart, "Artery" + std::to_string(i), "heartblock/blockage", at.x, at.y,
                                             kBlockageSize.x, kBlockageSize.y);
    auto* beat = button->AddComponent<mv::ScaleTween>(mv::Vec3{1, 1, 1}, mv::Vec3{1.12f, 1.12f, 1}, 0.5,
                                                      mv::TweenStyle::PingPong);
    beat->ease = mv::Ease::InOutSine;
    button->AddComponent<mv::Button>()->Bind(artery, &HB_Artery::TapArtery, i);
    mv::GameObject* hint =
        prefab::Hint(heart, "ArteryHint" + std::to_string(i), {prefab::HintKind::Hand, at + mv::Vec2{20, -20}});
    hint->SetActive(true);
    artery->hints.emplace_back(hint);
    ++i;
  }
}

}  // namespace

void HeartBlockPopup(GameplayBuild& build) {
  if (!build.surgery || !build.surgery->heartblockPopup) {
    mv::Log::Error("HeartBlockPopup: there is no popup root to build into");
    return;
  }
  const HeartBlockDescription& d = Description();
  mv::GameObject* root = build.surgery->heartblockPopup;
  root->transform.SetSize({1920, 1080});

  // The shade takes every tap that misses the popup's parts, so none reaches the surgery.
  prefab::Picture(root, "HeartBlockShade", "heartblock/shade", 0, 0, 1920, 1080);
  NoRaycast(prefab::Picture(root, "HeartBlockPanel", "heartblock/panel", kPanelAt.x, kPanelAt.y, kPanelSize.x,
                            kPanelSize.y));

  mv::GameObject* chooser = root->CreateChild("ArteryChooser");
  chooser->transform.SetSize({1920, 1080});
  auto* artery = chooser->AddComponent<HB_Artery>();
  Chooser(artery, d);

  mv::GameObject* closeups = root->CreateChild("Closeups");
  closeups->transform.SetLocalPosition({kCloseupAt.x, kCloseupAt.y, 0});
  closeups->transform.SetSize(kCloseupSize);
  for (std::size_t i = 0; i < d.arteries.size(); ++i)
    artery->popups.emplace_back(Closeup(closeups, d.arteries[i], static_cast<int>(i)));

  // The hints layer comes before the tools, which fill it.
  mv::GameObject* hintsLayer = root->CreateChild("HeartBlockHints");
  hintsLayer->transform.SetSize({1920, 1080});

  // The tray: one slot per tool row, each tool waiting off to the right.
  prefab::ToolTrayParts tray = prefab::ToolTray(root, {.slots = static_cast<int>(d.tools.size())});
  if (tray.bar) tray.bar->name = "HeartBlockTrayBar";
  tray.root->name = "HeartBlockTray";
  std::vector<mv::GameObject*> slots;
  for (std::size_t i = 0; i < d.tools.size(); ++i) {
    mv::GameObject* slot = tray.slots[i];
    slot->name = "BlockSlot" + std::to_string(i);
    slots.push_back(slot);
    const SlotRow& row = d.tools[i];
    const prefab::ToolParts parts = prefab::ToolObject(slot, row.kind->look);
    if (!parts.tool || !row.kind->place) continue;
    DragTool* tool = row.kind->place(build, parts, row);
    if (!tool) continue;
    tool->returnPosition = {0, 0, 0};
    prefab::BindDragEvents(parts, tool);
  }
  // The hints above the tray's strip.
  hintsLayer->SetAsLastSibling();

  mv::GameObject* managerRoot = root->CreateChild("HeartBlockManager");
  auto* manager = managerRoot->AddComponent<HB_Manager>();
  for (mv::GameObject* s : slots) manager->tools.emplace_back(s);
  const prefab::ManagerParticles particles = prefab::ToolManagerParticles(managerRoot);
  particles.finish->gameObject().name = "BlockFinishParticles";
  particles.enable->gameObject().name = "BlockEnableParticle";
  manager->FinishParticles = particles.finish;
  manager->ToolEnableParticle = particles.enable;
}

}  // namespace medivane::scenes
