#pragma once
// The heart-repair popup's laser (the object "LaserFatBurner"): held over a
// fat deposit (tagged "_HeartFat") it fires, its beam blinking, and the fat
// fades while the laser stays on it (HER_Fat). Each burned fat tells the
// laser "FatRemoved"; after the third the laser goes home and tells the
// manager, which sends it off and brings in the syringe.
#include "engine/ui/image.h"
#include "game/heartrepair/her_grab_tool.h"

namespace medivane {

class HER_Laser : public HER_GrabTool {
  MV_SCRIPT(HER_Laser)
 public:
  HER_Laser() : HER_GrabTool(kTwoPictures) {}
  static void RegisterMethods(mv::MethodTableBuilder<HER_Laser>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> manager;  // carries HER_SubManager
  mv::Ref<mv::Image> imgLaserOn;    // the firing picture, blinked while burning

  // ---- set by code ----
  bool isEnter = false;  // over a fat deposit and firing
  int removeFatCount = 0;

  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;
  void OnTriggerExit2D(mv::BoxCollider2D& other) override;
  void FatRemoved();

  mv::Routine LaserAnimE();
  mv::Routine MoveBackE();

  static constexpr const char* kObjectName = "LaserFatBurner";
  static constexpr const char* kFatTag = "_HeartFat";

 private:
  std::uint64_t blink_ = 0;  // the running blink
  void StopBlink();
};

}  // namespace medivane
