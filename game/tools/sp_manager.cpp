/*
 * Steps a scene through its tools and closes it. EnableTool picks the tool of a slot, stores it in
 * the shared field tool, sends the previous one away and schedules Enable, which slides the stored
 * tool in. The tools themselves call back for hints, finish particles and the next slot. The scene
 * ends either through the finish popup with its delayed interstitial or through ChangeScene, and
 * both hand their waiting part to a coroutine started by name.
 */
#include "game/tools/sp_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/services/ads_wrapper.h"
#include "game/services/analytics_events.h"
#include "game/common/constans.h"
#include "game/shell/overlay_support.h"
#include "game/shell/panel_animation.h"
#include "game/tools/tool_arrival.h"
#include "game/tools/tool_tags.h"

namespace medivane {

// Enable, delayedInterstitial and ChangeScene_E are reached by string from inside this class, so a
// renamed entry must also be changed at its call.
void SP_Manager::RegisterMethods(mv::MethodTableBuilder<SP_Manager>& m) {
  m.Add("EnableTool", &SP_Manager::EnableTool);
  m.Add("Enable", &SP_Manager::Enable);
  m.Add("Pop", &SP_Manager::Pop);
  m.Add("ShowHint", &SP_Manager::ShowHint);
  m.Add("DisbaleHint", &SP_Manager::DisbaleHint);
  m.Add("PlayFinishParticles", &SP_Manager::PlayFinishParticles);
  m.Add("ShowFinishPopUp", &SP_Manager::ShowFinishPopUp);
  m.Add("delayedInterstitial", &SP_Manager::delayedInterstitial);
  m.Add("BringTools", &SP_Manager::BringTools);
  m.Add("ChangeScene", &SP_Manager::ChangeScene);
  m.Add("ChangeScene_E", &SP_Manager::ChangeScene_E);
}

void SP_Manager::Start() {
  _sc = SoundController::_sc ? SoundController::_sc : mv::Ref<SoundController>(mv::FindObjectOfType<SoundController>());
  _sc->PlayBgMusic();
  overlay::TopSmartBanner("SP_Manager.Start");
  AnalyticsEvents::LevelStarted();
}

// An index out of range and an empty entry both give null with an error already logged under the
// caller's name op, so callers need only test the result.
mv::GameObject* SP_Manager::Slot(int n, const char* op) const {
  if (n < 0 || static_cast<std::size_t>(n) >= tools.size()) {
    mv::Log::Error(std::string("SP_Manager.") + op + ": there is no tool slot " + std::to_string(n) + " (the scene has " +
                   std::to_string(tools.size()) + ")");
    return nullptr;
  }
  mv::GameObject* slot = tools[static_cast<std::size_t>(n)].get();
  if (!slot) mv::Log::Error(std::string("SP_Manager.") + op + ": tool slot " + std::to_string(n) + " is missing");
  return slot;
}

mv::GameObject* SP_Manager::Hint(int i, const char* op) const {
  if (i < 0 || static_cast<std::size_t>(i) >= hints.size()) {
    mv::Log::Error(std::string("SP_Manager.") + op + ": there is no hint " + std::to_string(i) + " (the scene has " +
                   std::to_string(hints.size()) + ")");
    return nullptr;
  }
  mv::GameObject* hint = hints[static_cast<std::size_t>(i)].get();
  if (!hint) mv::Log::Error(std::string("SP_Manager.") + op + ": hint " + std::to_string(i) + " is missing");
  return hint;
}

// The new tool is tagged at once but moves later. Counted from this call, the old tool slides out
// from 0.26 s to 0.56 s and the new one starts in at 0.5 s, so the two movements overlap slightly.
// A missing slot or an empty one returns before anything is sent away, which leaves the previous
// tool where it is.
void SP_Manager::EnableTool(int n) {
  mv::GameObject* slot = Slot(n, "EnableTool");
  if (!slot) return;
  // Drawn above the other slots.
  slot->SetAsLastSibling();
  mv::GameObject* next = slot->child(0);
  if (!next) {
    mv::Log::Error("SP_Manager.EnableTool: tool slot " + std::to_string(n) + " holds no tool");
    return;
  }
  tool = next;
  next->tag = tags::kMoveTool;
  mv::Log::Debug("SP_Manager.EnableTool(" + std::to_string(n) + "): " + next->name);

  if (n != 0) {
    // The used tool leaves its slot. In the angina gameplay the capsule has
    // left slot 4 itself, so the sixth tool slides the whole slot away.
    mv::GameObject* previousSlot = Slot(n - 1, "EnableTool");
    mv::GameObject* previous = nullptr;
    // For n = 3 this is the tool inside slot 2; for n = 5 in gameplay 1 it is slot 4 itself, which
    // needs no child. A null previousSlot has been logged by Slot, so the branch below reports
    // only an empty slot.
    if (previousSlot) previous = (Constans::GP_NO == 1 && n == 5) ? previousSlot : previousSlot->child(0);
    if (previous) {
      const float y = previous->transform.localPosition().y;
      mv::Tween::MoveLocal(previous, {kSlideOutX, y, 0}, kSlideSeconds).Delay(kSlideOutDelay).Ease(mv::Ease::InBack);
    } else if (previousSlot) {
      mv::Log::Error("SP_Manager.EnableTool: tool slot " + std::to_string(n - 1) + " holds no tool to slide out");
    }
  }
  Invoke("Enable", kEnableDelay);
}

void SP_Manager::Enable() {
  // Relies on EnableTool having stored the tool first; whatever tool holds when the delay ends is
  // what slides in.
  mv::GameObject& t = *tool;
  BringToolIn(t, {0, t.transform.localPosition().y, 0}, kSlideSeconds, *ToolEnableParticle);
  _sc->PlayToolBeginSound();
}

mv::Routine SP_Manager::Pop(mv::Ref<mv::GameObject> target) {
  // The scale is read before the first tween because it is also the value to return to, so the
  // target should be at rest when this starts. A scale of 1 goes to 1.2 and back. The shrink
  // begins after 0.13 s, 0.02 s before the 0.15 s growth would end.
  const mv::Vec3 s = target->transform.localScale();
  const mv::Vec3 grown = s + mv::Vec3{kPopGrowth, kPopGrowth, kPopGrowth};
  mv::Tween::Scale(target.get(), grown, kPopStageSeconds).Ease(mv::Ease::Linear);
  co_await mv::Wait(kPopHoldSeconds);
  mv::Tween::Scale(target.get(), s, kPopStageSeconds).Ease(mv::Ease::Linear);
}

void SP_Manager::ShowHint(int i) {
  if (mv::GameObject* hint = Hint(i, "ShowHint")) hint->SetActive(true);
}

void SP_Manager::DisbaleHint(int i) {
  if (mv::GameObject* hint = Hint(i, "DisbaleHint")) hint->SetActive(false);
}

void SP_Manager::PlayFinishParticles(mv::GameObject* collider) {
  if (!collider) {
    mv::Log::Error("SP_Manager.PlayFinishParticles: no target object was given");
    return;
  }
  PlayEffectOn(*FinishParticles, *collider, {0, 0, kParticleDepth});
  _sc->particlesEffect();
}

void SP_Manager::ShowFinishPopUp() {
  // The popup waits hidden in the scene; its parts fly in through Animate.
  well_done->SetActive(true);
  if (auto* panel = well_done->GetComponent<PanelAnimation>())
    panel->Animate();
  else
    mv::Log::Error("SP_Manager.ShowFinishPopUp: '" + well_done->name + "' has no PanelAnimation");
  _sc->PlayGoodJobSound();
  stars->SetActive(true);
  overlay::BottomMediumRectangle("SP_Manager.ShowFinishPopUp");
  StartCoroutine("delayedInterstitial");
}

mv::Routine SP_Manager::delayedInterstitial() {
  co_await mv::Wait(1.0);
  // Without the ad facade only a warning is logged; the popup is already up and does not depend on
  // it.
  if (AdsWrapper* ads = AdsWrapper::Instance())
    ads->ShowInterstitial();
  else
    mv::Log::Warning("SP_Manager.delayedInterstitial: there is no ad facade; no interstitial");
}

mv::Routine SP_Manager::BringTools() {
  co_await mv::Wait(0.5);
  _sc->PlayBgMusic();
  if (tools.size() < static_cast<std::size_t>(kBroughtSlots))
    mv::Log::Error("SP_Manager.BringTools: the scene has " + std::to_string(tools.size()) + " tool slots, " +
                   std::to_string(kBroughtSlots) + " are brought in");
  // Both limits are needed: a scene with fewer than five slots must not be read past its end, and
  // a sixth slot stays where it is. Empty entries are skipped.
  for (int n = 0; n < kBroughtSlots && static_cast<std::size_t>(n) < tools.size(); ++n) {
    mv::GameObject* slot = tools[static_cast<std::size_t>(n)].get();
    if (!slot) continue;
    const float y = slot->transform.localPosition().y;
    mv::Tween::MoveLocal(slot, {0, y, 0}, 0.4).Ease(mv::Ease::InOutBack);
  }
  // Matches the 0.4 s slide, so tool 0 is enabled once the slots have arrived, 0.9 s after the
  // start.
  co_await mv::Wait(0.4);
  EnableTool(0);
}

void SP_Manager::ChangeScene() {
  mv::Log::Debug("SP_Manager.ChangeScene");
  _sc->_bgMusic->Stop();
  StartCoroutine("ChangeScene_E");
}

mv::Routine SP_Manager::ChangeScene_E() {
  co_await mv::Wait(1.0);
  overlay::FadeInFadeOut("SP_Manager.ChangeScene_E");
  co_await mv::Wait(0.7);
  // Gameplay 1 still gets the fade but loads nothing here. In the others the load comes 0.7 s into
  // the fade, 1.7 s after ChangeScene.
  if (Constans::GP_NO != 1) mv::SceneManager::LoadScene(kSurgeryScene);
}

}  // namespace medivane
