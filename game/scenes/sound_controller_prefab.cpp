#include "game/scenes/sound_controller_prefab.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/ui/audio_source.h"
#include "game/shell/sound_controller.h"
#include "game/shell/sound_table.h"

namespace medivane::prefab {
namespace {

void Bind(mv::Button& button, std::string cue, std::optional<bool> arg) {
  button.listeners.push_back([cue = std::move(cue), arg] {
    SoundController* sc = SoundController::_sc.get();
    if (!sc) {
      mv::Log::Error("Sound cue " + cue + ": there is no sound controller");
      return;
    }
    if (arg)
      sc->CallMethod(cue, mv::Arg(*arg));
    else
      sc->CallMethod(cue);
  });
}

}  // namespace

mv::GameObject* SoundControllerObject(mv::Scene& scene) {
  mv::GameObject* root = scene.CreateObject("SoundController");
  auto* sc = root->AddComponent<SoundController>();
  for (const SoundRow& row : SoundTable()) {
    auto* src = root->CreateChild(row.field)->AddComponent<mv::AudioSource>();
    src->clip = row.clip;
    src->volume = row.volume();
    src->loop = row.loops();
    sc->source(row.id) = src;
  }
  return root;
}

void BindSoundCue(mv::Button& button, std::string cue) { Bind(button, std::move(cue), std::nullopt); }
void BindSoundCue(mv::Button& button, std::string cue, bool arg) { Bind(button, std::move(cue), arg); }

}  // namespace medivane::prefab
