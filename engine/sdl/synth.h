#pragma once
// Medivane ships without sound files: every clip the sound controller plays is
// synthesised at start-up from a short recipe (oscillators, noise, envelopes,
// filters and, for the two music tracks, a few bars of arranged notes).
//
// This file knows nothing of SDL; the desktop audio layer renders the clips in
// whatever format the mixer reports and hands the samples over as they are.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mv::synth {

// Output format. Samples are interleaved signed 16-bit. A sample rate outside
// 8000..192000 Hz or a channel count outside 1..8 is clamped into range. With
// one channel the stereo mix is folded down; with more than two, the first two
// channels carry left and right and the rest stay silent.
struct Format {
  int sampleRate = 44100;
  int channels = 2;
};

struct Clip {
  std::string name;
  std::vector<std::int16_t> samples;  // interleaved, frames * channels values
  int sampleRate = 0;
  int channels = 0;
  bool loopable = false;  // the last frame runs smoothly into the first
  double Seconds() const;
};

// Names of every clip the sound controller's audio sources use, in a fixed
// order: the two music tracks first, then the effects.
const std::vector<std::string>& ClipNames();

bool HasRecipe(std::string_view name);

// Renders one clip. An unknown name gives a short soft blip under that name,
// so a typo in scene data is heard rather than crashing or staying silent.
// Every clip peaks at no more than 0.9 of full scale; one-shots start and end
// at silence, loops join without a click. Rendering is deterministic.
Clip Render(std::string_view name, const Format& fmt);

// Every clip of ClipNames(), in that order.
std::vector<Clip> RenderAll(const Format& fmt);

}  // namespace mv::synth
