#pragma once
// The needle of a sewing tool (HS_Sew's moving tool, named "moving_sew" for
// the vessels, "moving_stitchsew" for the skin). It carries its own Body and
// a small collider at its point, so a stitch is made where the point meets
// a target: a vessel (tag "SewVeinColliderTag") for the vessel needle, a
// point of the skin cut (tag "SewCutColliderTag") for the skin needle; each
// needle ignores the other's targets.
//
// A stitch: the needle settles on the target at (5, -62) (its point on the
// target), dips to z 12 and back, the target's stitch picture (its first
// child) shows and its hint (second child) goes dark; 0.61 s after the
// touch the needle is free again ("MovingToolsTag") and is dragged on to the
// next target from where it lies. The first stitch untags the tray tool
// for good, and the first vessel switches the skin tool to its skin hints.
//
// After the 4th vessel (the vessel group then moves with the heart) or the
// 7th skin stitch the needle goes back into its tray tool, the tool slides
// out and the next slot comes in: 8, the tongs for the heart massage, or
// 12, the antiseptic bottle.
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/physics/box_collider_2d.h"
#include "game/shell/sound_controller.h"
#include "game/surgery/hs_sew.h"
#include "game/surgery/hs_tools.h"

namespace medivane {

class HS_SewCollision : public mv::Behaviour {
  MV_SCRIPT(HS_SewCollision)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_SewCollision>& m);

  // ---- found at start ----
  mv::Ref<mv::GameObject> tray_sew;  // this object's parent: the HS_Sew tool
  mv::Ref<HS_Sew> _sew;              // the skin-stitching tool (HS_Sew::SkinTool)
  mv::Ref<HS_Tools> _manager;
  mv::Ref<SoundController> _sc;
  // ---- scene data ----
  mv::Ref<mv::GameObject> heart;     // the sewn vessel group is attached to it
  // ---- set by code ----
  int sew = 0;                       // stitches made by this needle

  void Start() override;

  // Bound to the needle's own drag: it follows the pointer unless it is
  // stitching or back in the tray ("Untagged").
  void Drag();
  // The stitch handler.
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;
  mv::Routine SewAnimation(mv::Ref<mv::GameObject> target);
  mv::Routine SewBack();

  bool IsVesselNeedle() const { return gameObject().name == HS_Sew::kVesselNeedle; }
  bool IsSkinNeedle() const { return gameObject().name == HS_Sew::kSkinNeedle; }

  static constexpr const char* kVeinTag = "SewVeinColliderTag";
  static constexpr const char* kCutTag = "SewCutColliderTag";
  static constexpr int kVessels = 4;
  static constexpr int kSkinStitches = 7;
  // Where the needle sits on a target it sews (local to the target): its
  // point, drawn 62 above and 5 left of its centre, is on the target then.
  static constexpr mv::Vec3 kOnTarget{5, -62, 0};
  static constexpr mv::Vec2 kPoint{-5, 62};

  // The slot this needle's return brings in.
  static int NextSlot(std::string_view needle) { return HS_Sew::NextSlot(needle); }

 private:
  void Take(mv::GameObject& target);
};

}  // namespace medivane
