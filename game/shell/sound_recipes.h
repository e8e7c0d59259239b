#pragma once
// How each sound of the sound table is made: the game ships without sound
// files, and the desktop synthesises every clip at start-up from its row's
// recipe (oscillators, noise, envelopes and filters; a lead sheet for the two
// music tracks). Headless runs never render them.
#include "engine/sdl/synth.h"
#include "game/shell/sound_table.h"

namespace medivane {

// The recipe of one row.
mv::synth::Recipe RecipeOf(Sound s);

// Every row's clip under its clip name, in table order (the music first, so
// it is ready soonest): the bank the desktop sound device is opened with.
mv::synth::Bank SoundBank();

}  // namespace medivane
