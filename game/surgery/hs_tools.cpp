/*
 * Brings the surgery's tools in one at a time and closes the level. EnableTool picks a slot's
 * first child and stores it in `tool`, and the delayed Enable slides that one in; the tools'
 * scripts do the work in between. At the end ShowWellDonePopup opens the popup, and its button
 * leads through DoneClick either straight to ChangeScene or to UnlockGameplay, which shows the
 * gift or changes the scene.
 */
#include "game/surgery/hs_tools.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/common/constans.h"
#include "game/common/my_constants.h"
#include "game/common/my_utils.h"
#include "game/services/ads_wrapper.h"
#include "game/services/analytics_events.h"
#include "game/shell/overlay_support.h"
#include "game/shell/panel_animation.h"
#include "game/tools/tool_arrival.h"
#include "game/tools/tool_tags.h"

namespace medivane {

// Invoke and StartCoroutine look methods up by these strings, so a renamed method needs its new
// name both here and in those calls.
void HS_Tools::RegisterMethods(mv::MethodTableBuilder<HS_Tools>& m) {
  m.Add("EnableTool", &HS_Tools::EnableTool);
  m.Add("Enable", &HS_Tools::Enable);
  m.Add("Pop", &HS_Tools::Pop);
  m.Add("PlayFinishParticles", &HS_Tools::PlayFinishParticles);
  m.Add("CharBody", &HS_Tools::CharBody);
  m.Add("ShowWellDonePopup", &HS_Tools::ShowWellDonePopup);
  m.Add("DoneClick", &HS_Tools::DoneClick);
  m.Add("UnlockGameplay", &HS_Tools::UnlockGameplay);
  m.Add("ChangeScene", &HS_Tools::ChangeScene);
}

void HS_Tools::Start() {
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
  _sc->PlayBgMusic();
  EnableTool(0);
  CharBody();
  overlay::TopSmartBanner("HS_Tools.Start");
}

// Gives null, after logging why, for a number out of range or an empty entry; EnableTool then
// leaves `tool` and the order of the slots as they were.
mv::GameObject* HS_Tools::Slot(int n) const {
  if (n < 0 || static_cast<std::size_t>(n) >= tools.size()) {
    mv::Log::Error("HS_Tools.EnableTool: there is no tool slot " + std::to_string(n) + " (the scene has " +
                   std::to_string(tools.size()) + ")");
    return nullptr;
  }
  mv::GameObject* slot = tools[static_cast<std::size_t>(n)].get();
  if (!slot) mv::Log::Error("HS_Tools.EnableTool: tool slot " + std::to_string(n) + " is missing");
  return slot;
}

void HS_Tools::EnableTool(int n) {
  mv::GameObject* slot = Slot(n);
  if (!slot) return;
  slot->SetAsLastSibling();
  mv::GameObject* next = slot->child(0);
  if (!next) {
    mv::Log::Error("HS_Tools.EnableTool: tool slot " + std::to_string(n) + " holds no tool");
    return;
  }
  // Enable reads this field only when it runs, so another EnableTool within the 0.5 s replaces the
  // tool that the pending call brings in.
  tool = next;
  // The tag makes the tool usable at once, before it slides in.
  next->tag = tags::kMoveTool;
  mv::Log::Debug("HS_Tools.EnableTool(" + std::to_string(n) + "): " + next->name);
  Invoke("Enable", kEnableDelay);
}

void HS_Tools::Enable() {
  BringToolIn(*tool, {0, 0, 0}, kSlideSeconds, *ToolEnableParticle);
  _sc->PlayToolBeginSound();
}

mv::Routine HS_Tools::Pop(mv::Ref<mv::GameObject> target) {
  // This scale is the one restored at the end, so a Pop should begin with the target at rest;
  // begun halfway through another, it would keep the enlarged size. From (1, 1, 1) the target goes
  // to (1.15, 1.15, 1.2) and back in 0.3 s.
  const mv::Vec3 s = target->transform.localScale();
  mv::Log::Info("ToolScale (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ", " + std::to_string(s.z) + ")");
  mv::Tween::Scale(target.get(), {s.x + 0.15f, s.y + 0.15f, s.z + 0.2f}, 0.15).Ease(mv::Ease::Linear);
  co_await mv::Wait(0.15);
  mv::Tween::Scale(target.get(), s, 0.15).Ease(mv::Ease::Linear);
}

void HS_Tools::PlayFinishParticles(mv::GameObject* target, float x, float y, float z) {
  if (!target) {
    mv::Log::Error("HS_Tools.PlayFinishParticles: no target object was given");
    return;
  }
  PlayEffectOn(*FinishParticles, *target, {x, y, z});
  _sc->particlesEffect();
}

// For patients 1 to 5 cutY is outsideY plus 35 (-34 and 1, -74 and -39, -54 and -19), so the cut
// keeps its distance from the outside colliders; change both values together.
HS_Tools::BodyOffsets HS_Tools::OffsetsFor(int patient) {
  switch (patient) {
    case 1:
    case 3: return {-34, 1};
    case 2: return {-74, -39};
    case 4:
    case 5: return {-54, -19};
    default: return {0, 0};
  }
}

void HS_Tools::CharBody() {
  const int n = Constans::CHAR_NO;
  // A number outside 1 to 5 keeps the scene's picture and positions, so the zero offsets of
  // OffsetsFor's default are not used here.
  if (n < 1 || n > 5) {
    mv::Log::Warning("HS_Tools.CharBody: there is no body for patient " + std::to_string(n) + "; left as it is");
    return;
  }
  overlay::ComponentOf<mv::Image>(*characterBody, "HS_Tools.CharBody", "an Image").sprite =
      charBodyLoc + std::to_string(n);
  const BodyOffsets o = OffsetsFor(n);
  outsideColliders->transform.SetLocalPosition({0, o.outsideY, 0});
  cutParent->transform.SetLocalPosition({0, o.cutY, 0});
}

void HS_Tools::ShowWellDonePopup() {
  well_done->SetActive(true);
  overlay::ComponentOf<PanelAnimation>(*well_done, "HS_Tools.ShowWellDonePopup", "a PanelAnimation").Animate();
  _sc->PlayGoodJobSound();
  stars->SetActive(true);
  // A missing ad facade only costs the interstitial: the banner and the analytics event still
  // follow.
  if (AdsWrapper* ads = AdsWrapper::Instance())
    ads->ShowInterstitial();
  else
    mv::Log::Warning("HS_Tools.ShowWellDonePopup: there is no ad facade; no interstitial");
  overlay::BottomMediumRectangle("HS_Tools.ShowWellDonePopup");
  AnalyticsEvents::LevelCompleted();
}

void HS_Tools::DoneClick(mv::GameObject* button) {
  if (!button) {
    mv::Log::Error("HS_Tools.DoneClick: no button was passed");
    return;
  }
  auto& b = overlay::ComponentOf<mv::Button>(*button, "HS_Tools.DoneClick", "a Button");
  // One press only: a second press in the same frame, before the button
  // stops taking input, must not unlock twice or load twice.
  if (!b.interactable || done_) return;
  // Nothing sets this back, so the popup's button works once for the life of this object.
  done_ = true;
  b.interactable = false;
  overlay::TopSmartBanner("HS_Tools.DoneClick");
  // Gameplay 5 has no following gameplay to unlock, so it goes straight to the scene change.
  if (Constans::GP_NO == 5)
    StartCoroutine("ChangeScene");
  else
    UnlockGameplay();
  AnalyticsEvents::LevelNext();
}

// The first completion stores 1 under the next gameplay's key and shows the gift without loading a
// scene; a later one finds the 1 and moves on. With GP_NO 3 the key is LEVEL_4_UNLOCK. A GP_NO
// outside 2 to 4 does nothing here.
void HS_Tools::UnlockGameplay() {
  const char* key = nullptr;
  switch (Constans::GP_NO) {
    case 2: key = MyConstants::LEVEL_3_UNLOCK; break;
    case 3: key = MyConstants::LEVEL_4_UNLOCK; break;
    case 4: key = MyConstants::LEVEL_5_UNLOCK; break;
    default: return;
  }
  if (MyUtils::GetInt(key) == 1) {
    StartCoroutine("ChangeScene");
    return;
  }
  MyUtils::SetInt(key, 1);
  gift->SetActive(true);
  stars->SetActive(false);
}

mv::Routine HS_Tools::ChangeScene() {
  // The next patient is unlocked before the wait, so the flag is set by the time the next scene
  // loads; with CHAR_NO 2 it is patient 3's key.
  MyUtils::SetBool(MyConstants::CharUnlockKey(Constans::CHAR_NO + 1), true);
  overlay::FadeInFadeOut("HS_Tools.ChangeScene");
  co_await mv::Wait(0.7);
  mv::SceneManager::LoadScene(kNextScene);
}

}  // namespace medivane
