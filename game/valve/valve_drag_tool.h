#pragma once
// The base of the valve popup's tools: family A drag tools (see
// game/tools/drag_tool.h) bound to the popup's VALVE_Tools.
//
//   BeginDrag   (tag not "Untagged") the tool's own picture change, canMove,
//               idle pulse off, the popup's hint 0 on
//   Drag        follows the pointer once canMove is set
//   EndDrag     back to returnPosition in 0.25 s, ChangeImages by name 0.26 s
//               later, idle pulse on, hint 0 off
//
// A tool is taken only when both names fit: the target's object name and the
// tool's own object name ("bottomSpray" on "damagedValve", ...), so a tool
// object the popup names otherwise is never taken. Snaps are 0.2 s, local,
// linear, the turn to a fixed z angle going the short way round.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween.h"
#include "game/tools/managed_drag_tool.h"
#include "game/valve/valve_tools.h"

namespace medivane {

class VALVE_DragTool : public ManagedDragTool<VALVE_Tools> {
 public:
  // The valve's collider: the spray, the clip, the scissors, the new pipe
  // and the dropper are all taken by it.
  static constexpr const char* kValveName = "damagedValve";
  static constexpr double kSnapSeconds = 0.2;

 protected:
  VALVE_DragTool() : ManagedDragTool<VALVE_Tools>(kFamilyA) {}
  VALVE_DragTool(const VALVE_DragTool&) = default;

  // The object name the popup gives this tool, and its target's.
  virtual std::string_view OwnName() const = 0;
  virtual std::string_view TargetObjectName() const { return kValveName; }

  std::string_view TargetName() const override {
    return gameObject().name == OwnName() ? TargetObjectName() : std::string_view{};
  }
  int HintIndex() const override { return 0; }

  // Moves (local) to `at` and turns (local) to `degrees`, each in 0.2 s, linear.
  void SnapTo(mv::Vec3 at, float degrees) {
    mv::Tween::MoveLocal(&gameObject(), at, kSnapSeconds).Ease(mv::Ease::Linear);
    TiltLocal(degrees, kSnapSeconds, mv::Ease::Linear);
  }
  static void SwitchCollider(mv::GameObject& g, bool on) {
    if (auto* c = g.GetComponent<mv::BoxCollider2D>()) c->SetEnabled(on);
  }
  // Entry i of a list of scene objects, or null (logged) when the scene left it out.
  mv::GameObject* EntryOf(const std::vector<mv::Ref<mv::GameObject>>& list, std::size_t i, const char* field) const {
    if (i < list.size() && list[i]) return list[i].get();
    mv::Log::Error(std::string(TypeName()) + ": " + field + " has no entry " + std::to_string(i));
    return nullptr;
  }
  static void ShowImage(mv::GameObject* g, bool on) {
    if (!g) return;
    if (auto* image = g->GetComponent<mv::Image>()) image->SetEnabled(on);
  }
};

}  // namespace medivane
