/*
 * Puts a particle effect on an object and slides a tool into view with that effect riding on it.
 */
#include "game/tools/tool_arrival.h"

#include "engine/tween/tween.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"

namespace medivane {

void PlayEffectOn(mv::ParticleEffect& effect, mv::GameObject& onto, mv::Vec3 at) {
  mv::GameObject& fx = effect.gameObject();
  // The parent comes first because the position given is measured in the space of onto.
  fx.SetParent(&onto, false);
  fx.transform.SetLocalPosition(at);
  effect.Play();
}

void BringToolIn(mv::GameObject& tool, mv::Vec3 at, double seconds, mv::ParticleEffect& burst,
                 mv::GameObject& pulsing) {
  mv::Tween::MoveLocal(&tool, at, seconds).Ease(mv::Ease::OutBack);
  PlayEffectOn(burst, tool);
  // A missing pulse or picture is skipped.
  if (auto* pulse = pulsing.GetComponent<mv::ScaleTween>()) pulse->SetEnabled(true);
  if (auto* image = tool.GetComponent<mv::Image>()) image->color = mv::Color::White();
}

}  // namespace medivane
