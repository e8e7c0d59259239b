#include "game/services/cross_promo_script.h"

#include "game/services/analytics_events.h"
#include "game/services/links.h"
#include "game/services/open_link.h"

namespace medivane {

void CrossPromoScript::OnEnable() {
  if (repeat_) StopCoroutine(repeat_);
  repeat_ = StartCoroutine("RepeatThrobs");
}

void CrossPromoScript::OnDisable() {
  if (repeat_) StopCoroutine(repeat_);
  repeat_ = 0;
  // A throb that has begun plays out; the sequence ends by itself if the icon goes.
}

mv::Routine CrossPromoScript::RepeatThrobs() {
  co_await mv::WaitRealtime(startWait);
  for (;;) {
    CallMethod("AnimateIcon");
    co_await mv::WaitRealtime(repeatDelay > 0 ? repeatDelay : kThrobStep * 4);
  }
}

void CrossPromoScript::AnimateIcon() {
  // A new throb takes over from one still running.
  throb_.Kill();
  mv::GameObject* icon = &gameObject();
  throb_ = mv::Sequence::Create()
               .AppendScale(icon, enlargedScale, kThrobStep, anim)
               .AppendScale(icon, defaultScale, kThrobStep, anim)
               .AppendScale(icon, enlargedScale, kThrobStep, anim)
               .AppendScale(icon, defaultScale, kThrobStep, anim)
               .SetUnscaled()
               .SetLink(this);
}

void CrossPromoScript::GoToLink() {
  AnalyticsEvents::GoToLink();
  OpenStorePage(links::kCrossPromoStorePage, "CrossPromoScript.GoToLink");
}

}  // namespace medivane
