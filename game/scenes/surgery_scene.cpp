// "5_HeartTransplant": the open-heart surgery that ends gameplays 2 to 5.
// The patient lies on the operating table, and the tools come in one after
// the other from the tray at the bottom right: the injection numbs, the
// marker draws the incision line, the knife cuts along it and the tissue
// wipes the blood; the pliers cut the rib piece free, which is laid on the
// hand tray; the retractor spreads the chest, the membrane tool pulls the
// membrane flaps and the lungs aside. Then the gameplay's own work on the
// heart: the heart-block popup (2), the valve popup (3), or the heart taken
// out, kept going by the heart-lung machine and repaired (4) or replaced (5).
// Then all the way back: the lungs and the rib piece go back, the clips hold
// it, the membrane goes back, the retractor closes, seven stitches close
// the skin, the antiseptic and seven bandage strips, and the well-done popup.
#include <memory>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/common/constans.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/overlay_prefabs.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/scenes.h"
#include "game/scenes/shell_prefabs.h"
#include "game/scenes/surgery_parts.h"
#include "game/scenes/surgery_popups.h"
#include "game/scenes/surgery_tools.h"
#include "game/shell/gp_timer.h"
#include "game/surgery/hs_popup_manager.h"
#include "game/surgery/hs_reveal.h"
#include "game/surgery/hs_tools.h"
#include "game/tools/drag_tool.h"

namespace medivane::scenes {

const GameplayDescription& SurgeryDescription() {
  using namespace surgery;
  static const GameplayDescription kSurgery{
      .room = Room::OperatingTable,
      .story = "",
      .gameplays = {2, 3, 4, 5},
      .slots = {
          {&kInjection},       // 0
          {&kMarker},          // 1
          {&kKnife},           // 2
          {&kTissue},          // 3
          {&kPliers},          // 4
          {&kRetractor},       // 5: first the retractor,
          {&kMembraneTool, {}, {.sharesSlot = true}},  // 6: then the membrane tool, in slot 5
          {&kVesselScissors},  // 7
          {&kTongs},           // 8
          {&kVesselSew},       // 9
          {&kClips},           // 10
          {&kSkinSew},         // 11
          {&kAntiseptic},      // 12
          {&kBandage},         // 13
      }};
  return kSurgery;
}

namespace {

namespace room = prefab::surgery;

// The popup roots the gameplays fill, inactive until HS_PopupManager opens them.
void PopupRoots(room::SurgeryParts& s) {
  s.popups = s.canvas->CreateChild("Popups");
  s.popups->transform.SetSize({1920, 1080});
  auto root = [&](const char* name) {
    mv::GameObject* g = s.popups->CreateChild(name);
    g->transform.SetSize({1920, 1080});
    g->SetActive(false);
    return g;
  };
  s.heartblockPopup = root("heartblock_popup");
  s.heartAortaPopup = root("heartAorta_popup");
  s.heartrepair = {root("heartrepair_1"), root("heartrepair_2"), root("heartrepair_3")};
}

// The rib piece and the opening show once the blood is wiped from the cut.
void RevealUnderTheCut(room::SurgeryParts& s) {
  mv::GameObject* blood = s.skin->Find("Blood");
  if (!blood) return;  // a scene without the skin tools
  auto* reveal = s.cutParent->AddComponent<HS_Reveal>();
  reveal->watch = blood->GetComponent<mv::Image>();
  reveal->opening = s.wound;
  reveal->openingSize = {room::kWoundStartWidth, room::kWoundHeight};
  reveal->bone = s.skeletonParent;
  if (mv::GameObject* skeleton = s.skeletonParent->Find("Skeleton"))
    if (auto* image = skeleton->GetComponent<mv::Image>()) reveal->images.emplace_back(image);
}

}  // namespace

GameplayBuild BuildSurgery(mv::Scene& scene, int patient, const GameplayDescription& d, const char* sceneName) {
  if (patient < 1 || patient > 5) {
    mv::Log::Error(std::string(sceneName) + ": there is no patient " + std::to_string(patient) + "; showing patient 1");
    patient = 1;
  }
  room::SurgeryParts s = room::OperatingRoom(scene, patient);
  GameplayBuild b;
  b.scene = &scene;
  b.patient = patient;
  b.description = &d;
  b.canvas = s.canvas;
  b.surgery = &s;

  // The tray: one slot per row, except a row that shares the previous row's.
  int distinct = 0;
  for (const SlotRow& row : d.slots) distinct += row.options.sharesSlot ? 0 : 1;
  const prefab::ToolTrayParts tray = prefab::ToolTray(s.canvas, {.slots = distinct});
  std::vector<DragTool*> tools(d.slots.size(), nullptr);
  for (std::size_t i = 0, slot = 0; i < d.slots.size(); ++i) {
    const SlotRow& row = d.slots[i];
    if (row.options.sharesSlot && i > 0) --slot;
    b.slots.push_back(tray.slots[slot++]);
    if (!row.kind->place) continue;
    const prefab::ToolParts parts = prefab::ToolObject(b.slots.back(), row.kind->look, row.options.sharesSlot);
    if (!parts.tool) continue;
    tools[i] = row.kind->place(b, parts, row);
    if (!tools[i]) continue;
    tools[i]->returnPosition = {0, 0, 0};
    prefab::BindDragEvents(parts, tools[i]);
  }

  // The managers and their particles.
  mv::GameObject* managerRoot = s.canvas->CreateChild("ToolManager");
  s.manager = managerRoot->AddComponent<HS_Tools>();
  for (mv::GameObject* slot : b.slots) s.manager->tools.emplace_back(slot);
  const prefab::ManagerParticles particles = prefab::ToolManagerParticles(managerRoot);
  s.manager->FinishParticles = particles.finish;
  s.manager->ToolEnableParticle = particles.enable;
  s.manager->characterBody = s.body;
  s.manager->outsideColliders = s.outsideColliders;
  s.manager->cutParent = s.cutParent;
  s.manager->charBodyLoc = room::kBodyLoc;
  s.popupManager = managerRoot->AddComponent<HS_PopupManager>();

  // What the tools show above the play.
  for (std::size_t i = 0; i < d.slots.size(); ++i)
    if (d.slots[i].kind->over) d.slots[i].kind->over(b, tools[i], d.slots[i]);
  RevealUnderTheCut(s);
  s.heartScript->vesselTargets = s.heartParent->Find("SewVeins");

  // The gameplay's popup, behind the fade until it opens.
  PopupRoots(s);
  s.popupManager->heartblock_popup = s.heartblockPopup;
  s.popupManager->heartAorta_popup = s.heartAortaPopup;
  s.popupManager->heartrepair_1 = s.heartrepair[0];
  s.popupManager->heartrepair_2 = s.heartrepair[1];
  s.popupManager->heartrepair_3 = s.heartrepair[2];
  HeartBlockPopup(b);
  ValvePopup(b);
  HeartRepairPopup(b);

  // The count-down of the timed gameplays (none in gameplay 2), the
  // slow-down warning, the well-done popup with its stars, the gift.
  if (Constans::GP_NO != 2) s.timer = prefab::GameplayTimer(s.canvas).timer;
  s.slowdown = prefab::SlowdownPopup(s.canvas).script;
  const prefab::WellDonePopupParts wellDone = prefab::WellDonePopup(s.canvas);
  mv::GameObject* stars = prefab::WellDoneStars(s.canvas);
  s.manager->well_done = wellDone.root;
  s.manager->stars = stars;
  if (wellDone.done)
    if (auto* done = wellDone.done->GetComponent<mv::Button>()) done->Bind(s.manager, &HS_Tools::DoneClick, wellDone.done);
  s.manager->gift = prefab::RewardPopup(s.canvas).root;

  // The shared tail.
  prefab::SettingsControl(s.canvas);
  prefab::QuitPopup(s.canvas, false);
  prefab::AdsLayer(scene);
  prefab::ScreenFade(scene);
  b.surgery = nullptr;
  return b;
}

void BuildHeartTransplant(mv::Scene& scene) {
  BuildGameplay(scene, Constans::CHAR_NO, SurgeryDescription(), "5_HeartTransplant");
}

}  // namespace medivane::scenes
