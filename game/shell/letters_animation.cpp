#include "game/shell/letters_animation.h"

#include "engine/tween/tween.h"

namespace medivane {

void LettersAnimation::Start() {
  audioSource = gameObject().GetComponent<mv::AudioSource>();
  InvokeRepeating("playAnimationStart", kFirst, kEvery);
}

void LettersAnimation::playAnimationStart() { StartCoroutine("playAnimation"); }

mv::Routine LettersAnimation::playAnimation() {
  co_await mv::Wait(0.1);
  audioSource->Play();
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const mv::Ref<mv::GameObject> letter = letters[i];
    // Each leg a straight line in local space, the letter set exactly where
    // the leg ends (the title hops for as long as the menu shows: no tween
    // component is added and taken away for each leg).
    const auto leg = [&](mv::Vec3 to) {
      return mv::Tween::MoveLocal(letter.get(), to, kLeg).Ease(mv::Ease::Linear);
    };
    mv::Vec3 p = letter->transform.localPosition();
    const mv::Vec3 top{p.x, p.y + kHop, p.z};
    mv::TweenHandle up = leg(top);
    co_await mv::Wait(kLeg);
    up.Cancel();
    letter->transform.SetLocalPosition(top);
    co_await mv::Wait(0.01);
    p = letter->transform.localPosition();
    const mv::Vec3 ground{p.x, 0, p.z};
    mv::TweenHandle down = leg(ground);
    co_await mv::Wait(kLeg);
    down.Cancel();
    letter->transform.SetLocalPosition(ground);
  }
}

}  // namespace medivane
