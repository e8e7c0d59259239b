#include "game/shell/lights_script.h"

#include "engine/ui/image.h"

namespace medivane {
namespace {
// Ten steps of 0.1 add up to a hair under or over 1 depending on rounding;
// anything this close to 1 counts as the end of the round.
constexpr float kFull = 1.f - 1e-4f;

void Tint(mv::GameObject& light, float a) {
  mv::Image* img = light.GetComponent<mv::Image>();
  if (!img) throw mv::MissingReference("the light '" + light.name + "' has no image");
  img->color = {1, 1, 1, a};
}
}  // namespace

void LightsScript::Start() { InvokeRepeating("SideLightStart", kEvery, kEvery); }

void LightsScript::SideLightStart() {
  if (alpha < kFull) {
    Tint(*sideLight, alpha);
    Tint(*midLight, alpha2);
    alpha += kStep;
    alpha2 -= kStep;
  } else {
    alpha = 0;
    alpha2 = 1;
  }
}

}  // namespace medivane
