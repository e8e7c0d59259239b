/*
 * Builds the sound controller with its audio sources from the sound table, and binds buttons to
 * its cues. The bindings hold the cue and not a controller, so they work with whichever one is
 * alive at the tap.
 */
#include "game/scenes/sound_controller_prefab.h"

#include "engine/core/log.h"
#include "engine/ui/audio_source.h"
#include "game/shell/sound_controller.h"
#include "game/shell/sound_table.h"

namespace medivane::prefab {
namespace {

// The controller that lives at the click, or null (logged).
SoundController* LiveController() {
  // Null when no controller exists; the tap then logs an error and plays nothing.
  SoundController* sc = SoundController::_sc.get();
  if (!sc) mv::Log::Error("Sound cue: there is no sound controller");
  return sc;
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
    // Fills the script's slot for this row, so playback goes by id and the child's name is not
    // needed to find the source.
    sc->source(row.id) = src;
  }
  return root;
}

void BindSoundCue(mv::Button& button, void (SoundController::*cue)()) {
  button.listeners.push_back([cue] {
    if (SoundController* sc = LiveController()) (sc->*cue)();
  });
}

void BindSoundCue(mv::Button& button, void (SoundController::*cue)(bool), bool arg) {
  // `arg` is fixed when the button is bound, so each tap passes the same value.
  button.listeners.push_back([cue, arg] {
    if (SoundController* sc = LiveController()) (sc->*cue)(arg);
  });
}

}  // namespace medivane::prefab
