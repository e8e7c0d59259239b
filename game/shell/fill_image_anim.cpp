/*
 * Empties a bar when enabled, then queues a delayed fill that starts from zero.
 */
#include "game/shell/fill_image_anim.h"

#include "engine/tween/sequence.h"

namespace medivane {

void FillImageAnim::OnEnable() {
  bar->SetFillAmount(0);
  mv::Sequence::Create().AppendInterval(waitTime).Append(mv::FillStep(bar.get(), 1, duration, anim).From(0.f));
}

}  // namespace medivane
