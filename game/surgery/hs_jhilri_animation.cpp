/*
 * Answers the press on the placed tool and carries the job from turn to turn. JhilriClick finds
 * the target from the tool's parent, and the matching row of kMoves says which flag to set, where
 * the tool and the organ piece go and which check to run. A check does nothing until both flags of
 * its turn are set; then it prepares what comes next. The way back to the slot and out of it
 * belongs to HS_Jhilri, which is driven from here by method name.
 */
#include "game/surgery/hs_jhilri_animation.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/script/arg.h"
#include "engine/tween/tween.h"
#include "game/common/constans.h"
#include "game/surgery/hs_handtray.h"
#include "game/surgery/hs_jhilri.h"
#include "game/surgery/hs_popup_manager.h"
#include "game/surgery/hs_strecher.h"
#include "game/surgery/hs_tools.h"
#include "game/tools/tool_tags.h"

namespace medivane {

namespace {

using A = HS_JhilriAnimation;

// Each press: the tool and its flap or lung move together for 0.5 s.
const std::array<A::Move, 8> kMoves{{
    {"JhilriCollider_left", "Remove Left Jhilri", &A::jhilri_l, {-230, 140, 0}, &A::jhilri_left, {-320, 0, 0},
     &A::CheckRemoveJhilri, &A::jhilri_coll, {-90, 0}},
    {"JhilriCollider_right", "Remove Right Jhilri", &A::jhilri_r, {230, 140, 0}, &A::jhilri_right, {320, 0, 0},
     &A::CheckRemoveJhilri, &A::jhilri_coll, {180, 0}},
    {"LungCollider_left", "Remove Left Lung", &A::lung_l, {-167, 140, 0}, &A::lung_left, {-300, 50, 0},
     &A::CheckRemoveLungs, &A::jhilri_coll, {-100, 0}},
    {"LungCollider_right", "Remove Right Lung", &A::lung_r, {167, 140, 0}, &A::lung_right, {300, 50, 0},
     &A::CheckRemoveLungs, &A::jhilri_coll, {180, 0}},
    {"LungBack_left", "Bring Left Lung", &A::lungback_l, {210, 140, 0}, &A::lung_left, {-180, 50, 0},
     &A::CheckLungsBack, &A::lungback_coll, {-65, -30}},
    {"LungBack_right", "Bring right Lung", &A::lungback_r, {-205, 140, 0}, &A::lung_right, {180, 50, 0},
     &A::CheckLungsBack, &A::lungback_coll, {65, -30}},
    {"JhilriBack_left", "Bring Left Jhilri", &A::jhilriback_l, {278, 140, 0}, &A::jhilri_left, {-120, 50, 0},
     &A::CheckJhilriBack, &A::jhilriback_coll, {-70, 0}},
    {"JhilriBack_right", "Bring right Jhilri", &A::jhilriback_r, {-278, 140, 0}, &A::jhilri_right, {120, 50, 0},
     &A::CheckJhilriBack, &A::jhilriback_coll, {70, 0}},
}};

}  // namespace

void HS_JhilriAnimation::RegisterMethods(mv::MethodTableBuilder<HS_JhilriAnimation>& m) {
  m.Add("JhilriClick", &HS_JhilriAnimation::JhilriClick);
  m.Add("CheckRemoveJhilri", &HS_JhilriAnimation::CheckRemoveJhilri);
  m.Add("CheckRemoveLungs", &HS_JhilriAnimation::CheckRemoveLungs);
  m.Add("CheckLungsBack", &HS_JhilriAnimation::CheckLungsBack);
  m.Add("CheckJhilriBack", &HS_JhilriAnimation::CheckJhilriBack);
  m.Add("NextTool", &HS_JhilriAnimation::NextTool);
}

const HS_JhilriAnimation::Move* HS_JhilriAnimation::MoveFor(std::string_view target) {
  for (const Move& m : kMoves)
    if (target == m.on) return &m;
  return nullptr;
}

void HS_JhilriAnimation::Start() {
  if (tray_jhilri) _jhilriScript = tray_jhilri->GetComponent<HS_Jhilri>();
  if (!_jhilriScript) _jhilriScript = mv::FindObjectOfType<HS_Jhilri>();
  _tray = mv::FindObjectOfType<HS_Handtray>();
  _manager = mv::FindObjectOfType<HS_Tools>();
  _popupManager = mv::FindObjectOfType<HS_PopupManager>();
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
  if (!_jhilriScript) mv::Log::Error("HS_JhilriAnimation on '" + gameObject().name + "': no membrane tool (HS_Jhilri)");
}

void HS_JhilriAnimation::JhilriClick() {
  mv::GameObject& self = gameObject();
  if (self.CompareTag(tags::kUntagged)) return;
  mv::GameObject& tool = *tray_jhilri;
  parent = tool.parent();
  const Move* move = parent ? MoveFor(parent->name) : nullptr;
  // A tool that lies on none of the eight targets is left as it is, its tag included, so a later
  // press can still count.
  if (!move) return;
  // One press per placing: the tool is on its way with the piece now.
  self.tag = tags::kUntagged;

  mv::Log::Info(move->log);
  // The row's member pointers choose the fields. On LungCollider_left this sets lung_l, sends the
  // tool to (-167, 140, 0) and lung_left to (-300, 50, 0), and later runs CheckRemoveLungs. The
  // flag has to be set before the check reads it, or the second side would not complete the turn.
  this->*move->flag = true;
  mv::Tween::MoveLocal(&tool, move->toolTo, kMoveSeconds).Ease(mv::Ease::OutExpo);
  mv::Tween::MoveLocal((this->*move->piece).operator->(), move->pieceTo, kMoveSeconds).Ease(mv::Ease::OutExpo);
  // Frees the tool for the other side. This has to come before the check, which untags the tool
  // again after the second side; the other way round it would stay tagged for dragging when the
  // turn is over.
  tool.tag = tags::kMoveTool;
  _jhilriScript->StartCoroutine("JhilriBack");
  (this->*move->check)();
  _manager->PlayFinishParticles((this->*move->particlesOn).operator->(), move->particlesAt.x, move->particlesAt.y,
                                -10);
  _sc->PlayJhilriSound();
}

void HS_JhilriAnimation::CheckRemoveJhilri() {
  if (!(jhilri_l && jhilri_r)) return;
  // The lung targets must stay inactive until both flaps are aside, because PoseOn would accept
  // them in any turn.
  lung_coll->SetActive(true);
  tray_jhilri->tag = tags::kUntagged;
  _jhilriScript->turn = 1;
  StartCoroutine("NextTool", {mv::Arg(6)});
  _jhilriScript->Invoke("MoveOut", kMoveOutAfter);
}

void HS_JhilriAnimation::CheckRemoveLungs() {
  if (!(lung_l && lung_r)) return;
  lungback_coll->SetActive(true);
  tray_jhilri->tag = tags::kUntagged;
  // Set before the gameplays part, so the tool shows the lung-back hints when it is next picked
  // up, whether the popup or slot 7 follows.
  _jhilriScript->turn = 2;
  _jhilriScript->Invoke("MoveOut", kMoveOutAfter);
  if (Constans::GP_NO == 2 || Constans::GP_NO == 3)
    _popupManager->OpenPopup();
  else
    StartCoroutine("NextTool", {mv::Arg(7)});
}

// No slot is enabled after this turn: the hand tray is called in 1 s after the press, 0.4 s before
// the tool slides out.
void HS_JhilriAnimation::CheckLungsBack() {
  if (!(lungback_l && lungback_r)) return;
  _tray->Invoke("BringTrayWithSkeleton", kTrayAfter);
  jhilriback_coll->SetActive(true);
  tray_jhilri->tag = tags::kUntagged;
  _jhilriScript->turn = 3;
  _jhilriScript->Invoke("MoveOut", kMoveOutAfter);
}

// The last job, so turn stays 3 and no target group is opened; the work passes to the retractor,
// whose handle is tagged for clicks and gets its hint.
void HS_JhilriAnimation::CheckJhilriBack() {
  if (!(jhilriback_l && jhilriback_r)) return;
  _strecher = mv::FindObjectOfType<HS_Strecher>();
  if (!_strecher) mv::Log::Error("HS_JhilriAnimation.CheckJhilriBack: the scene has no retractor (HS_Strecher)");
  _strecher->handle->tag = tags::kClickTool;
  _strecher->handle_hint->SetActive(true);
  tray_jhilri->tag = tags::kUntagged;
  _jhilriScript->Invoke("MoveOut", kMoveOutAfter);
}

mv::Routine HS_JhilriAnimation::NextTool(int slot) {
  co_await mv::Wait(kNextToolAfter);
  _manager->EnableTool(slot);
  mv::Log::Info("NEXT TOOL");
}

}  // namespace medivane
