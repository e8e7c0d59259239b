#include "game/shell/letters_animation.h"

#include "engine/tween/tween_component.h"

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
    mv::Vec3 p = letter->transform.localPosition();
    AddedTween up = AddedTween::Add<mv::PositionTween>(*letter, p, {p.x, p.y + kHop, p.z}, kLeg);
    co_await mv::Wait(kLeg);
    up.Remove();
    co_await mv::Wait(0.01);
    p = letter->transform.localPosition();
    AddedTween down = AddedTween::Add<mv::PositionTween>(*letter, p, {p.x, 0, p.z}, kLeg);
    co_await mv::Wait(kLeg);
    down.Remove();
  }
}

}  // namespace medivane
