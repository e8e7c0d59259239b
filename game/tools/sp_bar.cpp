#include "game/tools/sp_bar.h"

#include "engine/tween/tween.h"

namespace medivane {

void SP_Bar::BringBar() {
  ClearBar();
  mv::Tween::MoveLocal(&gameObject(), kShownAt, kSlideSeconds).Ease(mv::Ease::InOutBack);
}

void SP_Bar::BarBack() { mv::Tween::MoveLocal(&gameObject(), kHiddenAt, kSlideSeconds).Ease(mv::Ease::InOutBack); }

void SP_Bar::ClearBar() { bar_load->SetFillAmount(0); }

float SP_Bar::GetFillAmount() { return bar_load->fillAmount(); }

mv::Routine SP_Bar::LoadBar(float amt) {
  // The count is taken in double precision: 0.01f is a hair below 0.01, so
  // the tools' amount makes exactly one step (0.05f, a hair above, makes six).
  const double steps = static_cast<double>(amt) / 0.01;
  for (int i = 0; i < steps; ++i) {
    co_await mv::Wait(kStepSeconds);
    bar_load->SetFillAmount(bar_load->fillAmount() + kStep);
  }
}

}  // namespace medivane
