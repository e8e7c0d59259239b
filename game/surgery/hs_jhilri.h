#pragma once
// The membrane tool (the second tool of slot 5; slot 6 names the same slot).
// One tool does four jobs, one per `turn`:
//
//   turn  job                          targets                                   then
//   0     pull the membrane flaps aside "JhilriCollider_left" / "_right"          slot 6 (this tool again)
//   1     move the lungs aside          "LungCollider_left" / "_right"            the popup (2, 3) or slot 7 (4, 5)
//   2     put the lungs back            "LungBack_left" / "LungBack_right"        the hand tray with the rib piece
//   3     put the membrane flaps back   "JhilriBack_left" / "JhilriBack_right"    the retractor's handle again
//
// Each turn has a left and a right side, done one after the other in either
// order: the tool is dragged onto a side's target, where it is taken and
// shown in place (jhilri_inpos, the moving tool's first child), and a press
// on it moves it together with the flap or lung; 0.7 s later it goes back
// into its slot for the other side. The press and what it moves belong to
// HS_JhilriAnimation, on jhilri_inpos.
//
// The moving tool stays active all along: the held picture and the picture
// in place are shown and hidden by their images, so the step sequences of
// HS_JhilriAnimation keep running while the tool lies in the tray.
#include <string_view>

#include "engine/core/math.h"
#include "game/surgery/hs_drag_tool.h"

namespace medivane {

class HS_Jhilri : public HS_DragTool {
  MV_SCRIPT(HS_Jhilri)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_Jhilri>& m);

  // ---- scene data ----
  int turn = 0;  // the current job, 0..3; HS_JhilriAnimation moves it on
  // The two hints of each turn (shown while the tool is held in that turn).
  mv::Ref<mv::GameObject> jhilriremove_hint_l, jhilriremove_hint_r;
  mv::Ref<mv::GameObject> lungsremove_hint_l, lungsremove_hint_r;
  mv::Ref<mv::GameObject> lungback_hint_l, lungback_hint_r;
  mv::Ref<mv::GameObject> jhilriback_hint_l, jhilriback_hint_r;

  // ---- found at start ----
  mv::Ref<mv::GameObject> jhilri_inpos;  // the moving tool's first child: the tool in place

  // ---- set by code ----
  // The two membrane targets take the tool only while it is set: for 0.1 s
  // after one of them took it, the other is ignored.
  bool toolMove = true;

  void Start() override;

  // Tray picture shown, the held picture and the picture in place off, the
  // scale back to (1, 1, 1) and the tool's own collider on again.
  void ChangeImages() override;

  // The drop, by the name of the target that touches the held tool.
  void OnTriggerEnter2D(mv::BoxCollider2D& other) override;
  void OnTriggerStay2D(mv::BoxCollider2D& other) override;

  // Step sequence (started by name by a press): 0.7 s with the organ piece,
  // then back into the slot in 0.25 s and the tray picture 0.25 s later.
  mv::Routine JhilriBack();
  // Called by name 1.4 s after a turn's second side: the tool slides out.
  void MoveOut();
  // Step sequence: toolMove again 0.1 s after a membrane target took the tool.
  mv::Routine WaitForSec();

  // What a turn's second side brings in, by gameplay: slot 6 after the
  // membrane; after the lungs slot 7 in gameplays 4 and 5 and the popup in 2
  // and 3 (kEndsScene: no slot); none after the lungs come back (the hand
  // tray follows) nor after the membrane (the retractor's handle).
  static int NextSlot(int turn, int gameplay);

  // One target of the tool: where the tool lies on it and how it faces.
  struct Pose {
    const char* target;
    bool membrane;       // one of the two membrane targets (toolMove holds them)
    const char* log;
    mv::Vec3 snap;       // local to the target
    float scaleX;        // -1: the pose is mirrored
  };
  static const Pose* PoseOn(std::string_view target);

  static constexpr double kSnapSeconds = 0.1;
  static constexpr double kBackWait = 0.7;
  static constexpr double kBackSeconds = 0.25;
  static constexpr double kToolMoveLock = 0.1;

 protected:
  // The eight targets are told apart in the drop itself.
  std::string_view TargetName() const override { return {}; }
  void ShowHeldPicture() override;
  void ShowToolHint() override;
  void HideToolHint() override;

 private:
  void TryTakeOn(mv::BoxCollider2D& other);
  void SetTurnHints(bool on);
  static void SetImage(mv::GameObject* g, bool on);
};

}  // namespace medivane
