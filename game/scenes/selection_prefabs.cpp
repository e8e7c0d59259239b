/*
 * Assembles the controls common to the selection screens from the other prefabs and adds their tap
 * feedback. A button's behaviour is built up as a list of listeners, so one tap can sound, pop and
 * load a scene without these knowing of each other.
 */
#include "game/scenes/selection_prefabs.h"

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "game/scenes/ads_prefab.h"
#include "game/scenes/overlay_prefabs.h"
#include "game/scenes/prefab_helpers.h"
#include "game/scenes/shell_prefabs.h"
#include "game/scenes/sound_controller_prefab.h"
#include "game/common/scene_names.h"

namespace medivane::prefab {
namespace {
constexpr float kPop = 1.08f;
constexpr double kPopUp = 0.08, kPopDown = 0.14;
}  // namespace

mv::GameObject* BackButton(mv::GameObject* canvas, std::string scene) {
  mv::GameObject* back = Picture(canvas, "Back", "select/btn_back", -850, kSelectionTopRowY, 128, 128);
  auto* button = back->AddComponent<mv::Button>();
  BindSoundCue(*button, &SoundController::PlayButtonTapSound);
  PopOnClick(*button);
  // Added after the cue and the pop, so that both are started before the scene change is asked
  // for.
  button->listeners.emplace_back([scene = std::move(scene)] { mv::SceneManager::LoadScene(scene); });
  return back;
}

void PopOnClick(mv::Button& button) {
  // Held as a Ref and checked at each use, since the object can be gone when a tap or the end of
  // the first tween arrives.
  mv::Ref<mv::GameObject> target(&button.gameObject());
  button.listeners.emplace_back([target] {
    mv::GameObject* g = target.get();
    if (!g) return;
    // Just the sign is taken from the current scale. A second tap in mid-pop therefore still aims
    // at 1.08 and settles at 1, and a mirrored button goes from -1 to -1.08 and back.
    const mv::Vec3 rest = g->transform.localScale();
    const float sx = rest.x < 0 ? -1.f : 1.f;  // a resting scale of 1 (or -1 for a mirrored one)
    mv::Tween::Scale(g, mv::Vec3{kPop * sx, kPop, 1}, kPopUp)
        .Ease(mv::Ease::OutQuad)
        .Unscaled()
        .OnComplete([target, sx] {
          if (mv::GameObject* o = target.get())
            mv::Tween::Scale(o, mv::Vec3{sx, 1, 1}, kPopDown).Ease(mv::Ease::OutBack).Unscaled();
        });
  });
}

void SelectionOverlays(mv::Scene& scene, mv::GameObject* canvas) {
  SettingsControlOptions options;
  options.homeScene = scene_names::kMainMenu;
  options.gear = {840, kSelectionTopRowY};
  SettingsControlParts settings = SettingsControl(canvas, options);
  if (settings.pauseButton) settings.pauseButton->SetActive(false);
  QuitPopup(canvas, false);
  SoundControllerObject(scene);
  AdsLayer(scene);
  ScreenFade(scene);
}

}  // namespace medivane::prefab
