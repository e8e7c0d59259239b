#include "game/surgery/hs_tissue.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/tools/tool_tags.h"

namespace medivane {

namespace {
// Twenty steps of 0.05 do not add up to exactly 1 in floats: an alpha this
// close to a whole number is that number.
float Snapped(float alpha) {
  const float whole = std::round(alpha);
  return std::fabs(alpha - whole) < 1e-4f ? whole : alpha;
}
}  // namespace

void HS_Tissue::RegisterMethods(mv::MethodTableBuilder<HS_Tissue>& m) {
  AddDragOperations(m);
  m.Add("TissueBack", &HS_Tissue::TissueBack);
}

void HS_Tissue::Start() {
  HS_DragTool::Start();
  blood_color = blood_img->color;
  tissue_color = bloodytissue_img->color;
  tissue_color.a = 0;
  bloodytissue_img->color = tissue_color;
  bloodytissue_img->SetEnabled(true);
}

void HS_Tissue::OnTriggerEnter2D(mv::BoxCollider2D& other) {
  // Only the held tissue rubs (not one on its way back to the tray).
  if (!held() || !usable() || other.gameObject().name != kTarget) return;
  Rub(other.gameObject());
}

void HS_Tissue::Rub(mv::GameObject& blood) {
  tissue_collider = &blood;
  if (blood_color.a > 1) return;
  // The rubbing sound plays on unless it is still playing (a scene without
  // the sound wipes all the same).
  if (_sc && !(_sc->_cottonBudRubbingSound && _sc->_cottonBudRubbingSound->isPlaying()))
    _sc->PlayCottonBudrubbingSound();
  blood_color.a = Snapped(blood_color.a - kWipeStep);
  blood_img->color = blood_color;
  tissue_color.a = Snapped(tissue_color.a + kWipeStep);
  bloodytissue_img->color = tissue_color;
  if (blood_color.a <= 0 && !wiped) {
    mv::Log::Info("Blood wiped out!");
    HideToolHint();
    wiped = true;
    gameObject().tag = tags::kUntagged;
    PopOnManager();
    Finish(tissue_collider.get(), 0, 0);
    StartCoroutine("TissueBack");
  }
}

mv::Routine HS_Tissue::TissueBack() {
  co_await mv::Wait(0.5);
  // The tissue never left its slot.
  mv::Tween::MoveLocal(&gameObject(), returnPosition, 0.25).Ease(mv::Ease::OutExpo);
  Invoke("ChangeImages", 0.25);
  EnableNext(4);
  SlideOut(0.26, 0.25);
}

}  // namespace medivane
