/*
 * Turns a gameplay description into a built scene. One GameplayBuild record is passed through the
 * steps: each stores what it made there, and later steps and the tool kinds' hooks read it back,
 * so the order of the calls matters. Targets and machines must stand before the place hooks run,
 * and the tray, hints and manager before the over hooks. An operating-table description leaves
 * early for its own builder.
 */
#include "game/scenes/gameplay_scene.h"

#include <string>

#include "engine/core/log.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/overlay_prefabs.h"
#include "game/scenes/patient_prefab.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/shell_prefabs.h"
#include "game/scenes/ward_parts.h"
#include "game/tools/drag_tool.h"

namespace medivane::scenes {
namespace parts = prefab::ward;

// Finds only names that PatientTargets registered from the rows' kinds. A miss gives null, so a
// hook has to check before using the result.
mv::GameObject* GameplayBuild::Target(const char* name) const {
  if (auto it = targets.find(name); it != targets.end()) return it->second;
  mv::Log::Error(std::string("BuildGameplay: no target '") + name + "' on the patient");
  return nullptr;
}

mv::GameObject* GameplayBuild::SlotOf(const SlotRow& row) const {
  if (description) {
    // Rows are matched by address, not content: a copy of a row finds no slot. The index is also
    // bounded by slots, which is empty until the tray is built.
    const std::vector<SlotRow>& rows = description->slots;
    for (std::size_t i = 0; i < rows.size() && i < slots.size(); ++i)
      if (&rows[i] == &row) return slots[i];
  }
  mv::Log::Error("BuildGameplay: a row that is not the description's has no slot");
  return nullptr;
}

namespace {

void PatientTargets(GameplayBuild& b) {
  b.targetsRoot = b.canvas->CreateChild("PatientTargets");
  for (const SlotRow& row : b.description->slots) {
    const TargetSpec& t = row.kind->target;
    if (!t.name) continue;
    // The first row naming a target decides its position, size and ring; a later row's values are
    // ignored.
    if (b.targets.contains(t.name)) continue;  // two tools on one target share it
    mv::BoxCollider2D* c = prefab::TargetCollider(b.targetsRoot, t.name, t.at(b.patient), t.size);
    if (t.ring) parts::Art(&c->gameObject(), "Ring", t.ring, {0, 0}, t.size);
    b.targets[t.name] = &c->gameObject();
  }
}

void Machines(GameplayBuild& b) {
  // The rows' flags are OR-ed first, so a machine asked for twice is built once: kCheckBar (1) and
  // kPressureMachine (4) give 5, and the other two pointers stay null.
  unsigned needed = 0;
  for (const SlotRow& row : b.description->slots) needed |= row.kind->machines;
  if (needed & kTemperatureDisplay) b.temperature = parts::TemperatureDisplay(b.canvas);
  if (needed & kEcgMonitor) b.ecg = parts::EcgMonitor(b.canvas);
  if (needed & kPressureMachine) b.pressureMachine = parts::PressureMachine(b.canvas);
  if (needed & kCheckBar) b.bar = parts::CheckBar(b.canvas);
}

mv::GameObject* BuildRoom(mv::Scene& scene, Room room, int patient) {
  switch (room) {
    case Room::Ward: return parts::Ward(scene, patient);
    case Room::OperatingTable: break;  // BuildSurgery's own
  }
  return parts::Ward(scene, patient);
}

}  // namespace

GameplayBuild BuildGameplay(mv::Scene& scene, int patient, const GameplayDescription& d, const char* sceneName) {
  if (patient < 1 || patient > prefab::kPatientCount) {
    mv::Log::Error(std::string(sceneName) + ": there is no patient " + std::to_string(patient) + "; showing patient 1");
    patient = 1;
  }
  if (d.room == Room::OperatingTable) return BuildSurgery(scene, patient, d, sceneName);
  GameplayBuild b;
  b.scene = &scene;
  b.patient = patient;
  // The build keeps this address after returning, so the description must outlive it.
  b.description = &d;
  b.canvas = BuildRoom(scene, d.room, patient);
  PatientTargets(b);
  Machines(b);

  // The tray, and each row's tool in its slot.
  b.slots = prefab::ToolTray(b.canvas, {.slots = static_cast<int>(d.slots.size())}).slots;
  // Indexed like the slots; a row whose tool was not placed keeps null here, and its over hook
  // receives that null.
  std::vector<DragTool*> tools(d.slots.size(), nullptr);
  for (std::size_t i = 0; i < d.slots.size(); ++i) {
    const SlotRow& row = d.slots[i];
    if (!row.kind->place) continue;
    const prefab::ToolParts parts = prefab::ToolObject(b.slots[i], row.kind->look);
    if (!parts.tool) continue;
    tools[i] = row.kind->place(b, parts, row);
    if (!tools[i]) continue;
    // Set after the place hook, so it replaces any return position the hook chose.
    tools[i]->returnPosition = {0, row.kind->look.y, 0};
    prefab::BindDragEvents(parts, tools[i]);
  }

  // The hints in the tools' order, over everything placed so far; the manager.
  std::vector<prefab::HintSpec> hints;
  for (const SlotRow& row : d.slots) hints.push_back(row.hint);
  b.hints = prefab::HintSet(b.canvas, hints);
  b.manager = prefab::ToolManager(b.canvas, b.slots, b.hints);

  // What the tools show above the play.
  for (std::size_t i = 0; i < d.slots.size(); ++i)
    if (d.slots[i].kind->over) d.slots[i].kind->over(b, tools[i], d.slots[i]);

  // The shared tail.
  prefab::SlowdownPopup(b.canvas);
  parts::Story(b.canvas, d.story);
  prefab::SettingsControl(b.canvas);
  prefab::QuitPopup(b.canvas, false);
  prefab::AdsLayer(scene);
  prefab::ScreenFade(scene);
  return b;
}

}  // namespace medivane::scenes
