/*
 * Locks the closed entries, scrolls to the newest open one and turns a tap into a timed scene
 * load. IsOpen is the single source for both the locks and the scroll target, and it reads the
 * saved keys anew at each call. A tap passes its gameplay number to LoadGameplay as an argument
 * and also leaves it in Constans::GP_NO.
 */
#include "game/shell/selection_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/services/analytics_events.h"
#include "game/common/constans.h"
#include "game/shell/fade.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/common/scene_names.h"
#include "game/shell/selection_support.h"
#include "game/shell/sound_controller.h"

namespace medivane {

const std::array<const char*, 4> SelectionManager::kLevelKeys{MyConstants::LEVEL_2_UNLOCK, MyConstants::LEVEL_3_UNLOCK,
                                                              MyConstants::LEVEL_4_UNLOCK, MyConstants::LEVEL_5_UNLOCK};

// The range check keeps the key index g - 2 within 0..3; any number outside 1..5 counts as closed.
bool SelectionManager::IsOpen(int g) {
  if (g == 1) return true;
  if (g < 2 || g > kGameplays) return false;
  return MyUtils::GetBool(kLevelKeys[static_cast<std::size_t>(g - 2)]);
}

std::string SelectionManager::FirstSceneOf(int gameplay, int patient) {
  return scene_names::FirstOfGameplay(gameplay, patient);
}

void SelectionManager::Start() {
  CheckLevelLock();
  StartCoroutine("SetScrollerPosition");
  _sc = SoundController::_sc;
  selection::TopSmartBanner("SelectionManager.Start");
  AnalyticsEvents::LevelSelectionStart();
}

// This only ever locks: an open entry is skipped and keeps the state it already has. Entries are
// indexed from gameplay 1, so gameplay 2 is levels[1], although its key is kLevelKeys[0].
void SelectionManager::CheckLevelLock() {
  for (int g = 2; g <= kGameplays; ++g) {
    if (IsOpen(g)) continue;
    mv::GameObject* entry = selection::Element(levels, static_cast<std::size_t>(g - 1), "levels", "CheckLevelLock");
    mv::GameObject* lock = entry->child(0);
    if (!lock)
      throw mv::MissingReference("CheckLevelLock: the entry '" + entry->name + "' has no lock picture (child 0)");
    lock->SetActive(true);
    auto* button = entry->GetComponent<mv::Button>();
    if (!button) throw mv::MissingReference("CheckLevelLock: the entry '" + entry->name + "' has no Button");
    button->interactable = false;
  }
}

mv::Routine SelectionManager::SetScrollerPosition() {
  co_await mv::Wait(kScrollDelay);
  // The newest open gameplay wins.
  for (int g = kGameplays; g >= 2; --g) {
    if (!IsOpen(g)) continue;
    const mv::Vec3 at = Scroller->transform.localPosition();
    mv::Tween::MoveLocal(Scroller.get(), {kScrollTargets[static_cast<std::size_t>(g - 2)], at.y, 0}, kScrollTime)
        .Ease(mv::Ease::Linear);
    co_return;
  }
  // Only gameplay 1 is open: the list stays where the scene put it.
}

void SelectionManager::GamePlayClicked(int tag) {
  // A tag out of range leaves before GP_NO changes or anything is started.
  if (!selection::InRange(tag, kGameplays, "SelectionManager.GamePlayClicked", "gameplay")) return;
  _sc->PlayButtonTap();
  Constans::GP_NO = tag;
  selection::HideBanner("SelectionManager.GamePlayClicked");
  StartCoroutine("LoadGameplay", {mv::Arg(tag)});
  selection::TopSmartBanner("SelectionManager.GamePlayClicked");
  AnalyticsEvents::GamePlayClicked();
}

// Counted from its start, the loading picture appears at 0.7 s, the interstitial is requested at
// 2.2 s, the second fade begins at 3.7 s and the scene loads at 4.4 s.
mv::Routine SelectionManager::LoadGameplay(int tag) {
  Fade::_Fade->FadeInFadeOut();
  co_await mv::Wait(kFadeWait);
  loading_screen->SetActive(true);
  co_await mv::Wait(kLoadingWait);
  selection::Interstitial("SelectionManager.LoadGameplay");
  co_await mv::Wait(kInterstitialWait);
  Fade::_Fade->FadeInFadeOut();
  co_await mv::Wait(kFadeWait);
  selection::BottomMediumRectangle("SelectionManager.LoadGameplay");
  AnalyticsEvents::LoadGameplay();
  if (tag == 1) mv::Log::Debug("CHAR NO" + std::to_string(Constans::CHAR_NO));
  // The patient number is read only now, at the end of the waits, whereas the gameplay was fixed
  // by the tap.
  mv::SceneManager::LoadScene(FirstSceneOf(tag, Constans::CHAR_NO));
}

}  // namespace medivane
