#pragma once
// A wound on the heart wall (tagged "_TubeDirt") that the gel tube covers
// with paste. EnablePaste, from the tube once it has squeezed: the paste
// shows over the wound, both fade away over 1.5 s (unscaled time), and then
// a burst of sparkles marks the wound as mended. The tube disables the
// wound's collider as it snaps on, so a mended wound takes no second tube.
#include "engine/core/behaviour.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/image.h"
#include "game/shell/sound_controller.h"

namespace medivane {

class HER_TubeInjury : public mv::Behaviour {
  MV_SCRIPT(HER_TubeInjury)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HER_TubeInjury>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> hint;      // marks the wound while the tube is held
  mv::Ref<mv::GameObject> particle;  // the burst once mended (inactive)
  mv::Ref<mv::Image> imgOfPaste;     // the paste; its object inactive at first

  // ---- taken at start ----
  mv::Ref<mv::BoxCollider2D> _boxCollider2D;
  mv::Ref<mv::Image> imgOfThis;  // the wound picture
  mv::Ref<SoundController> _sc;

  void Start() override;

  void EnablePaste();
  void EnableParticle();

  static constexpr const char* kTag = "_TubeDirt";
  static constexpr double kFadeSeconds = 1.5;
};

}  // namespace medivane
