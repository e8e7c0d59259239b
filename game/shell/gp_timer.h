#pragma once
// The count-down bar of the timed gameplays (3, 4 and 5, in the heart
// surgery). It slides in when the timed part begins (BringBar), ticks once a
// second on game time (so a paused game holds it), drains its fill image and,
// when the time is up, raises the time-out panel, which offers extra time
// (RewardCallBackTimeIncrease, after a rewarded video) or giving up
// (ClickCancel, which opens the game-over popup). BarBack parks it again.
//
// Parts found at start: child 0 is the fill bar (a filled Image, 1 = full),
// child 1 the read-out (a Text, "03 : 20").
//
//   parked --BringBar--> arriving (2 s) --> ticking --BarBack--> parked
//                                             |
//                            tick at 0 --> timed out --RewardCallBackTimeIncrease--> ticking (60 s)
//                                             \--ClickCancel--> game over
#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "game/shell/gameover.h"

namespace medivane {


class GpTimer : public mv::Behaviour {
  MV_SCRIPT(GpTimer)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<GpTimer>& m);

  // Found at start.
  mv::Ref<mv::Image> bar;
  mv::Ref<mv::Text> timerText;
  mv::Ref<Gameover> _gameover;
  // Seconds left, and the length of the current count-down (0 until set:
  // the scene may give gameplays 1 and 2 a length of their own here).
  std::int32_t timer = 0;
  std::int32_t totalTime = 0;
  // Seconds granted by an extension; 60, written at start.
  std::int32_t upgradeValue = 0;
  // Scene data: the time-out panel, scaled to 0 while hidden.
  mv::Ref<mv::GameObject> GameOverPanel;

  std::int32_t TotalTime() const { return totalTime; }
  void TotalTime(std::int32_t seconds) { totalTime = seconds; }
  std::int32_t UpgradeValue() const { return upgradeValue; }
  void UpgradeValue(std::int32_t seconds) { upgradeValue = seconds; }

  void Start() override;

  // The count-down length of the selected gameplay (Constans::GP_NO).
  void SetTotalTime();
  // "mm : ss" of a number of seconds.
  void DisplayTime(float seconds);
  static std::string FormatTime(float seconds);

  void BringBar();
  void Timer();
  void TimerStart();
  void BarBack();
  void ClickCancel();
  void RewardCallBackTimeIncrease();
  mv::Routine Unlock_E();
  void UpgradeTimer();

  // Where the bar rests while shown and while parked (local positions).
  static constexpr mv::Vec3 kShownPosition{0, 0, 0};
  static constexpr mv::Vec3 kParkedPosition{0, 200, 0};
};

}  // namespace medivane
