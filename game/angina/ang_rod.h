#pragma once
// The balloon rod of the angina gameplay (slot 5, hint 5): a catheter pushed
// into the patient's blocked artery (the collider "RodCollider"). On contact
// the close-up of the artery grows in, the catheter slides in with its
// balloon and stent mesh, and the pump comes in. Each press of the pump's
// button widens the stent and the balloon by 0.1 (x scale) and flattens the
// two fat deposits by 0.1 (y scale, while above 0); the first press that
// finds the stent open (x scale 1 or more) sends the pump away and shows the
// OK button. OK deflates the balloon, leaves the stent in the artery, pulls
// the catheter out, lets the blood flow and, 5 s later, opens the well-done
// popup. Its done button unlocks gameplay 2 the first time (showing the
// gift, whose tap leads on) and afterwards leads back to patient selection
// itself.
//
// Scene layout the rod relies on: rodPopup > (artery) > rod (the catheter,
// PositionTween) > baloon and jaali side by side, so that the balloon's
// grandparent is the artery the stent stays in.
#include <string_view>

#include "engine/core/behaviour.h"
#include "game/tools/sp_drag_tool.h"
#include "game/common/scene_names.h"

namespace medivane {

class ANG_rod : public SP_DragTool {
  MV_SCRIPT(ANG_rod)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<ANG_rod>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> rodPopup;       // the close-up: ScaleTween (in) and PositionTween (away)
  mv::Ref<mv::GameObject> rod;            // the catheter in the close-up: PositionTween (in)
  mv::Ref<mv::GameObject> jaali;          // the stent mesh; its x scale grows while pumping
  mv::Ref<mv::GameObject> baloon;         // the balloon; grows with the stent
  mv::Ref<mv::GameObject> charbi1;        // the fat deposits; their y scale shrinks while pumping
  mv::Ref<mv::GameObject> charbi2;
  mv::Ref<mv::GameObject> pumpObj;        // the pump: PositionTween (in)
  mv::Ref<mv::GameObject> pumpCover;      // the pump's button
  mv::Ref<mv::GameObject> okButton;       // its image is off until the stent is open
  mv::Ref<mv::GameObject> bloodParticle;  // a ParticleEffect: the blood flows again
  mv::Ref<mv::GameObject> donePopup;      // the well-done popup (PanelAnimation)
  mv::Ref<mv::GameObject> gift;           // optional: the gift of the first completion

  // ---- operations bound to scene buttons ----
  void StrechGandagi();                    // the pump button
  void CompressGandagi();                  // the OK button
  void DoneClick(mv::GameObject* button);  // the done button, which passes itself
  // Called by name 1.4 s after OK.
  void MoveBackRod();

  // Step sequences, started by name.
  mv::Routine EnablePopup();
  mv::Routine PumpScaleDown();
  mv::Routine MoveBackPopup();
  mv::Routine ChangeScene();

  // True once a press found the stent open (the pump has gone).
  bool pumpingDone() const { return pumpingDone_; }

  static constexpr const char* kTarget = "RodCollider";
  static constexpr int kSlot = 5;
  // The last tool of gameplay 1: it ends the scene with the well-done popup.
  static int NextSlot(int /*gameplay*/) { return kEndsScene; }
  static int HintFor(int /*gameplay*/) { return kSlot; }
  static constexpr const char* kNextScene = scene_names::kCharacterSelection;
  static constexpr mv::Vec3 kPlacedAt{4, -77, 0};  // local to the target
  static constexpr float kPumpStep = 0.1f;
  static constexpr float kOpenScale = 1.0f;        // the stent's x scale that ends pumping
  static constexpr mv::Vec3 kDeflated{0.29f, 1, 1};
  static constexpr double kDeflateSeconds = 1.0;
  static constexpr double kRodOutDelay = 1.4;

 protected:
  std::string_view TargetName() const override { return kTarget; }
  int HintIndex() const override { return kSlot; }
  void OnDrop(mv::GameObject& target) override;

 private:
  static void Widen(mv::GameObject& g);
  static void Flatten(mv::GameObject& g);

  bool pumpingDone_ = false;
  bool released_ = false;
};

}  // namespace medivane
