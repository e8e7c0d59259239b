#pragma once
// A drag tool bound to the tool manager of its scene (SP_Manager, VALVE_Tools,
// HS_Tools, HB_Manager, ...): it finds the one manager at start, shows and
// hides its hint through the manager's hint list (for managers that keep
// one), and has the common return step: wait, finish particles on the
// target, back into the slot, wait, pictures swapped back, next slot enabled.
//
// Only the parts a manager offers are used: a manager without ShowHint
// leaves hints to the tool (override ShowToolHint / HideToolHint), one
// without PlayFinishParticles(object) or EnableTool(int) leaves those steps
// of the return to the tool.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/script/arg.h"
#include "game/tools/drag_tool.h"

namespace medivane {

template <class Manager>
class ManagedDragTool : public DragTool {
 public:
  mv::Ref<Manager> _manager;  // found at start: the one in the scene

  void Start() override {
    DragTool::Start();
    _manager = SceneManagerOnce();
    if (!_manager)
      mv::Log::Error(std::string(TypeName()) + " on '" + gameObject().name + "': the scene has no " + Manager::kScriptName);
  }

  // The scene's manager. A popup's dozen tools all start in one frame, and
  // each walk of the whole scene for it costs more than the rest of that
  // frame: the one found is kept for the next tool while it is alive, active
  // and not on its way out (a scene holds one manager of a kind).
  static Manager* SceneManagerOnce() {
    static mv::Ref<Manager> found;
    Manager* m = found.get();
    if (!m || m->gameObject().destroyPending() || !m->gameObject().activeInHierarchy()) {
      m = mv::FindObjectOfType<Manager>();
      found = m;
    }
    return m;
  }

  // What the return step does, in this order: wait `waitBefore`; finish
  // particles on `finishOn`; back into the slot in `moveSeconds` (rotating
  // to z 0 too when `rotateBack`); wait `waitAfter`; ChangeImages;
  // EnableTool(nextSlot) on the manager (none when nextSlot is negative: the
  // tool goes on itself, e.g. with the scene's end).
  struct ReturnPlan {
    double waitBefore = 0;
    mv::Ref<mv::GameObject> finishOn{};
    bool rotateBack = false;
    double moveSeconds = 0.3;
    double waitAfter = 0.3;
    int nextSlot = -1;
  };

 protected:
  explicit ManagedDragTool(const Protocol& protocol = kFamilyA) : DragTool(protocol) {}
  ManagedDragTool(const ManagedDragTool&) = default;

  // The tool's index in the manager's hint list; negative: it shows none.
  virtual int HintIndex() const { return -1; }

  void ShowToolHint() override {
    if constexpr (requires(Manager& m) { m.ShowHint(0); })
      if (HintIndex() >= 0) _manager->ShowHint(HintIndex());
  }
  void HideToolHint() override {
    if constexpr (requires(Manager& m) { m.DisbaleHint(0); })
      if (HintIndex() >= 0) _manager->DisbaleHint(HintIndex());
  }

  // Starts the manager's "Pop" on this tool object (the step sequence runs
  // on the manager, so stopping the tool's own sequences does not stop it).
  void PopOnManager() { _manager->StartCoroutine("Pop", {mv::Arg(&gameObject())}); }
  void PopOnManager(mv::GameObject& target) { _manager->StartCoroutine("Pop", {mv::Arg(&target)}); }

  void EnableNext(int slot) {
    if constexpr (requires(Manager& m) { m.EnableTool(0); })
      _manager->EnableTool(slot);
    else
      mv::Log::Error(std::string(TypeName()) + ": " + Manager::kScriptName + " takes no slot number");
  }

  // The common return step; a tool's own return step (ThermBack, BPBack, ...)
  // awaits it with its own waits: co_await ReturnStep({.waitBefore = 0.2, ...}).
  mv::Routine ReturnStep(ReturnPlan plan) {
    if (plan.waitBefore > 0) co_await mv::Wait(plan.waitBefore);
    if constexpr (requires(Manager& m, mv::GameObject* g) { m.PlayFinishParticles(g); })
      _manager->PlayFinishParticles(plan.finishOn.get());
    MoveBackIntoSlot(plan.rotateBack, plan.moveSeconds);
    if (plan.waitAfter > 0) co_await mv::Wait(plan.waitAfter);
    ChangeImages();
    if (plan.nextSlot >= 0) EnableNext(plan.nextSlot);
  }
};

}  // namespace medivane
