#pragma once
// The sound controller as every scene places it: one object with the
// SoundController script and one child per row of the sound table, named
// after its field, with the row's clip, level and loop.
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "game/shell/sound_controller.h"

namespace medivane::prefab {

// Builds the controller object at the top of `scene`. Only the first
// controller of a run lives on; the copies later scenes bring along remove
// themselves when they wake.
mv::GameObject* SoundControllerObject(mv::Scene& scene);

// Binds `button` to the sound cue `cue` of the live controller, looked up at
// each click. A button bound to a scene's own controller object would lose its
// target whenever that copy makes way for the surviving one, so scenes bind
// their sound buttons through this.
//
//   prefab::BindSoundCue(*button, &SoundController::PlayButtonTapSound);
void BindSoundCue(mv::Button& button, void (SoundController::*cue)());
void BindSoundCue(mv::Button& button, void (SoundController::*cue)(bool), bool arg);

}  // namespace medivane::prefab
