#pragma once
// The membrane tool in place (jhilri_inpos, the first child of the membrane
// tool's moving tool): a press on it moves the tool and the flap or lung it
// lies on together, sends the tool back to its slot 0.7 s later and, once
// both sides of the turn are done, starts what comes next:
//
//   the flaps aside    -> the lung targets, slot 6 after 1 s
//   the lungs aside    -> the lung-back targets; the popup at once (2, 3) or slot 7 after 1 s (4, 5)
//   the lungs back     -> the membrane-back targets; the hand tray with the rib piece after 1 s
//   the flaps back     -> the retractor's handle takes presses again
//
// After a turn's second side the tool slides out 1.4 s after the press; the
// next EnableTool of its slot brings it back.
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/shell/sound_controller.h"
#include "game/surgery/hs_handtray.h"
#include "game/surgery/hs_jhilri.h"
#include "game/surgery/hs_popup_manager.h"
#include "game/surgery/hs_strecher.h"
#include "game/surgery/hs_tools.h"

namespace medivane {

class HS_JhilriAnimation : public mv::Behaviour {
  MV_SCRIPT(HS_JhilriAnimation)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<HS_JhilriAnimation>& m);

  // ---- scene data ----
  mv::Ref<mv::GameObject> tray_jhilri;                 // the membrane tool's object
  mv::Ref<mv::GameObject> jhilri_left, jhilri_right;   // the membrane flaps
  mv::Ref<mv::GameObject> lung_left, lung_right;       // the lungs
  // The target groups of turns 0 to 3; the later three wait inactive.
  mv::Ref<mv::GameObject> jhilri_coll, lung_coll, lungback_coll, jhilriback_coll;

  // ---- set by presses ----
  bool jhilri_l = false, jhilri_r = false;
  bool lung_l = false, lung_r = false;
  bool lungback_l = false, lungback_r = false;
  bool jhilriback_l = false, jhilriback_r = false;
  mv::Ref<mv::GameObject> parent;  // what the tool lay on at the last press

  // ---- found at start (the retractor once the membrane is back) ----
  mv::Ref<HS_Jhilri> _jhilriScript;
  mv::Ref<HS_Handtray> _tray;
  mv::Ref<HS_Strecher> _strecher;
  mv::Ref<HS_Tools> _manager;
  mv::Ref<SoundController> _sc;
  mv::Ref<HS_PopupManager> _popupManager;

  void Start() override;

  // A press on the placed tool.
  void JhilriClick();
  void CheckRemoveJhilri();
  void CheckRemoveLungs();
  void CheckLungsBack();
  void CheckJhilriBack();
  // Step sequence: EnableTool(slot) a second later.
  mv::Routine NextTool(int slot);

  // What a press does on the target it finds the tool on.
  struct Move {
    const char* on;                                  // the target's name
    const char* log;
    bool HS_JhilriAnimation::*flag;
    mv::Vec3 toolTo;                                 // local to the target
    mv::Ref<mv::GameObject> HS_JhilriAnimation::*piece;
    mv::Vec3 pieceTo;                                // local to the piece's own parent
    void (HS_JhilriAnimation::*check)();
    mv::Ref<mv::GameObject> HS_JhilriAnimation::*particlesOn;
    mv::Vec2 particlesAt;
  };
  static const Move* MoveFor(std::string_view target);

  static constexpr double kMoveSeconds = 0.5;
  static constexpr double kMoveOutAfter = 1.4;
  static constexpr double kNextToolAfter = 1.0;
  static constexpr double kTrayAfter = 1.0;
};

}  // namespace medivane
