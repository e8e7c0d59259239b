#pragma once
// The heart-block popup's vacuum: its nozzle held on a clot of the close-up
// (tagged "VaccumColliderTag") for 3 s sucks it out. The clot wobbles while
// the vacuum is on it; once sucked it shrinks into the nozzle and a bulge
// runs down the hose. A try broken off before the time is up costs more:
// the next clot (or the same one) then needs 5 s. The vacuum stays in the
// player's hand, locked for the second of each suck; once the close-up's
// vacuum clots (sucker_coll) are all out it goes home and leaves the tray,
// and the next tool comes.
#include <vector>

#include "game/heartblock/hb_drag_tool.h"

namespace medivane {

class HB_Vacumm : public HB_DragTool {
  MV_SCRIPT(HB_Vacumm)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HB_Vacumm>& m);

  // ---- scene data ----
  std::vector<mv::Ref<mv::GameObject>> vacumm_hints;  // its two hint objects

  // ---- set by code ----
  mv::Ref<mv::GameObject> sucker_bulge;  // at start: the moving tool's second child
  float timer = kSuckSeconds;            // time still needed
  bool isStartTimer = false;             // the timer runs
  int collision_no = 0;                  // clots sucked
  int total_collisions = 0;              // clots to suck, from the close-up

  void Start() override;
  void Update() override;
  void OnTriggerStay2D(mv::BoxCollider2D& other) override;
  void OnTriggerExit2D(mv::BoxCollider2D& other) override;

  mv::Routine SuckerAnimation(mv::Ref<mv::GameObject> target);
  void VaccumBack();

  static constexpr float kSuckSeconds = 3;
  static constexpr float kRetrySeconds = 5;
  // Where a sucked clot goes (local to the vacuum): the nozzle.
  static constexpr mv::Vec3 kNozzle{-100, 250, 0};
  // The bulge's resting place on the hose and where it runs to (local to the moving tool).
  static constexpr mv::Vec3 kBulgeRest{-8, -100, 0};
  static constexpr mv::Vec3 kBulgeEnd{-8, -800, 0};

 protected:
  std::vector<mv::Ref<mv::GameObject>>& OwnHints() override { return vacumm_hints; }
};

}  // namespace medivane
