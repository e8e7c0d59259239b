#pragma once
// A small synthesiser: renders a recipe value (oscillators, noise, envelopes,
// filters, modulation and, for music, a lead sheet of a few bars) into
// interleaved 16-bit samples in whatever format the mixer reports.
//
// It knows no sound by name: the app hands the desktop audio layer a bank of
// named recipes, and a name the bank does not hold renders as a short soft
// blip, so a typo in scene data is heard rather than crashing or staying
// silent. This file knows nothing of SDL, and the recipe types are header-only
// values, so code that only writes recipes needs no SDL library.
//
// Every clip peaks at no more than 0.9 of full scale; one-shots start and end
// at silence, loops join without a click. Rendering is deterministic: the same
// name, recipe and format give the same samples (the name seeds the noise).
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// ---------------------------------------------------------------------------
// Building blocks

enum class Wave : std::uint8_t { Sine, Triangle, Square, Saw, Noise, Pink };

struct Adsr {
  float a, d, s, r;  // attack, decay and release in seconds; sustain level
};

// One voice of a recipe: an oscillator or a noise source with its envelope,
// filters and modulation, optionally repeated at a fixed spacing. Built with
// the chaining helpers below so that a table of recipes stays readable.
struct Layer {
  Wave wave = Wave::Sine;
  float at = 0.0f;    // onset, seconds
  float hold = 0.1f;  // gate length; the release follows it
  float f0 = 440.0f;  // pitch in Hz (ignored by noise)
  float f1 = 0.0f;    // pitch at the end of the voice; 0 = steady
  std::array<float, 2> chord{};  // further tones as multiples of the pitch; 0 = none
  float gain = 1.0f;
  Adsr env{0.005f, 0.05f, 0.7f, 0.05f};
  float lp0 = 0.0f, lp1 = 0.0f;  // one-pole low-pass cutoff sweep; 0 = off
  float hp = 0.0f;               // one-pole high-pass cutoff; 0 = off
  float vibHz = 0.0f, vibSemis = 0.0f;
  float amHz = 0.0f, amDepth = 0.0f;  // tremolo: 0 = none, 1 = down to silence
  float pan = 0.0f;                   // -1 left .. +1 right
  int repeat = 1;
  float every = 0.0f;      // spacing of repeats, seconds
  float stepSemis = 0.0f;  // pitch change per repeat
  float fade = 1.0f;       // gain factor per repeat
  bool drone = false;      // in a loop: sounds through the whole loop, seamlessly

  Layer Env(float attack, float decay, float sustain, float release) const {
    Layer l = *this;
    l.env = {attack, decay, sustain, release};
    return l;
  }
  // Percussive shape: up, straight down to silence, short tail.
  Layer Hit(float attack, float decay, float release = 0.01f) const {
    Layer l = *this;
    l.env = {attack, decay, 0.0f, release};
    l.hold = attack + decay;
    return l;
  }
  Layer Gain(float g) const {
    Layer l = *this;
    l.gain = g;
    return l;
  }
  Layer Slide(float hz) const {
    Layer l = *this;
    l.f1 = hz;
    return l;
  }
  Layer Chord(float second, float third) const {
    Layer l = *this;
    l.chord = {second, third};
    return l;
  }
  Layer Lp(float hz) const { return Lp(hz, hz); }
  Layer Lp(float from, float to) const {
    Layer l = *this;
    l.lp0 = from;
    l.lp1 = to;
    return l;
  }
  Layer Hp(float hz) const {
    Layer l = *this;
    l.hp = hz;
    return l;
  }
  Layer Vib(float hz, float semis) const {
    Layer l = *this;
    l.vibHz = hz;
    l.vibSemis = semis;
    return l;
  }
  Layer Am(float hz, float depth) const {
    Layer l = *this;
    l.amHz = hz;
    l.amDepth = depth;
    return l;
  }
  Layer Pan(float p) const {
    Layer l = *this;
    l.pan = p;
    return l;
  }
  Layer Repeat(int times, float spacing, float semis = 0.0f, float gainFactor = 1.0f) const {
    Layer l = *this;
    l.repeat = times;
    l.every = spacing;
    l.stepSemis = semis;
    l.fade = gainFactor;
    return l;
  }
  Layer Drone() const {
    Layer l = *this;
    l.drone = true;
    return l;
  }
};

inline Layer Osc(Wave w, float onset, float gate, float hz) {
  Layer l;
  l.wave = w;
  l.at = onset;
  l.hold = gate;
  l.f0 = hz;
  return l;
}

inline Layer Hiss(Wave w, float onset, float gate = 0.1f) { return Osc(w, onset, gate, 0.0f); }

inline float Hz(int midi) { return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0)); }

using Layers = std::vector<Layer>;

inline Layers Join(std::initializer_list<Layers> parts) {
  Layers out;
  for (const Layers& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}


// A song: a few bars of chords, a melody and a beat, all written as text so
// that a tune reads like a lead sheet. Every bar has 16 steps; the step
// patterns repeat in every bar. It is arranged into ordinary layers (a pad,
// chord stabs, bass, drums and the lead) when it is rendered. The texts must
// outlive the recipe (string literals do).
struct Song {
  float bpm;
  std::string_view chords;  // one chord per bar: C, Am, F#m, Bb ...
  std::string_view melody;  // note:eighths, e.g. "E5:2 G5:1 r:1"
  std::string_view bass;    // steps: R root, 5 fifth, 8 octave, . carry on
  std::string_view comp;    // steps: x = chord stab
  std::string_view kick, clap, hat;
  Wave lead;
  float leadLp;
  bool bellLead;  // add a glockenspiel shimmer an octave up
};

// What to render.
struct Recipe {
  float loopSeconds = 0.0f;  // > 0: a loop of exactly this length; 0: a one-shot sized to its layers
  float peak = 0.5f;         // level the clip is normalised to before the soft limiter
  Layers layers;
  std::optional<Song> song;  // music: looped over its bars, with `layers` on top

  static Recipe Shot(float peakLevel, Layers voices) { return {0.0f, peakLevel, std::move(voices), std::nullopt}; }
  static Recipe Loop(float seconds, float peakLevel, Layers voices) {
    return {seconds, peakLevel, std::move(voices), std::nullopt};
  }
  static Recipe Music(float peakLevel, const Song& tune) { return {0.0f, peakLevel, {}, tune}; }
};

// A bank of clips by name, in the order they should be made.
struct NamedRecipe {
  std::string name;
  Recipe recipe;
};
using Bank = std::vector<NamedRecipe>;

// The recipe of `name` in `bank`; null when the bank has none.
const Recipe* Find(const Bank& bank, std::string_view name);

// Renders one clip under `name` (which also seeds its noise).
Clip Render(std::string_view name, const Recipe& recipe, const Format& fmt);
// Renders `name` from the bank, or the soft blip when the bank has no such recipe.
Clip Render(const Bank& bank, std::string_view name, const Format& fmt);
// Every clip of the bank, in its order.
std::vector<Clip> RenderAll(const Bank& bank, const Format& fmt);

}  // namespace mv::synth
