/*
 * Counts whole seconds down in timer and shows them both as text and as a share of totalTime on
 * the bar. Start picks the length, BringBar schedules Timer, and Timer begins the repeating
 * TimerStart, which cancels itself at the end and opens the panel. From there ClickCancel passes
 * on to the Gameover popup, or Unlock_E refills the clock through UpgradeTimer, which schedules
 * Timer again.
 */
#include "game/shell/gp_timer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "game/common/constans.h"
#include "game/shell/gameover.h"
#include "game/shell/overlay_support.h"

namespace medivane {

void GpTimer::RegisterMethods(mv::MethodTableBuilder<GpTimer>& m) {
  m.Add("SetTotalTime", &GpTimer::SetTotalTime);
  m.Add("DisplayTime", &GpTimer::DisplayTime);
  m.Add("BringBar", &GpTimer::BringBar);
  m.Add("Timer", &GpTimer::Timer);
  m.Add("TimerStart", &GpTimer::TimerStart);
  m.Add("BarBack", &GpTimer::BarBack);
  m.Add("ClickCancel", &GpTimer::ClickCancel);
  m.Add("RewardCallBackTimeIncrease", &GpTimer::RewardCallBackTimeIncrease);
  m.Add("Unlock_E", &GpTimer::Unlock_E);
  m.Add("UpgradeTimer", &GpTimer::UpgradeTimer);
}

void GpTimer::Start() {
  upgradeValue = 60;
  mv::GameObject& fill = overlay::ChildOf(gameObject(), 0, "GpTimer");
  mv::GameObject& readOut = overlay::ChildOf(gameObject(), 1, "GpTimer");
  bar = &overlay::ComponentOf<mv::Image>(fill, "GpTimer", "Image (the fill bar)");
  timerText = &overlay::ComponentOf<mv::Text>(readOut, "GpTimer", "Text (the read-out)");
  _gameover = mv::Engine::Get().FindObjectOfType<Gameover>(true);
  SetTotalTime();
  DisplayTime(static_cast<float>(totalTime));
}

void GpTimer::SetTotalTime() {
  switch (Constans::GP_NO) {
    case 3: totalTime = 200; break;
    case 4: totalTime = 250; break;
    case 5: totalTime = 220; break;
    default: break;  // gameplays 1 and 2 are not timed: the length stays as it is
  }
  // Runs for the default case too, so a length given by the scene becomes the starting count.
  timer = totalTime;
}

std::string GpTimer::FormatTime(float seconds) {
  // The remainder of an infinity is NaN, and converting NaN to an integer is undefined, so such
  // input becomes 0 first.
  if (!std::isfinite(seconds)) {
    mv::Log::Warning("GpTimer.DisplayTime: " + std::to_string(seconds) + " is not a number of seconds; showing 0");
    seconds = 0;
  }
  // Whole hours drop out here. For 250 the minutes are 250 / 60 = 4 and the remainder is 10,
  // giving "04 : 10".
  const long minutes = static_cast<long>(std::fmod(seconds, 3600.f)) / 60;
  const long secs = std::lround(std::fmod(seconds, 60.f));
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02ld : %02ld", minutes, secs);
  return buf;
}

void GpTimer::DisplayTime(float seconds) { timerText->text = FormatTime(seconds); }

void GpTimer::BringBar() {
  mv::Tween::MoveLocal(&gameObject(), kShownPosition, 0.2).Ease(mv::Ease::OutBack);
  // The first tick comes 2.0 + 0.1 = 2.1 s after this call, long after the 0.2 s slide has ended.
  Invoke("Timer", 2.0);
}

void GpTimer::Timer() { InvokeRepeating("TimerStart", 0.1, 1.0); }

void GpTimer::TimerStart() {
  // The panel opens one tick after zero is shown: with timer at 1 this call displays 0 and
  // returns, and the next one goes past this block.
  if (timer > 0) {
    timer -= 1;
    DisplayTime(static_cast<float>(timer));
    // Guards the division. With a length of 200 each tick takes 0.005 off, so 200 ticks drain a
    // full bar.
    if (totalTime > 0)
      bar->SetFillAmount(bar->fillAmount() - 1.f / static_cast<float>(totalTime));
    else
      mv::Log::Warning("GpTimer.TimerStart: the count-down has no length; the bar is left as it is");
    return;
  }
  CancelInvoke("TimerStart");
  mv::Log::Debug("Level Restart");
  mv::Tween::Scale(&*GameOverPanel, mv::Vec3{1, 1, 1}, 0.2).Ease(mv::Ease::OutBack);
}

void GpTimer::BarBack() {
  // Parked means not ticking: a count-down that has not begun yet (the bar
  // still arriving, or just extended) is called off as well.
  CancelInvoke("TimerStart");
  CancelInvoke("Timer");
  mv::Tween::MoveLocal(&gameObject(), kParkedPosition, 0.2).Delay(0.5).Ease(mv::Ease::InBack);
}

void GpTimer::ClickCancel() {
  mv::Tween::Scale(&*GameOverPanel, mv::Vec3{0, 0, 0}, 0.2).Ease(mv::Ease::InBack);
  // The delay matches the panel's 0.2 s shrink, so the popup opens once the panel is gone.
  _gameover->Invoke("ShowPopup", 0.2);
}

void GpTimer::RewardCallBackTimeIncrease() { StartCoroutine("Unlock_E"); }

mv::Routine GpTimer::Unlock_E() {
  co_await mv::Wait(0.5);
  mv::Log::Debug("Shown");
  UpgradeTimer();
  mv::Tween::Scale(&*GameOverPanel, mv::Vec3{0, 0, 0}, 0.2).Ease(mv::Ease::InBack);
}

void GpTimer::UpgradeTimer() {
  // Without this a tick still repeating would run beside the one Timer starts, and the clock would
  // lose two seconds each second.
  CancelInvoke("TimerStart");
  totalTime = upgradeValue;
  DisplayTime(static_cast<float>(totalTime));
  timer = totalTime;
  bar->SetFillAmount(1.f);
  Invoke("Timer", 1.0);
}

}  // namespace medivane
