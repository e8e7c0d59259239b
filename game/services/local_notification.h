#pragma once
// The daily reminder. While the game is in the background it reminds the
// player to come back: one of four messages, picked at random, is scheduled
// for one day later and repeats every 24 hours. The reminder is scheduled
// afresh each time the app is paused and each time it is resumed, so it
// always lies one day after the player's last switch away from, or back to,
// the game, and at most one is ever scheduled.
//
// The first LOcalNotification to wake is carried over scene loads and is
// reachable as instanceNotification; a later one removes its own object.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/platform/notifications.h"

namespace medivane {

struct notificationListClass {
  std::string title;
  std::string content;
};

class LOcalNotification : public mv::Behaviour {
  MV_SCRIPT(LOcalNotification)
 public:
  static inline mv::Ref<LOcalNotification> instanceNotification{};

  // The reminder messages, in their fixed order.
  std::vector<notificationListClass> Notifications;

  // The channel the reminder goes out on.
  static constexpr const char* kChannelId = "channel_id";
  static constexpr const char* kChannelName = "Default Channel";
  static constexpr const char* kChannelDescription = "Generic notifications";
  static constexpr const char* kSmallIcon = "icon_0";
  static constexpr const char* kLargeIcon = "icon_1";
  static constexpr std::chrono::hours kDelay{24};
  static constexpr std::chrono::hours kRepeat{24};

  LOcalNotification();
  LOcalNotification(const LOcalNotification&) = default;

  static void RegisterMethods(mv::MethodTableBuilder<LOcalNotification>& m) {
    m.Add("OnApplicationPause", &LOcalNotification::OnApplicationPause);
  }
  void Awake() override;
  void OnDestroy() override;
  // Paused or resumed alike: cancel, register the channel, schedule a reminder.
  void OnApplicationPause(bool paused) override;

  static mv::NotificationChannel Channel();
  // The reminder built from message `index`, due one day after `now`.
  mv::Notification Reminder(std::size_t index, mv::WallTime now) const;
};

}  // namespace medivane
