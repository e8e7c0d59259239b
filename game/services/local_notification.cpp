/*
 * Builds the reminder messages and hands one at a time to the platform's notification service. The
 * constructor fills the list, Awake settles which instance lives on, and each pause or resume
 * replaces the scheduled reminder with a newly drawn one.
 */
#include "game/services/local_notification.h"

#include <initializer_list>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/services/emoji_list.h"

namespace medivane {

namespace {
using E = EmojiList;

// Plain concatenation: the texts carry their own spaces.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out += p;
  return out;
}
}  // namespace

LOcalNotification::LOcalNotification() {
  Notifications = {
      {Join({E::_manDoc, " Hurry Up Doctor! ", E::_maskFace}),
       Join({E::_blood, " Your patients are waiting!", E::_hospital})},
      {Join({E::_blood, E::_amblunce, " An ER Heart Patient Has Arrived! ", E::_hospital}),
       Join({E::_pill, " The Patient is in critical condition", E::_maskFace})},
      {Join({E::_blood, E::_blood, E::_blood, " Doctor! Your Patient Needs Help! ", E::_injection, E::_blood}),
       Join({"Save your patient's life in Medivane", E::_amblunce})},
      {Join({"It's Clinic Time", E::_manDoc}), Join({"Patients are waiting for you!", E::_tempFace})},
  };
}

void LOcalNotification::Awake() {
  LOcalNotification* live = instanceNotification.get();
  // An instance already marked for destruction does not count as live, so the new one takes its
  // place instead of removing itself.
  if (live && live != this && !live->gameObject().destroyPending()) {
    mv::Destroy(&gameObject());
    return;
  }
  instanceNotification = this;
  mv::DontDestroyOnLoad(&gameObject());
}

void LOcalNotification::OnDestroy() {
  // A duplicate removed in Awake also comes through here and must not clear the reference to the
  // instance that stays.
  if (instanceNotification.get() == this) instanceNotification = nullptr;
}

mv::NotificationChannel LOcalNotification::Channel() {
  mv::NotificationChannel c;
  c.id = kChannelId;
  c.name = kChannelName;
  c.description = kChannelDescription;
  c.importance = mv::NotificationImportance::High;
  c.canBypassDnd = false;
  c.canShowBadge = false;
  c.enableLights = false;
  c.enableVibration = false;
  c.vibrationPattern.clear();
  return c;
}

mv::Notification LOcalNotification::Reminder(std::size_t index, mv::WallTime now) const {
  mv::Notification n;
  // at() throws std::out_of_range for a bad index, so callers must pass one below the list's size.
  const notificationListClass& m = Notifications.at(index);
  n.title = m.title;
  n.text = m.content;
  n.smallIcon = kSmallIcon;
  n.largeIcon = kLargeIcon;
  n.fireTime = now + kDelay;
  n.repeatInterval = kRepeat;
  return n;
}

void LOcalNotification::OnApplicationPause(bool /*paused*/) {
  // Returns before the cancel below, so a reminder scheduled earlier stays in place when the list
  // is empty.
  if (Notifications.empty()) {
    mv::Log::Warning("LOcalNotification: no reminder messages; nothing scheduled");
    return;
  }
  const int index = mv::Random::Range(0, static_cast<int>(Notifications.size()));
  mv::NotificationService& service = mv::Notifications::Service();
  service.CancelAllNotifications();
  // The reminder is sent by channel id, so the channel is registered first. The cancel comes
  // before both, or it would remove the new reminder too.
  service.RegisterChannel(Channel());
  service.SendNotification(Reminder(static_cast<std::size_t>(index), mv::Notifications::Now()), kChannelId);
}

}  // namespace medivane
