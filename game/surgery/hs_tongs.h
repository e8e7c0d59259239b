#pragma once
// The tongs of the heart repair and the transplant (slot 8, twice).
//
// First use: put on the heart ("TongCollider") they grip it; a quarter of a
// second later the heart hangs in them and the finger carries both to the
// hand tray ("Handtray"), which came in meanwhile. There the tongs lay the
// heart down, the tray leaves with it and the heart-lung machine comes in;
// the tongs wait in their slot, hidden on the left (x -500), and the
// massage target comes on 8.1 s after the tray was touched.
// Second use (slot 8 again, after the vessels are sewn): put on the heart
// ("TongMassageCollider") they squeeze it for 3 s, the fresh beat starts,
// and 3 s later the membrane tool comes in (slot 5).
//
//   enabled -> held -> gripping (0.25 s) -> carrying the heart -> on the tray
//   (3.1 s) -> waiting at x -500 -> enabled -> held -> massaging (3 s + 2 s)
//   -> back and slid out
#include <string_view>

#include "engine/physics/box_collider_2d.h"
#include "game/surgery/heart_animation.h"
#include "game/surgery/hs_drag_tool.h"
#include "game/surgery/hs_handtray.h"

namespace medivane {

class HS_HeartMachine;

class HS_Tongs : public HS_DragTool {
  MV_SCRIPT(HS_Tongs)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_Tongs>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> bad_heart;                   // the heart in the chest (Heart_Animation)
  mv::Ref<mv::BoxCollider2D> TongMassgeHeartCollider;  // "TongMassageCollider", off until the heart is out
  mv::Ref<mv::GameObject> tong_hint;                   // shown while the tongs are held

  // ---- found at start ----
  mv::Ref<mv::GameObject> tong_inpos;  // the moving tool's first child: the gripping picture (ScaleTween)
  mv::Ref<HS_Handtray> _tray;
  mv::Ref<HS_HeartMachine> _heartmachine;
  mv::Ref<Heart_Animation> _heartani;  // bad_heart's

  void Start() override;
  void ChangeImages() override;

  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;
  void OnTriggerStay2D(mv::BoxCollider2D& other) override;

  // Called by name 0.25 s after the grip: the heart hangs in the tongs.
  void AfterCollision();
  mv::Routine PutHeartOnTray();
  mv::Routine MassageHeart();
  void TongBack();

  static constexpr const char* kHeartTarget = "TongCollider";
  static constexpr const char* kTrayTarget = "Handtray";
  static constexpr const char* kMassageTarget = "TongMassageCollider";
  static constexpr int kSlot = 8;
  // The massage ends with the membrane tool (the first use hands on to the
  // heart-lung machine, which names no slot).
  static int NextSlot(int /*gameplay*/) { return 5; }
  static constexpr float kWaitingX = -500;  // where the tongs wait after laying the heart down

 protected:
  std::string_view TargetName() const override { return {}; }
  bool FollowsPointer() const override;
  mv::Vec3 PickUpScale() const override { return {-1, 1, 1}; }
  void ShowToolHint() override;
  void HideToolHint() override;

 private:
  void Touch(mv::BoxCollider2D& other);
  void Grip(mv::BoxCollider2D& target);
  void OntoTray(mv::BoxCollider2D& tray);
  void Massage(mv::BoxCollider2D& target);
  void ShowGrip(bool gripping);
  bool Carrying() const;
};

}  // namespace medivane
