#pragma once
// A gameplay scene is a description: the room, the nurse's story and one row
// per tool slot in play order. BuildGameplay reads it and lays the scene out
// in one order for every gameplay:
//
//   the room (its background, the patient, the bed)
//   the targets of every row on the patient, and the machines the rows need
//   the tray, and each row's tool in its slot, wired to what it needs
//   the hints in row order, the tool manager
//   what each tool shows above the play (report cards, close-ups, a pump)
//   the slow-down popup, the nurse's story, the settings, the quit popup,
//   the ads layer and the screen fade
//
// A row is a tool kind (a value naming the tool's script, its pictures, its
// target and how it is wired; see ward_tools.h), its hint and its options.
// The tools keep their own hand-offs (each names the slot it brings in
// next); the rows only put the slots in that order, and a test holds every
// description against the hand-offs.
//
//   const GameplayDescription kCheckUp{
//       .room = Room::Ward,
//       .story = "Hello! Before your surgery we check your breath, heart, pressure and more.",
//       .gameplays = {2, 3, 4, 5},
//       .slots = {{&tools::kOxygenMask, Arrow(kMouth + Vec2{0, 30})},
//                 {&tools::kStethoscope, Arrow(kChestPiece)},
//                 ...}};
//   BuildGameplay(scene, patient, kCheckUp);
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "game/scenes/tool_prefabs.h"

namespace medivane {
class DragTool;
class SP_Bar;
class SP_BPMachine;
class SP_ECG;
}  // namespace medivane

namespace medivane::prefab::surgery {
struct SurgeryParts;
}  // namespace medivane::prefab::surgery

namespace medivane::scenes {

struct GameplayBuild;
struct SlotRow;

enum class Room {
  Ward,           // the patient sitting up in the ward bed
  OperatingTable, // the patient lying on the operating table, the chest in the middle
};

// Shared machines of the ward that tools work with; a kind asks for those it
// needs and the room builds each once, under the tray.
enum Machine : unsigned {
  kNoMachine = 0,
  kCheckBar = 1u << 0,
  kEcgMonitor = 1u << 1,
  kPressureMachine = 1u << 2,
  kTemperatureDisplay = 1u << 3,
};

// The collider a tool is dropped on, on the patient. `at` is where the
// collider's centre lies for a patient (the tool snaps to a fixed place on
// it, so it lies off the spot the tool works on).
struct TargetSpec {
  const char* name = nullptr;  // null: the tool finds its target elsewhere
  mv::Vec2 (*at)(int patient) = nullptr;
  mv::Vec2 size{160, 160};
  const char* ring = nullptr;  // a faint picture on the target, or none
};

struct ToolKind {
  const char* script;       // the tool's script type, as it names itself
  prefab::ToolSpec look;    // the tool object's name, pictures and sizes
  TargetSpec target;
  unsigned machines = kNoMachine;
  // What the tool itself says, by gameplay: the slot its return step brings
  // in next (kEndsScene when it ends the scene) and the hint it shows.
  int (*handOff)(int gameplay);
  int (*hint)(int gameplay);
  // Adds the script to the tool object BuildGameplay made from `look` and
  // sets the parts it needs that stand already (targets, machines, its own
  // pieces under the hints). Null for a kind placed by `over` alone.
  DragTool* (*place)(GameplayBuild& build, const prefab::ToolParts& parts, const SlotRow& row) = nullptr;
  // Builds what the tool shows above the play once the tray, the hints and
  // the manager stand (and, without `place`, the tool itself in its slot,
  // build.SlotOf(row)); null when it shows nothing there.
  void (*over)(GameplayBuild& build, DragTool* tool, const SlotRow& row) = nullptr;
};

struct SlotOptions {
  // A report card that scales in after the tool's reading (the sprite), or none.
  const char* reportCard = nullptr;
  // The tool lies in the previous row's slot, after that row's tool (the
  // surgery's slot 5 holds the retractor, then the membrane tool, and the
  // manager names that slot twice).
  bool sharesSlot = false;
};

struct SlotRow {
  const ToolKind* kind = nullptr;
  prefab::HintSpec hint{};
  SlotOptions options{};
};

struct GameplayDescription {
  Room room = Room::Ward;
  const char* story = "";
  // The gameplays the scene serves (the tools' hand-offs depend on it).
  std::vector<int> gameplays;
  std::vector<SlotRow> slots;
};

// What has been built so far; the kinds' hooks read and add to it.
struct GameplayBuild {
  mv::Scene* scene = nullptr;
  int patient = 1;
  mv::GameObject* canvas = nullptr;
  mv::GameObject* targetsRoot = nullptr;                  // "PatientTargets"
  std::map<std::string, mv::GameObject*, std::less<>> targets;  // by collider name
  SP_Bar* bar = nullptr;
  SP_ECG* ecg = nullptr;
  SP_BPMachine* pressureMachine = nullptr;
  mv::Text* temperature = nullptr;
  std::vector<mv::GameObject*> slots;
  std::vector<mv::GameObject*> hints;
  prefab::ToolManagerParts manager;
  // The operating room's parts (Room::OperatingTable only).
  prefab::surgery::SurgeryParts* surgery = nullptr;

  const GameplayDescription* description = nullptr;

  // The target of that name (logged when the scene has none).
  mv::GameObject* Target(const char* name) const;
  // The tray slot of one of the description's rows.
  mv::GameObject* SlotOf(const SlotRow& row) const;
};

// Hint helpers for the rows.
inline prefab::HintSpec Arrow(mv::Vec2 at) { return {prefab::HintKind::Arrow, at}; }
inline prefab::HintSpec Hand(mv::Vec2 at) { return {prefab::HintKind::Hand, at}; }

// Builds the whole scene for `patient` (1..5; another number is logged and
// built as patient 1). `sceneName` names the scene in messages.
GameplayBuild BuildGameplay(mv::Scene& scene, int patient, const GameplayDescription& description,
                            const char* sceneName);

// The operating room's builder (surgery_scene.cpp), which BuildGameplay
// hands a Room::OperatingTable description to.
GameplayBuild BuildSurgery(mv::Scene& scene, int patient, const GameplayDescription& description,
                           const char* sceneName);

// The descriptions of the gameplay scenes, for the builders and the tests
// that hold them against the tools.
const GameplayDescription& CheckUpDescription();  // "SurgeryPreperation_<n>"
const GameplayDescription& AnginaDescription();   // "Angina_Char<n>"
const GameplayDescription& SurgeryDescription();  // "5_HeartTransplant"

}  // namespace medivane::scenes
