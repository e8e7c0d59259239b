#pragma once
// The heart-block popup's laser: held over a clot of the close-up (tagged
// "LaserColliderTag") for 3 s, it burns it away; the clot shrinks to
// nothing and its marker goes. It stays in the player's hand the whole time
// (held larger, at 1.4, and turned a quarter so the beam points down), its
// beam blinking while it is on a clot. Leaving a clot keeps the time spent,
// so it counts towards the next try. Once the close-up's laser clots
// (laser_coll) are all burnt, it goes home and leaves the tray, and the
// next tool comes.
#include <vector>

#include "engine/ui/image.h"
#include "game/heartblock/hb_drag_tool.h"

namespace medivane {

class HB_Laser : public HB_DragTool {
  MV_SCRIPT(HB_Laser)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HB_Laser>& m);

  // ---- scene data ----
  std::vector<mv::Ref<mv::GameObject>> laser_hints;  // its two hint objects

  // ---- set by code ----
  mv::Ref<mv::Image> beam;     // at start: the image of the moving tool's first child
  float timer = kBurnSeconds;  // time still needed on the current clot
  bool isCollided = false;     // on a clot now
  int collision_no = 0;        // clots burnt
  int total_collisions = 0;    // clots to burn, from the close-up

  void Start() override;
  void Update() override;
  void OnTriggerStay2D(mv::BoxCollider2D& other) override;
  void OnTriggerExit2D(mv::BoxCollider2D& other) override;

  mv::Routine LaserBlinkAnimE();
  void LaserBack();

  static constexpr float kBurnSeconds = 3;
  static constexpr float kHeldScale = 1.4f;
  static constexpr float kHeldAngle = 90;

 protected:
  std::vector<mv::Ref<mv::GameObject>>& OwnHints() override { return laser_hints; }
  mv::Vec3 PickUpScale() const override { return {kHeldScale, kHeldScale, kHeldScale}; }
  void OnPickedUp() override;
  void OnLetGo() override;
};

}  // namespace medivane
