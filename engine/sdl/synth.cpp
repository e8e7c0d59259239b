#include "engine/sdl/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace mv::synth {

double Clip::Seconds() const {
  if (sampleRate <= 0 || channels <= 0) return 0.0;
  return static_cast<double>(samples.size()) / (static_cast<double>(sampleRate) * channels);
}

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// The mix is normalised per clip to the recipe's peak, then bent by a soft
// knee so that nothing ever gets past the ceiling.
constexpr float kCeiling = 0.9f;
constexpr float kKnee = 0.6f;

// ---------------------------------------------------------------------------
// Building blocks

enum class Wave : std::uint8_t { Sine, Triangle, Square, Saw, Noise, Pink };

struct Adsr {
  float a, d, s, r;  // attack, decay and release in seconds; sustain level
};

// One voice of a recipe: an oscillator or a noise source with its envelope,
// filters and modulation, optionally repeated at a fixed spacing. Built with
// the chaining helpers below so that the recipe table stays readable.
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

Layer Osc(Wave w, float onset, float gate, float hz) {
  Layer l;
  l.wave = w;
  l.at = onset;
  l.hold = gate;
  l.f0 = hz;
  return l;
}

Layer Hiss(Wave w, float onset, float gate = 0.1f) { return Osc(w, onset, gate, 0.0f); }

float Hz(int midi) { return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0)); }

using Layers = std::vector<Layer>;

Layers Join(std::initializer_list<Layers> parts) {
  Layers out;
  for (const Layers& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// ---- small instruments used by several recipes ----

// A struck bell: a few partials, the higher ones dying sooner.
Layers Bell(float at, float hz, float decay, float gain, float pan = 0.0f) {
  constexpr std::array<std::array<float, 3>, 4> kPartials{{
      {1.0f, 1.0f, 1.0f}, {2.0f, 0.35f, 0.6f}, {2.76f, 0.25f, 0.45f}, {4.1f, 0.1f, 0.3f}}};
  Layers out;
  for (const auto& [ratio, level, life] : kPartials)
    out.push_back(Osc(Wave::Sine, at, 0, hz * ratio).Hit(0.001f, decay * life, 0.02f).Gain(gain * level).Pan(pan));
  return out;
}

// A clink of metal: inharmonic partials and a tick.
Layers Metal(float at, float hz, float decay, float gain) {
  constexpr std::array<std::array<float, 3>, 4> kPartials{{
      {1.0f, 1.0f, 1.0f}, {2.3f, 0.6f, 0.7f}, {3.45f, 0.4f, 0.5f}, {4.9f, 0.25f, 0.35f}}};
  Layers out;
  for (const auto& [ratio, level, life] : kPartials)
    out.push_back(Osc(Wave::Sine, at, 0, hz * ratio).Hit(0.0008f, decay * life, 0.02f).Gain(gain * level));
  out.push_back(Hiss(Wave::Noise, at).Hit(0.0005f, 0.005f, 0.003f).Hp(3000).Gain(gain * 0.5f));
  return out;
}

// A short bright tick (clock, ratchet, button).
Layers Tick(float at, float hz, float gain) {
  return {Hiss(Wave::Noise, at).Hit(0.0005f, 0.004f, 0.004f).Hp(hz * 0.7f).Gain(gain),
          Osc(Wave::Sine, at, 0, hz).Hit(0.0008f, 0.03f, 0.01f).Gain(gain * 0.6f)};
}

// Air moving past: pink noise swelling in and out while its cutoff sweeps.
Layers Whoosh(float at, float dur, float fromHz, float toHz, float gain) {
  return {Hiss(Wave::Pink, at, dur * 0.45f).Env(dur * 0.45f, 0.001f, 1.0f, dur * 0.55f).Lp(fromHz, toHz).Hp(150).Gain(gain)};
}

// Lub-dub of a heart: two soft low thumps with a harmonic so phone speakers carry them.
Layers LubDub(float at, float gain) {
  return {Osc(Wave::Sine, at, 0, 85).Slide(52).Hit(0.004f, 0.12f, 0.04f).Gain(gain),
          Osc(Wave::Triangle, at, 0, 170).Slide(110).Hit(0.004f, 0.08f, 0.03f).Lp(500).Gain(gain * 0.45f),
          Osc(Wave::Sine, at + 0.17f, 0, 105).Slide(60).Hit(0.004f, 0.1f, 0.04f).Gain(gain * 0.75f),
          Osc(Wave::Triangle, at + 0.17f, 0, 210).Slide(130).Hit(0.004f, 0.07f, 0.03f).Lp(500).Gain(gain * 0.35f)};
}

// Rising glitter: two interleaved runs of pings, one each side.
Layers Sparkle(float at, float hz, int pings, float gain) {
  return {Osc(Wave::Sine, at, 0, hz).Hit(0.001f, 0.08f, 0.04f).Gain(gain).Pan(-0.4f).Repeat(pings, 0.045f, 3.0f, 0.85f),
          Osc(Wave::Sine, at + 0.022f, 0, hz * 1.26f).Hit(0.001f, 0.08f, 0.04f).Gain(gain * 0.8f).Pan(0.4f)
              .Repeat(pings - 1, 0.045f, 3.0f, 0.85f),
          Hiss(Wave::Noise, at).Hit(0.02f, 0.05f * static_cast<float>(pings), 0.05f).Hp(6000).Gain(gain * 0.15f)};
}

// A soft UI click: a falling pip and a tick.
Layers Click(float at, float fromHz, float toHz, float gain) {
  return {Osc(Wave::Triangle, at, 0, fromHz).Slide(toHz).Hit(0.001f, 0.03f, 0.015f).Gain(gain),
          Hiss(Wave::Noise, at).Hit(0.0005f, 0.0035f, 0.003f).Hp(2000).Gain(gain * 0.35f)};
}

// A plain note: for jingles.
Layer Note(Wave w, float at, float gate, int midi, float gain) {
  return Osc(w, at, gate, Hz(midi)).Env(0.006f, 0.08f, 0.6f, 0.1f).Gain(gain);
}

// ---------------------------------------------------------------------------
// Music: a song is a few bars of chords, a melody and a beat, all written as
// text so that a tune reads like a lead sheet. Every bar has 16 steps; the
// step patterns repeat in every bar. It is arranged into ordinary layers.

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

// Main gameplay and menu track: friendly and bouncy, I-vi-IV-V in C.
constexpr Song kGameplaySong{
    128.0f,
    "C Am F G C Am F G",
    "E5:2 G5:2 C6:2 G5:2  A5:3 G5:1 E5:2 C5:2  F5:2 A5:2 C6:2 A5:1 G5:1  G5:3 F5:1 D5:2 B4:2 "
    "E5:1 F5:1 G5:2 E5:2 C5:2  C6:2 B5:1 A5:1 E5:4  F5:1 G5:1 A5:2 C6:2 A5:2  G5:4 D5:2 r:2",
    "R.....5.R...5.8.",
    "..x...x...x...x.",
    "x.......x.......",
    "....x.......x...",
    "x.x.x.x.x.x.x.x.",
    Wave::Square,
    2600.0f,
    false};

// Main-menu track: brighter, in G, with a bell-like lead.
constexpr Song kMenuSong{
    144.0f,
    "G D Em C G D C D",
    "B4:1 D5:1 G5:2 B5:2 A5:1 G5:1  F#5:2 A5:2 D5:2 r:2  E5:1 G5:1 B5:2 A5:1 G5:1 E5:2  E5:2 G5:2 C6:3 B5:1 "
    "D6:2 B5:2 G5:2 B5:2  A5:3 F#5:1 D5:2 F#5:2  G5:2 E5:1 G5:1 C6:2 B5:2  A5:4 F#5:2 r:2",
    "R...5...R...5...",
    "..x...x...x...x.",
    "x.......x.......",
    "....x.......x...",
    "..x...x...x...x.",
    Wave::Triangle,
    3200.0f,
    true};

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

// Pitch class of a note name at the front of `text` (C, C#, Db ...); -1 if none.
int PitchClass(std::string_view text, std::size_t& used) {
  static constexpr std::array<int, 7> kLetters{9, 11, 0, 2, 4, 5, 7};  // A..G
  used = 0;
  if (text.empty() || text[0] < 'A' || text[0] > 'G') return -1;
  int pc = kLetters[static_cast<std::size_t>(text[0] - 'A')];
  used = 1;
  if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
    pc += text[1] == '#' ? 1 : -1;
    used = 2;
  }
  return (pc + 12) % 12;
}

// "F#5" -> MIDI note number; -1 if malformed.
int NoteNumber(std::string_view text) {
  std::size_t used = 0;
  const int pc = PitchClass(text, used);
  if (pc < 0 || used >= text.size() || text[used] < '0' || text[used] > '9') return -1;
  return 12 * (text[used] - '0' + 1) + pc;
}

struct Chord {
  int root = 0;  // pitch class
  bool minor = false;
};

Chord ParseChord(std::string_view text) {
  std::size_t used = 0;
  Chord c;
  c.root = std::max(0, PitchClass(text, used));
  c.minor = used < text.size() && text[used] == 'm';
  return c;
}

// The three chord tones placed within the octave starting at `low`.
std::array<int, 3> Voicing(const Chord& c, int low) {
  std::array<int, 3> pcs{c.root, (c.root + (c.minor ? 3 : 4)) % 12, (c.root + 7) % 12};
  std::array<int, 3> out{};
  for (std::size_t i = 0; i < 3; ++i) out[i] = low + ((pcs[i] - low % 12) + 24) % 12;
  return out;
}

// The chord tones played as one voice.
Layer Triad(Layer voice, const std::array<int, 3>& notes) {
  voice.f0 = Hz(notes[0]);
  return voice.Chord(Hz(notes[1]) / voice.f0, Hz(notes[2]) / voice.f0);
}

Layer At(Layer voice, float onset) {
  voice.at = onset;
  return voice;
}

Layers Arrange(const Song& song) {
  const float beat = 60.0f / song.bpm;
  const float step = beat / 4.0f;
  const float bar = beat * 4.0f;
  Layers out;
  const auto chords = Words(song.chords);
  for (std::size_t b = 0; b < chords.size(); ++b) {
    const float t0 = bar * static_cast<float>(b);
    const Chord chord = ParseChord(chords[b]);
    // Warm pad under the whole bar.
    const Layer pad = Triad(Osc(Wave::Sine, t0, bar * 0.9f, 0), Voicing(chord, 52));
    out.push_back(pad.Env(0.2f, 0.6f, 0.6f, 0.35f).Gain(0.05f).Pan(-0.2f));
    const Layer stab = Triad(Osc(Wave::Triangle, 0, 0, 0), Voicing(chord, 60));
    const int bassRoot = 40 + (chord.root - 4 + 12) % 12;
    for (std::size_t s = 0; s < 16; ++s) {
      const float t = t0 + step * static_cast<float>(s);
      if (s < song.comp.size() && song.comp[s] == 'x')
        out.push_back(At(stab, t).Hit(0.003f, 0.14f, 0.05f).Lp(2600).Gain(0.07f).Pan(-0.3f));
      if (s < song.kick.size() && song.kick[s] == 'x') {
        out.push_back(Osc(Wave::Sine, t, 0, 150).Slide(45).Hit(0.001f, 0.16f, 0.03f).Gain(0.5f));
        out.push_back(Hiss(Wave::Noise, t).Hit(0.0005f, 0.004f, 0.003f).Lp(3000).Gain(0.08f));
      }
      if (s < song.clap.size() && song.clap[s] == 'x') {
        out.push_back(Hiss(Wave::Noise, t).Hit(0.001f, 0.09f, 0.03f).Hp(900).Lp(5000).Gain(0.2f));
        out.push_back(Osc(Wave::Triangle, t, 0, 200).Slide(150).Hit(0.001f, 0.05f, 0.02f).Gain(0.08f));
      }
      if (s < song.hat.size() && song.hat[s] == 'x')
        out.push_back(Hiss(Wave::Noise, t).Hit(0.001f, 0.025f, 0.015f).Hp(7000).Gain(0.05f).Pan(0.3f));
      if (s < song.bass.size() && song.bass[s] != '.') {
        std::size_t e = s + 1;
        while (e < 16 && e < song.bass.size() && song.bass[e] == '.') ++e;
        const int m = bassRoot + (song.bass[s] == '5' ? 7 : song.bass[s] == '8' ? 12 : 0);
        const float gate = step * static_cast<float>(e - s) * 0.8f;
        out.push_back(Osc(Wave::Triangle, t, gate, Hz(m)).Env(0.005f, 0.15f, 0.6f, 0.05f).Lp(900).Gain(0.45f));
      }
    }
  }
  float t = 0.0f;
  for (std::string_view word : Words(song.melody)) {
    const std::size_t colon = word.find(':');
    if (colon == std::string_view::npos) continue;
    const int eighths = std::max(1, word[colon + 1] - '0');
    const float dur = beat * 0.5f * static_cast<float>(eighths);
    const int m = NoteNumber(word.substr(0, colon));
    if (m >= 0) {
      out.push_back(Osc(song.lead, t, dur * 0.82f, Hz(m)).Env(0.012f, 0.12f, 0.6f, 0.09f).Lp(song.leadLp).Vib(5.5f, 0.1f)
                        .Gain(0.26f).Pan(0.15f));
      if (song.bellLead)
        out.push_back(Osc(Wave::Sine, t, 0, Hz(m + 12)).Hit(0.002f, 0.3f, 0.1f).Gain(0.1f).Pan(0.15f));
    }
    t += dur;
  }
  return out;
}

float SongSeconds(const Song& song) {
  return static_cast<float>(Words(song.chords).size()) * 4.0f * 60.0f / song.bpm;
}

// ---------------------------------------------------------------------------
// The recipe table

struct Recipe {
  std::string_view name;
  float loopSeconds;  // > 0: a loop of exactly this length; 0: a one-shot sized to its layers
  float peak;         // level the clip is normalised to before the soft limiter
  Layers layers;
};

Recipe Shot(std::string_view name, float peak, Layers layers) { return {name, 0.0f, peak, std::move(layers)}; }
Recipe Loop(std::string_view name, float seconds, float peak, Layers layers) {
  return {name, seconds, peak, std::move(layers)};
}
Recipe Music(std::string_view name, float peak, const Song& song) {
  return {name, SongSeconds(song), peak, Arrange(song)};
}

using W = Wave;

std::vector<Recipe> BuildRecipes() {
  std::vector<Recipe> t;
  // ---- music ----
  t.push_back(Music("bg_music", 0.7f, kGameplaySong));
  t.push_back(Music("main_menu_bg", 0.7f, kMenuSong));

  // ---- check-up devices ----
  // Glucometer touches the drop: two quick beeps.
  t.push_back(Shot("sugar_check", 0.5f, {Osc(W::Square, 0, 0.06f, 1900).Env(0.003f, 0.02f, 0.8f, 0.03f).Lp(4000).Repeat(2, 0.11f)}));
  // Glucometer counting up: ten soft ticks a second over a pulsing hum.
  t.push_back(Loop("sugar_reading", 1.0f, 0.4f,
                   {Osc(W::Triangle, 0.002f, 0, 1250).Hit(0.002f, 0.028f, 0.01f).Gain(0.7f).Repeat(10, 0.1f),
                    Osc(W::Sine, 0, 1.0f, 480).Drone().Am(10, 0.7f).Gain(0.25f)}));
  // Thermometer tucked in: a short rising bip with a plastic tick.
  t.push_back(Shot("temp_sound", 0.5f,
                   Join({{Osc(W::Sine, 0, 0.09f, 2000).Slide(2600).Env(0.004f, 0.03f, 0.7f, 0.04f),
                          Osc(W::Square, 0, 0.09f, 2000).Slide(2600).Env(0.004f, 0.03f, 0.7f, 0.04f).Lp(3000).Gain(0.25f)},
                         Tick(0, 2500, 0.4f)})));
  // Thermometer reading rising, ten steps a second, each a little higher.
  t.push_back(Loop("temp_increase", 1.0f, 0.4f,
                   {Osc(W::Triangle, 0.002f, 0.05f, 900).Slide(1250).Env(0.004f, 0.03f, 0.5f, 0.03f).Repeat(10, 0.1f, 0.8f)}));
  // Thermometer done: fever beeps.
  t.push_back(Shot("temp_alert", 0.55f, {Osc(W::Square, 0, 0.08f, 2700).Env(0.003f, 0.02f, 0.8f, 0.03f).Lp(5000).Repeat(3, 0.16f)}));
  // Blood-pressure machine reached its reading: two-tone beep.
  t.push_back(Shot("bp_max", 0.55f,
                   {Osc(W::Triangle, 0, 0.12f, 1000).Env(0.005f, 0.03f, 0.8f, 0.05f),
                    Osc(W::Square, 0, 0.12f, 1000).Env(0.005f, 0.03f, 0.8f, 0.05f).Lp(2500).Gain(0.15f),
                    Osc(W::Triangle, 0.16f, 0.2f, 1500).Env(0.005f, 0.03f, 0.8f, 0.08f),
                    Osc(W::Square, 0.16f, 0.2f, 1500).Env(0.005f, 0.03f, 0.8f, 0.08f).Lp(3500).Gain(0.15f)}));
  // Squeezing the bulb: a rubbery squeak and the pump's hiss.
  t.push_back(Shot("bp_click", 0.55f,
                   {Osc(W::Sine, 0, 0, 170).Slide(110).Hit(0.004f, 0.08f, 0.03f).Lp(600).Gain(0.6f),
                    Osc(W::Triangle, 0, 0, 340).Slide(220).Hit(0.004f, 0.06f, 0.02f).Lp(900).Gain(0.25f),
                    Hiss(W::Noise, 0.02f, 0.14f).Env(0.02f, 0.05f, 0.7f, 0.07f).Hp(1200).Lp(5000).Gain(0.7f)}));
  // Stethoscope placed on the chest: a soft thup.
  t.push_back(Shot("stethoscope_fix", 0.6f,
                   {Osc(W::Sine, 0, 0.07f, 190).Slide(90).Env(0.002f, 0.05f, 0.3f, 0.05f),
                    Hiss(W::Noise, 0).Hit(0.0005f, 0.01f, 0.005f).Lp(2500).Gain(0.4f),
                    Osc(W::Sine, 0.02f, 0, 900).Hit(0.002f, 0.04f, 0.02f).Gain(0.15f)}));
  // Oxygen mask: slow breathing hiss, one breath per loop.
  t.push_back(Loop("oxygen_mask", 3.0f, 0.4f,
                   {Hiss(W::Pink, 0, 3.0f).Drone().Lp(1600).Hp(150).Am(1.0f / 3.0f, 0.85f),
                    Hiss(W::Noise, 0, 3.0f).Drone().Hp(3500).Lp(9000).Am(1.0f / 3.0f, 0.9f).Gain(0.25f)}));
  // ECG monitor and the heart: a beep on the lub-dub.
  t.push_back(Shot("heartbeat", 0.75f,
                   Join({LubDub(0, 1.0f), {Osc(W::Sine, 0, 0.11f, 1000).Env(0.003f, 0.02f, 0.8f, 0.04f).Gain(0.45f)}})));

  // ---- angina: capsule, clock and balloon catheter ----
  // Capsule swallowed: two gulps and a tiny pop.
  t.push_back(Shot("eating_capsule", 0.65f,
                   {Osc(W::Sine, 0, 0.09f, 320).Slide(130).Env(0.005f, 0.05f, 0.6f, 0.05f).Lp(900).Repeat(2, 0.17f, -2.0f),
                    Hiss(W::Pink, 0, 0.3f).Env(0.02f, 0.1f, 0.3f, 0.1f).Lp(700).Gain(0.25f),
                    Osc(W::Sine, 0.36f, 0.04f, 500).Slide(900).Env(0.002f, 0.02f, 0.6f, 0.03f).Gain(0.4f)}));
  // Waiting for the capsule: tick-tock.
  t.push_back(Loop("clock_tick", 1.0f, 0.5f, Join({Tick(0.002f, 3000, 1.0f), Tick(0.502f, 2000, 0.8f)})));
  // Time's up: kitchen-timer ding-ding.
  t.push_back(Shot("clock_finish", 0.7f, Join({Bell(0, 1320, 0.6f, 1.0f), Bell(0.22f, 1320, 0.9f, 1.0f)})));
  // Injection of the angina gameplay: prick and plunger push.
  t.push_back(Shot("lvl1_injection", 0.55f,
                   {Osc(W::Sine, 0, 0, 2800).Hit(0.001f, 0.011f, 0.005f).Gain(0.5f),
                    Hiss(W::Pink, 0.02f, 0.35f).Env(0.05f, 0.1f, 0.7f, 0.1f).Lp(2600).Hp(300).Gain(0.5f),
                    Osc(W::Sine, 0.05f, 0.3f, 480).Slide(820).Env(0.05f, 0.1f, 0.5f, 0.1f).Gain(0.3f)}));
  // Catheter slides in / out.
  t.push_back(Shot("lvl1_pipe_in", 0.6f,
                   Join({Whoosh(0, 0.5f, 400, 2500, 0.7f),
                         {Osc(W::Triangle, 0.05f, 0.4f, 180).Slide(420).Env(0.08f, 0.1f, 0.6f, 0.12f).Lp(900).Gain(0.35f)}})));
  t.push_back(Shot("lvl1_pipe_out", 0.6f,
                   Join({Whoosh(0, 0.45f, 2500, 400, 0.7f),
                         {Osc(W::Triangle, 0, 0.35f, 420).Slide(180).Env(0.05f, 0.1f, 0.6f, 0.1f).Lp(900).Gain(0.35f),
                          Osc(W::Sine, 0.42f, 0.05f, 620).Slide(200).Env(0.002f, 0.03f, 0.6f, 0.04f).Gain(0.7f)}})));
  // The close-up pops in: a bubble bloop.
  t.push_back(Shot("lvl1_pop", 0.65f,
                   {Osc(W::Sine, 0, 0.05f, 380).Slide(1400).Env(0.002f, 0.02f, 0.8f, 0.04f),
                    Hiss(W::Noise, 0).Hit(0.001f, 0.005f, 0.004f).Hp(1500).Gain(0.3f)}));
  // Pumping the balloon: a rubbery squeak upwards and a puff of air.
  t.push_back(Shot("balloon_blow", 0.6f,
                   {Osc(W::Triangle, 0, 0.26f, 260).Slide(520).Env(0.03f, 0.08f, 0.7f, 0.08f).Vib(16, 0.5f).Lp(1800).Gain(0.7f),
                    Hiss(W::Noise, 0, 0.28f).Env(0.05f, 0.1f, 0.6f, 0.08f).Hp(900).Lp(4500).Gain(0.3f)}));
  // Letting the balloon down: a flapping squeal falling with escaping air.
  t.push_back(Shot("balloon_release", 0.6f,
                   {Osc(W::Triangle, 0, 0.5f, 720).Slide(230).Env(0.01f, 0.1f, 0.7f, 0.12f).Vib(24, 1.2f).Lp(2500).Gain(0.6f),
                    Hiss(W::Noise, 0, 0.55f).Env(0.01f, 0.2f, 0.5f, 0.15f).Hp(700).Lp(3500, 800).Gain(0.4f)}));

  // ---- tool framework and feedback ----
  // A new tool slides into the tray: bloop and ding.
  t.push_back(Shot("tool_begin", 0.55f,
                   Join({{Osc(W::Sine, 0, 0.09f, 520).Slide(1040).Env(0.003f, 0.05f, 0.6f, 0.05f).Gain(0.8f)},
                         Bell(0.07f, 1568, 0.3f, 0.5f)})));
  // Finish particles: sparkle.
  t.push_back(Shot("particles_effect", 0.5f, Sparkle(0, 2093, 7, 1.0f)));
  // Good job: C-E-G-C run and a chord.
  t.push_back(Shot("good_job", 0.75f,
                   Join({{Note(W::Triangle, 0.0f, 0.1f, 72, 1.0f), Note(W::Triangle, 0.08f, 0.1f, 76, 1.0f),
                          Note(W::Triangle, 0.16f, 0.1f, 79, 1.0f), Note(W::Triangle, 0.24f, 0.1f, 84, 1.0f),
                          Note(W::Square, 0.0f, 0.1f, 72, 0.2f).Lp(3000), Note(W::Square, 0.08f, 0.1f, 76, 0.2f).Lp(3000),
                          Note(W::Square, 0.16f, 0.1f, 79, 0.2f).Lp(3000), Note(W::Square, 0.24f, 0.1f, 84, 0.2f).Lp(3000),
                          Note(W::Triangle, 0.34f, 0.3f, 84, 0.6f), Note(W::Triangle, 0.34f, 0.3f, 88, 0.5f),
                          Note(W::Triangle, 0.34f, 0.3f, 91, 0.5f)},
                         Sparkle(0.34f, 2637, 4, 0.3f)})));
  // Slow-down warning and game over: a two-tone buzzer.
  t.push_back(Shot("alarm", 0.6f,
                   {Osc(W::Square, 0, 0.13f, 880).Env(0.005f, 0.02f, 0.8f, 0.02f).Lp(3200).Repeat(3, 0.3f),
                    Osc(W::Square, 0.15f, 0.13f, 660).Env(0.005f, 0.02f, 0.8f, 0.02f).Lp(3200).Repeat(3, 0.3f)}));
  // A tool hits its target: a cartoon boop.
  t.push_back(Shot("collision", 0.6f,
                   {Osc(W::Sine, 0, 0.09f, 280).Slide(140).Env(0.001f, 0.08f, 0.1f, 0.04f),
                    Osc(W::Triangle, 0, 0, 560).Slide(300).Hit(0.001f, 0.05f, 0.02f).Lp(1500).Gain(0.35f),
                    Hiss(W::Noise, 0).Hit(0.0005f, 0.01f, 0.005f).Lp(2500).Gain(0.4f)}));
  // A hidden tool found: glissando into a bell.
  t.push_back(Shot("tool_found", 0.7f,
                   Join({{Osc(W::Sine, 0, 0.08f, Hz(79)).Slide(Hz(91)).Env(0.004f, 0.03f, 0.6f, 0.03f).Gain(0.5f)},
                         Bell(0.08f, Hz(91), 0.55f, 0.9f), Sparkle(0.1f, 3136, 3, 0.2f)})));

  // ---- buttons and popups ----
  t.push_back(Shot("play_tap", 0.5f, Click(0, 1300, 900, 1.0f)));
  t.push_back(Shot("settings_button_clicked", 0.5f,
                   Join({Click(0, 760, 520, 1.0f), {Osc(W::Sine, 0.06f, 0, 1040).Slide(780).Hit(0.001f, 0.04f, 0.02f).Gain(0.6f)}})));
  t.push_back(Shot("button_tap", 0.5f,
                   Join({{Osc(W::Sine, 0, 0, 1000).Slide(1450).Hit(0.002f, 0.04f, 0.02f),
                          Osc(W::Triangle, 0, 0, 2000).Slide(2900).Hit(0.002f, 0.03f, 0.02f).Gain(0.2f)},
                         Tick(0, 2500, 0.3f)})));
  t.push_back(Shot("play_button_click", 0.6f,
                   Join({Click(0, 1200, 900, 0.8f), Bell(0.03f, 1318, 0.3f, 0.6f), Bell(0.08f, 1976, 0.3f, 0.4f)})));
  t.push_back(Shot("popup_open", 0.55f,
                   Join({Whoosh(0, 0.22f, 700, 4500, 0.5f),
                         {Osc(W::Sine, 0.04f, 0.08f, 300).Slide(950).Env(0.002f, 0.05f, 0.5f, 0.05f).Gain(0.8f)}})));
  t.push_back(Shot("button_slide", 0.5f,
                   Join({Whoosh(0, 0.3f, 500, 3200, 0.8f),
                         {Osc(W::Sine, 0, 0.25f, 220).Slide(480).Env(0.08f, 0.1f, 0.5f, 0.08f).Gain(0.15f)}})));
  t.push_back(Shot("button_heartbeat", 0.55f, LubDub(0, 1.0f)));
  t.push_back(Shot("character_selection", 0.6f,
                   Join({{Osc(W::Sine, 0, 0.08f, 600).Slide(1200).Env(0.01f, 0.03f, 0.6f, 0.04f).Gain(0.3f)},
                         Bell(0.02f, Hz(76), 0.35f, 0.8f), Bell(0.11f, Hz(81), 0.5f, 0.8f), Sparkle(0.12f, 2637, 3, 0.2f)})));
  t.push_back(Shot("popup_woosh", 0.55f, Whoosh(0, 0.35f, 350, 3800, 1.0f)));
  t.push_back(Shot("popup_down", 0.5f,
                   Join({Whoosh(0, 0.3f, 3500, 450, 0.9f),
                         {Osc(W::Sine, 0.02f, 0.15f, 750).Slide(260).Env(0.01f, 0.05f, 0.5f, 0.06f).Gain(0.3f)}})));
  t.push_back(Shot("final_done_button", 0.65f,
                   Join({{Osc(W::Sine, 0, 0.06f, 700).Slide(1400).Env(0.002f, 0.03f, 0.6f, 0.03f).Gain(0.5f)},
                         Bell(0.03f, Hz(84), 0.35f, 0.7f), Bell(0.09f, Hz(88), 0.35f, 0.7f), Bell(0.15f, Hz(91), 0.5f, 0.8f)})));
  t.push_back(Shot("welldone_button_tap", 0.55f,
                   {Osc(W::Sine, 0, 0, 1100).Slide(1600).Hit(0.002f, 0.04f, 0.02f),
                    Osc(W::Sine, 0.03f, 0, 2637).Hit(0.001f, 0.07f, 0.03f).Gain(0.5f).Repeat(4, 0.04f, 4.0f, 0.8f)}));
  // Ta-da: a short pickup chord and a held major chord with a cymbal.
  t.push_back(Shot("win", 0.85f,
                   Join({{Note(W::Saw, 0, 0.1f, 67, 0.35f).Lp(2400), Note(W::Saw, 0, 0.1f, 71, 0.3f).Lp(2400),
                          Note(W::Saw, 0, 0.1f, 74, 0.3f).Lp(2400),
                          Osc(W::Saw, 0.18f, 0.85f, Hz(72)).Env(0.02f, 0.2f, 0.7f, 0.35f).Lp(3000, 1600).Vib(5.5f, 0.15f).Gain(0.3f),
                          Osc(W::Saw, 0.18f, 0.85f, Hz(76)).Env(0.02f, 0.2f, 0.7f, 0.35f).Lp(3000, 1600).Vib(5.5f, 0.15f).Gain(0.25f),
                          Osc(W::Saw, 0.18f, 0.85f, Hz(79)).Env(0.02f, 0.2f, 0.7f, 0.35f).Lp(3000, 1600).Vib(5.5f, 0.15f).Gain(0.25f),
                          Osc(W::Triangle, 0.18f, 0.85f, Hz(84)).Env(0.02f, 0.2f, 0.7f, 0.35f).Vib(5.5f, 0.15f).Gain(0.3f),
                          Hiss(W::Noise, 0.18f).Hit(0.002f, 0.9f, 0.1f).Hp(5000).Gain(0.25f),
                          Osc(W::Sine, 0.18f, 0, 98).Slide(80).Hit(0.002f, 0.3f, 0.05f).Gain(0.5f)},
                         Sparkle(0.25f, 2093, 6, 0.3f)})));
  // Sad trombone: wah, wah, wah, wahhh.
  t.push_back(Shot("lost", 0.7f,
                   {Osc(W::Saw, 0.0f, 0.3f, Hz(58)).Env(0.04f, 0.1f, 0.8f, 0.08f).Lp(1400).Vib(5, 0.1f).Gain(0.6f),
                    Osc(W::Saw, 0.42f, 0.3f, Hz(57)).Env(0.04f, 0.1f, 0.8f, 0.08f).Lp(1400).Vib(5, 0.1f).Gain(0.6f),
                    Osc(W::Saw, 0.84f, 0.3f, Hz(56)).Env(0.04f, 0.1f, 0.8f, 0.08f).Lp(1400).Vib(5, 0.1f).Gain(0.6f),
                    Osc(W::Saw, 1.26f, 0.9f, Hz(55)).Slide(Hz(54)).Env(0.04f, 0.2f, 0.8f, 0.25f).Lp(1400, 700).Vib(6, 0.35f).Gain(0.6f),
                    Osc(W::Triangle, 1.26f, 0.9f, Hz(43)).Slide(Hz(42)).Env(0.04f, 0.2f, 0.8f, 0.25f).Gain(0.3f)}));

  // ---- surgery tools ----
  t.push_back(Shot("lvl2_injection", 0.6f,
                   {Osc(W::Sine, 0, 0, 3200).Hit(0.001f, 0.011f, 0.005f).Gain(0.5f),
                    Osc(W::Sine, 0.02f, 0.18f, 320).Slide(160).Env(0.01f, 0.08f, 0.5f, 0.08f).Lp(900).Gain(0.8f),
                    Hiss(W::Pink, 0.03f, 0.25f).Env(0.04f, 0.1f, 0.6f, 0.12f).Lp(2200).Hp(400).Gain(0.35f)}));
  t.push_back(Shot("injection_insert", 0.6f,
                   {Osc(W::Sine, 0, 0, 3000).Hit(0.001f, 0.011f, 0.004f).Gain(0.5f),
                    Osc(W::Sine, 0.015f, 0.12f, 280).Slide(160).Env(0.005f, 0.06f, 0.5f, 0.06f).Lp(800).Gain(0.9f),
                    Hiss(W::Pink, 0.015f, 0.1f).Env(0.005f, 0.05f, 0.4f, 0.05f).Lp(1400).Gain(0.35f)}));
  // Bandage wrapped on: two rips of tape.
  t.push_back(Shot("bandage", 0.55f,
                   {Hiss(W::Noise, 0, 0.3f).Env(0.01f, 0.1f, 0.7f, 0.1f).Hp(900).Lp(4500, 2000).Am(55, 0.7f).Repeat(2, 0.4f, 0, 0.8f),
                    Hiss(W::Pink, 0, 0.7f).Env(0.05f, 0.2f, 0.5f, 0.1f).Lp(800).Gain(0.2f)}));
  // Tissue rubbing: scrubbing back and forth.
  t.push_back(Shot("cotton_bud_rubbing", 0.45f,
                   {Hiss(W::Noise, 0, 0.7f).Env(0.05f, 0.1f, 0.8f, 0.1f).Hp(1500).Lp(5500).Am(7, 0.8f),
                    Hiss(W::Pink, 0, 0.7f).Env(0.05f, 0.1f, 0.8f, 0.1f).Lp(900).Am(7, 0.6f).Gain(0.4f)}));
  // A potion: bubbles rising.
  t.push_back(Shot("medicine", 0.55f,
                   {Osc(W::Sine, 0, 0.045f, 420).Slide(900).Env(0.003f, 0.04f, 0.3f, 0.03f).Repeat(6, 0.07f, 2.0f, 0.9f),
                    Osc(W::Sine, 0.035f, 0.045f, 520).Slide(1100).Env(0.003f, 0.04f, 0.3f, 0.03f).Pan(0.3f).Repeat(5, 0.07f, 1.5f, 0.9f),
                    Hiss(W::Pink, 0, 0.45f).Env(0.03f, 0.1f, 0.6f, 0.05f).Lp(800).Gain(0.15f)}));
  // Antiseptic dabbed on: wet squelches.
  t.push_back(Shot("pyodine", 0.55f,
                   {Osc(W::Sine, 0, 0.05f, 650).Slide(300).Env(0.003f, 0.04f, 0.4f, 0.03f).Repeat(3, 0.08f, -1.5f, 0.8f),
                    Hiss(W::Pink, 0, 0.3f).Env(0.02f, 0.1f, 0.5f, 0.1f).Lp(1600).Hp(200).Am(18, 0.5f).Gain(0.5f)}));
  // Thread pulled through: a zip.
  t.push_back(Shot("stitches", 0.5f,
                   {Hiss(W::Noise, 0, 0.18f).Env(0.01f, 0.05f, 0.8f, 0.04f).Hp(1200).Lp(2200, 6500).Am(70, 0.75f),
                    Osc(W::Triangle, 0, 0.16f, 500).Slide(1300).Env(0.01f, 0.05f, 0.6f, 0.04f).Gain(0.2f)}));
  // Snip-snip of the scissors, twice per loop.
  t.push_back(Loop("scissor_cutting", 0.6f, 0.55f,
                   {Hiss(W::Noise, 0.005f).Hit(0.001f, 0.02f, 0.01f).Hp(2500).Gain(0.9f).Repeat(2, 0.3f),
                    Osc(W::Sine, 0.005f, 0, 4200).Hit(0.001f, 0.05f, 0.02f).Gain(0.25f).Repeat(2, 0.3f),
                    Osc(W::Sine, 0.005f, 0, 6150).Hit(0.001f, 0.05f, 0.02f).Gain(0.15f).Repeat(2, 0.3f),
                    Hiss(W::Noise, 0.04f).Hit(0.001f, 0.015f, 0.01f).Hp(3500).Gain(0.5f).Repeat(2, 0.3f)}));
  // Ratchet clicks getting tighter.
  t.push_back(Shot("screw_tight", 0.5f,
                   {Hiss(W::Noise, 0).Hit(0.0005f, 0.006f, 0.004f).Hp(2200).Repeat(6, 0.055f),
                    Osc(W::Sine, 0, 0, 2300).Hit(0.0008f, 0.02f, 0.01f).Gain(0.5f).Repeat(6, 0.055f, 1.0f),
                    Osc(W::Triangle, 0.33f, 0.06f, 900).Slide(1200).Env(0.005f, 0.03f, 0.6f, 0.03f).Gain(0.3f)}));
  // The hand tray / membrane sheet swept away.
  t.push_back(Shot("jhilri_whoosh", 0.55f,
                   Join({Whoosh(0, 0.5f, 250, 2800, 1.0f),
                         {Hiss(W::Noise, 0.1f, 0.2f).Env(0.1f, 0.001f, 1.0f, 0.2f).Hp(2000).Am(25, 0.5f).Gain(0.2f)}})));
  // Pliers biting through: crunchy snap.
  t.push_back(Shot("plier_cut", 0.6f,
                   {Hiss(W::Noise, 0).Hit(0.0005f, 0.03f, 0.02f).Hp(1200).Lp(6000),
                    Hiss(W::Noise, 0.02f).Hit(0.001f, 0.08f, 0.03f).Lp(2000).Am(90, 0.8f).Gain(0.5f),
                    Osc(W::Sine, 0.01f, 0, 3500).Hit(0.001f, 0.1f, 0.03f).Gain(0.2f),
                    Osc(W::Sine, 0, 0, 200).Slide(90).Hit(0.001f, 0.06f, 0.02f).Gain(0.4f)}));
  t.push_back(Shot("metal_collision", 0.55f, Metal(0, 1250, 0.35f, 1.0f)));
  // Laser: electric buzz with a whine and crackle.
  t.push_back(Loop("laser", 1.0f, 0.5f,
                   {Osc(W::Saw, 0, 1.0f, 110).Drone().Lp(1800).Vib(6, 0.25f).Gain(0.6f),
                    Osc(W::Square, 0, 1.0f, 221).Drone().Lp(2500).Gain(0.2f),
                    Osc(W::Sine, 0, 1.0f, 1760).Drone().Am(8, 0.6f).Vib(8, 0.3f).Gain(0.25f),
                    Hiss(W::Noise, 0, 1.0f).Drone().Hp(3500).Am(12, 0.8f).Gain(0.2f)}));
  // Skin peeled off: sticky tearing and a little pop as it lets go.
  t.push_back(Shot("skin_remove", 0.55f,
                   {Hiss(W::Noise, 0, 0.3f).Env(0.02f, 0.1f, 0.7f, 0.1f).Hp(600).Lp(1200, 3500).Am(35, 0.6f).Gain(0.8f),
                    Osc(W::Sine, 0, 0.2f, 320).Slide(180).Env(0.02f, 0.1f, 0.5f, 0.1f).Lp(700).Gain(0.5f),
                    Osc(W::Sine, 0.38f, 0.05f, 500).Slide(900).Env(0.002f, 0.02f, 0.6f, 0.03f).Gain(0.4f)}));
  t.push_back(Shot("tweezer_pick", 0.45f, Join({Metal(0, 3200, 0.06f, 0.8f), Tick(0, 2500, 0.3f)})));
  t.push_back(Shot("spray", 0.5f,
                   {Hiss(W::Noise, 0, 0.45f).Env(0.025f, 0.1f, 0.8f, 0.15f).Hp(2500).Lp(9000),
                    Hiss(W::Pink, 0, 0.45f).Env(0.025f, 0.1f, 0.8f, 0.15f).Hp(800).Lp(3000).Gain(0.3f),
                    Osc(W::Sine, 0, 0, 1800).Hit(0.001f, 0.015f, 0.005f).Gain(0.3f)}));

  // ---- ambulance story ----
  t.push_back(Loop("ambulance_moving", 2.0f, 0.5f,
                   {Osc(W::Saw, 0, 2.0f, 46).Drone().Lp(320).Am(6, 0.35f).Gain(0.8f),
                    Osc(W::Square, 0, 2.0f, 92.5f).Drone().Lp(450).Gain(0.25f),
                    Hiss(W::Pink, 0, 2.0f).Drone().Lp(1000).Hp(80).Am(1.5f, 0.25f).Gain(0.35f)}));
  // A soft cartoon crash.
  t.push_back(Shot("accident", 0.8f,
                   Join({{Hiss(W::Noise, 0).Hit(0.001f, 0.8f, 0.1f).Lp(6000, 700),
                          Osc(W::Sine, 0, 0, 90).Slide(40).Hit(0.002f, 0.3f, 0.05f).Gain(0.9f),
                          Osc(W::Sine, 0.13f, 0, 110).Slide(45).Hit(0.002f, 0.25f, 0.05f).Gain(0.7f),
                          Hiss(W::Noise, 0.12f).Hit(0.001f, 0.4f, 0.1f).Hp(2500).Gain(0.4f)},
                         Metal(0.05f, 1900, 0.3f, 0.4f), Metal(0.17f, 2600, 0.25f, 0.3f)})));
  // Wee-woo.
  t.push_back(Shot("ambulance_siren", 0.6f,
                   {Osc(W::Square, 0, 0.38f, 960).Env(0.03f, 0.05f, 0.9f, 0.05f).Lp(2500).Vib(6, 0.1f).Repeat(3, 0.8f),
                    Osc(W::Square, 0.4f, 0.38f, 770).Env(0.03f, 0.05f, 0.9f, 0.05f).Lp(2500).Vib(6, 0.1f).Repeat(3, 0.8f)}));
  return t;
}

const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> table = BuildRecipes();
  return table;
}

const Recipe* Find(std::string_view name) {
  for (const Recipe& r : Recipes())
    if (r.name == name) return &r;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Rendering

class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i) table_[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSize));
  }
  // phase in cycles, [0, 1)
  float operator()(double phase) const {
    const double x = phase * kSize;
    const int whole = static_cast<int>(x);
    const float frac = static_cast<float>(x - whole);
    const std::size_t i = static_cast<std::size_t>(whole & (kSize - 1));
    const float a = table_[i];
    return a + frac * (table_[i + 1] - a);
  }

 private:
  std::array<float, kSize + 1> table_{};
};

const SineTable& SineOf() {
  static const SineTable table;
  return table;
}

// Softens the saw and square edges so that high notes do not alias.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

std::uint32_t HashName(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

// ---- sources: each yields one raw sample per call ----

// Pitch of an oscillator: a steady note, an exponential slide, a vibrato.
// Yields the phase increment of the next sample.
struct Pitch {
  double hz = 0.0, ratio = 1.0, invRate = 0.0;
  double vibDepth = 0.0, vibStep = 0.0, vibPhase = 0.0;
  const SineTable* sine = nullptr;

  double Next() {
    double f = hz;
    if (vibDepth != 0.0) {
      f *= 1.0 + vibDepth * (*sine)(vibPhase);
      vibPhase += vibStep;
      if (vibPhase >= 1.0) vibPhase -= 1.0;
    }
    hz *= ratio;
    return f * invRate;
  }
};

// One to three tones of the same wave sharing a pitch track. Phases are in
// cycles, [0, 1). A voice that might climb past ~0.45 of the sample rate is
// checked sample by sample and leaves the too-high tones out.
template <Wave kWave, std::size_t kTones, bool kChecked>
struct OscSource {
  Pitch pitch;
  std::array<double, kTones> mul{};
  std::array<double, kTones> phase{};

  static double Shape(double p, double dt, const SineTable& sine) {
    if constexpr (kWave == Wave::Sine) {
      return sine(p);
    } else if constexpr (kWave == Wave::Triangle) {
      return p < 0.25 ? 4.0 * p : p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0;
    } else if constexpr (kWave == Wave::Square) {
      const double half = p < 0.5 ? p + 0.5 : p - 0.5;
      return (p < 0.5 ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(half, dt);
    } else {
      return 2.0 * p - 1.0 - PolyBlep(p, dt);
    }
  }

  float Next() {
    const double base = pitch.Next();
    double v = 0.0;
    for (std::size_t k = 0; k < kTones; ++k) {
      const double dt = base * mul[k];
      if constexpr (kChecked)
        if (!(dt > 0.0 && dt < 0.45)) continue;
      v += Shape(phase[k], dt, *pitch.sine);
      phase[k] += dt;
      if (phase[k] >= 1.0) phase[k] -= 1.0;
    }
    return static_cast<float>(v);
  }
};

struct NoiseSource {
  std::uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(static_cast<std::int32_t>(state)) * (1.0f / 2147483648.0f);
  }
};

struct BufferSource {
  const float* next;
  float Next() { return *next++; }
};

// ---- processing ----

// The pinking, high-pass and low-pass stages applied to one voice.
struct FilterChain {
  bool pink = false;
  float p0 = 0, p1 = 0, p2 = 0;
  bool useHp = false;
  float hpA = 0, hpX = 0, hpY = 0;
  bool useLp = false;
  float lpK = 0, lpY = 0;  // y = y * (1 - k) + x * k

  float Process(float x) {
    if (pink) {
      p0 = 0.99765f * p0 + x * 0.0990460f;
      p1 = 0.96300f * p1 + x * 0.2965164f;
      p2 = 0.57000f * p2 + x * 1.0526913f;
      x = (p0 + p1 + p2 + x * 0.1848f) * 0.25f;
    }
    // Both filters are written so that the state carries one multiply and
    // one add from sample to sample.
    if (useHp) {
      hpY = hpA * hpY + hpA * (x - hpX);
      hpX = x;
      x = hpY;
    }
    if (useLp) {
      lpY = lpY * (1.0f - lpK) + x * lpK;
      x = lpY;
    }
    return x;
  }
};

float LowPassCoefficient(double hz, double rate) {
  hz = std::clamp(hz, 10.0, 0.45 * rate);
  return static_cast<float>(1.0 - std::exp(-kTwoPi * hz / rate));
}

// ADSR in seconds. The decay and release fall along (1 - u)^2, which sounds
// close to an exponential but reaches silence exactly.
struct Envelope {
  double a, d, s, r, hold, releaseFrom;

  Envelope(const Adsr& e, double gate, double rate)
      : a(std::max<double>(e.a, 1.0 / rate)),
        d(std::max<double>(e.d, 0.0)),
        s(std::clamp<double>(e.s, 0.0, 1.0)),
        r(std::max<double>(e.r, 0.002)),
        hold(std::max(gate, 0.0)),
        releaseFrom(Gate(hold)) {}

  double Gate(double t) const {
    if (t < a) return t / a;
    if (d <= 0.0) return s;
    const double u = (t - a) / d;
    if (u >= 1.0) return s;
    return s + (1.0 - s) * (1.0 - u) * (1.0 - u);
  }
  double Length() const { return hold + r; }
};

// Applies an Envelope to a voice, block by block.
struct EnvelopeRunner {
  float aStep, dStep, rStep, s, releaseFrom;
  float endA, endD, endH, endR;
  float i = 0.0f;

  EnvelopeRunner(const Envelope& e, double rate)
      : aStep(static_cast<float>(1.0 / (e.a * rate))),
        dStep(static_cast<float>(e.d > 0.0 ? 1.0 / (e.d * rate) : 0.0)),
        rStep(static_cast<float>(1.0 / (e.r * rate))),
        s(static_cast<float>(e.s)),
        releaseFrom(static_cast<float>(e.releaseFrom)),
        endA(static_cast<float>(e.a * rate)),
        endD(static_cast<float>((e.a + e.d) * rate)),
        endH(static_cast<float>(e.hold * rate)),
        endR(static_cast<float>((e.hold + e.r) * rate)) {}

  // Multiplies `len` samples by the envelope, one segment at a time.
  void Apply(float* x, std::size_t len) {
    std::size_t j = 0;
    while (j < len) {
      const float i0 = i;
      auto count = [&](float limit) {
        const float left = std::ceil(limit - i0);
        return std::min(len - j, left >= 1.0f ? static_cast<std::size_t>(left) : std::size_t{1});
      };
      float* y = x + j;
      std::size_t n = 0;
      if (i0 < endH && i0 < endA) {
        n = count(std::min(endA, endH));
        for (std::size_t k = 0; k < n; ++k) y[k] *= (i0 + static_cast<float>(k)) * aStep;
      } else if (i0 < endH && i0 < endD) {
        n = count(std::min(endD, endH));
        for (std::size_t k = 0; k < n; ++k) {
          const float u = 1.0f - (i0 + static_cast<float>(k) - endA) * dStep;
          y[k] *= s + (1.0f - s) * u * u;
        }
      } else if (i0 < endH) {
        n = count(endH);
        for (std::size_t k = 0; k < n; ++k) y[k] *= s;
      } else if (i0 < endR) {
        n = count(endR);
        for (std::size_t k = 0; k < n; ++k) {
          const float u = std::max(0.0f, 1.0f - (i0 + static_cast<float>(k) - endH) * rStep);
          y[k] *= releaseFrom * u * u;
        }
      } else {
        n = len - j;
        std::fill(y, y + n, 0.0f);
      }
      i += static_cast<float>(n);
      j += n;
    }
  }
};

struct Bus {
  int rate = 44100;
  std::size_t frames = 0;
  bool loop = false;
  std::vector<float> left, right, scratch;
};

// Everything about one voice once its source is chosen.
struct VoicePlan {
  std::size_t frames = 0;
  std::size_t start = 0;  // first bus frame
  bool drone = false;
  const Envelope* env = nullptr;
  double rate = 44100.0;
  double gain = 1.0;
  float gl = 1.0f, gr = 1.0f;
  // low-pass sweep: cutoff lp0 * exp(sweepRate * i)
  bool sweep = false;
  double lp0 = 0.0, sweepRate = 0.0;
  double amDepth = 0.0, amStep = 0.0;
};

template <class Source>
void RunVoice(Source src, FilterChain chain, const VoicePlan& plan, Bus& bus) {
  // Worked in short blocks: the source and filters run sample by sample, the
  // shaping and the mixing in tight loops over the block.
  constexpr std::size_t kBlock = 64;
  std::array<float, kBlock> block{};
  const SineTable& sine = SineOf();
  EnvelopeRunner env(*plan.env, plan.rate);
  const float gl = static_cast<float>(plan.gl * plan.gain);
  const float gr = static_cast<float>(plan.gr * plan.gain);
  double amPhase = 0.0;
  std::size_t pos = plan.start;
  for (std::size_t done = 0; done < plan.frames; done += kBlock) {
    const std::size_t len = std::min(kBlock, plan.frames - done);
    if (plan.sweep)
      chain.lpK = LowPassCoefficient(plan.lp0 * std::exp(plan.sweepRate * static_cast<double>(done)), plan.rate);
    for (std::size_t j = 0; j < len; ++j) block[j] = chain.Process(src.Next());
    if (!plan.drone)
      env.Apply(block.data(), len);
    if (plan.amDepth > 0.0) {
      for (std::size_t j = 0; j < len; ++j) {
        const double phase = amPhase < 0.75 ? amPhase + 0.25 : amPhase - 0.75;  // cosine
        block[j] *= static_cast<float>(1.0 - plan.amDepth * (0.5 - 0.5 * sine(phase)));
        amPhase += plan.amStep;
        if (amPhase >= 1.0) amPhase -= 1.0;
      }
    }
    // Into the bus; a loop wraps its voices round.
    std::size_t j = 0;
    while (j < len) {
      if (pos >= bus.frames) {
        if (!bus.loop) return;
        pos = 0;
      }
      const std::size_t run = std::min(len - j, bus.frames - pos);
      float* left = bus.left.data() + pos;
      float* right = bus.right.data() + pos;
      const float* in = block.data() + j;
      for (std::size_t k = 0; k < run; ++k) {
        left[k] += in[k] * gl;
        right[k] += in[k] * gr;
      }
      j += run;
      pos += run;
    }
  }
}

template <class Source>
void RunDrone(Source src, FilterChain chain, const VoicePlan& plan, Bus& bus) {
  // A drone is filtered as a circle: its raw loop is rendered first, then the
  // filters run over the loop's tail so that their state at the start matches
  // the state at the end.
  std::vector<float>& raw = bus.scratch;
  raw.resize(plan.frames);
  for (float& v : raw) v = src.Next();
  const std::size_t warm = std::min<std::size_t>(plan.frames, 8192);
  for (std::size_t i = plan.frames - warm; i < plan.frames; ++i) chain.Process(raw[i]);
  RunVoice(BufferSource{raw.data()}, chain, plan, bus);
}

// A drone must come round to exactly where it started: its rates are rounded
// to a whole number of cycles per loop.
double SnapToLoop(double hz, double loopSeconds) {
  if (hz <= 0.0) return 0.0;
  return std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds;
}

template <class Source>
void Dispatch(Source src, const FilterChain& chain, const VoicePlan& plan, Bus& bus) {
  if (plan.drone)
    RunDrone(src, chain, plan, bus);
  else
    RunVoice(src, chain, plan, bus);
}

struct OscSetup {
  Pitch pitch;
  double startPhase = 0.0;
  std::array<double, 3> mul{1.0, 0.0, 0.0};
  std::size_t tones = 1;
  bool checked = true;
};

template <Wave kWave, std::size_t kTones, bool kChecked>
void RunOsc(const OscSetup& setup, const FilterChain& chain, const VoicePlan& plan, Bus& bus) {
  OscSource<kWave, kTones, kChecked> src;
  src.pitch = setup.pitch;
  for (std::size_t k = 0; k < kTones; ++k) {
    src.mul[k] = setup.mul[k];
    src.phase[k] = setup.startPhase;
  }
  Dispatch(src, chain, plan, bus);
}

template <Wave kWave, std::size_t kTones>
void WithCheck(const OscSetup& setup, const FilterChain& chain, const VoicePlan& plan, Bus& bus) {
  if (setup.checked)
    RunOsc<kWave, kTones, true>(setup, chain, plan, bus);
  else
    RunOsc<kWave, kTones, false>(setup, chain, plan, bus);
}

template <Wave kWave>
void WithTones(const OscSetup& setup, const FilterChain& chain, const VoicePlan& plan, Bus& bus) {
  switch (setup.tones) {
    case 1:
      WithCheck<kWave, 1>(setup, chain, plan, bus);
      break;
    case 2:
      WithCheck<kWave, 2>(setup, chain, plan, bus);
      break;
    default:
      WithCheck<kWave, 3>(setup, chain, plan, bus);
      break;
  }
}

void AddVoice(const Layer& layer, int repeatIndex, std::uint32_t seed, Bus& bus) {
  const double rate = bus.rate;
  const double loopSeconds = static_cast<double>(bus.frames) / rate;
  const Envelope env(layer.env, layer.hold, rate);

  VoicePlan plan;
  plan.rate = rate;
  plan.env = &env;
  plan.drone = layer.drone && bus.loop;
  plan.frames = plan.drone ? bus.frames : static_cast<std::size_t>(std::ceil(env.Length() * rate)) + 1;
  const double onset = std::max(0.0, layer.at + repeatIndex * static_cast<double>(layer.every));
  plan.start = static_cast<std::size_t>(std::llround(onset * rate));
  if (bus.loop) plan.start %= bus.frames;
  if (!bus.loop && plan.start >= bus.frames) return;
  plan.gain = layer.gain * std::pow(static_cast<double>(layer.fade), repeatIndex);
  const double angle = (std::clamp<double>(layer.pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
  plan.gl = static_cast<float>(std::cos(angle) * std::sqrt(2.0));
  plan.gr = static_cast<float>(std::sin(angle) * std::sqrt(2.0));
  const double amHz = plan.drone ? SnapToLoop(layer.amHz, loopSeconds) : layer.amHz;
  plan.amStep = amHz / rate;
  plan.amDepth = std::clamp<double>(layer.amDepth, 0.0, 1.0);

  FilterChain chain;
  chain.pink = layer.wave == Wave::Pink;
  if (layer.hp > 0.0f) {
    chain.useHp = true;
    chain.hpA = static_cast<float>(1.0 / (1.0 + kTwoPi * std::min<double>(layer.hp, 0.45 * rate) / rate));
  }
  if (layer.lp0 > 0.0f) {
    chain.useLp = true;
    chain.lpK = LowPassCoefficient(layer.lp0, rate);
    plan.sweep = !plan.drone && layer.lp1 > 0.0f && layer.lp1 != layer.lp0;
    plan.lp0 = layer.lp0;
    if (plan.sweep) plan.sweepRate = std::log(static_cast<double>(layer.lp1) / layer.lp0) / static_cast<double>(plan.frames);
  }

  if (layer.wave == Wave::Noise || layer.wave == Wave::Pink) {
    Dispatch(NoiseSource{seed | 1u}, chain, plan, bus);
    return;
  }
  Pitch pitch;
  pitch.sine = &SineOf();
  pitch.invRate = 1.0 / rate;
  pitch.hz = layer.f0 * std::exp2(repeatIndex * static_cast<double>(layer.stepSemis) / 12.0);
  double vibHz = layer.vibHz;
  if (plan.drone) {
    pitch.hz = SnapToLoop(pitch.hz, loopSeconds);
    vibHz = SnapToLoop(vibHz, loopSeconds);
  } else if (layer.f1 > 0.0f && layer.f0 > 0.0f) {
    pitch.ratio = std::pow(static_cast<double>(layer.f1) / layer.f0, 1.0 / static_cast<double>(plan.frames));
  }
  pitch.vibDepth = std::log(2.0) * layer.vibSemis / 12.0;
  pitch.vibStep = vibHz / rate;

  OscSetup setup;
  setup.pitch = pitch;
  setup.startPhase = layer.wave == Wave::Saw ? 0.5 : 0.0;  // a saw starts at its zero crossing
  double highest = 1.0;
  for (float m : layer.chord) {
    if (m <= 0.0f) continue;
    setup.mul[setup.tones++] = m;
    highest = std::max<double>(highest, m);
  }
  const double top = std::max<double>(pitch.hz, pitch.hz * std::pow(pitch.ratio, static_cast<double>(plan.frames)));
  setup.checked = !(top > 0.0 && top * highest * (1.0 + std::abs(pitch.vibDepth)) < 0.44 * rate);
  switch (layer.wave) {
    case Wave::Sine:
      WithTones<Wave::Sine>(setup, chain, plan, bus);
      break;
    case Wave::Triangle:
      WithTones<Wave::Triangle>(setup, chain, plan, bus);
      break;
    case Wave::Square:
      WithTones<Wave::Square>(setup, chain, plan, bus);
      break;
    case Wave::Saw:
      WithTones<Wave::Saw>(setup, chain, plan, bus);
      break;
    case Wave::Noise:
    case Wave::Pink:
      break;
  }
}

float SoftLimit(float x) {
  const float m = std::abs(x);
  if (m <= kKnee) return x;
  const float y = kKnee + (kCeiling - kKnee) * std::tanh((m - kKnee) / (kCeiling - kKnee));
  return x < 0.0f ? -y : y;
}

// `bus` is working space only; passing the same one for a run of clips saves
// fresh memory for each.
Clip RenderRecipe(std::string_view name, float loopSeconds, float peak, const Layers& layers, const Format& fmt,
                  Bus& bus) {
  bus.rate = std::clamp(fmt.sampleRate, 8000, 192000);
  const int channels = std::clamp(fmt.channels, 1, 8);
  bus.loop = loopSeconds > 0.0f;
  if (bus.loop) {
    bus.frames = static_cast<std::size_t>(std::llround(static_cast<double>(loopSeconds) * bus.rate));
  } else {
    double end = 0.0;
    for (const Layer& l : layers) {
      const Envelope env(l.env, l.hold, bus.rate);
      const int times = std::max(1, l.repeat);
      end = std::max(end, l.at + (times - 1) * static_cast<double>(l.every) + env.Length());
    }
    bus.frames = static_cast<std::size_t>(std::ceil((end + 0.01) * bus.rate));
  }
  bus.frames = std::max<std::size_t>(bus.frames, 1);
  bus.left.assign(bus.frames, 0.0f);
  bus.right.assign(bus.frames, 0.0f);

  const std::uint32_t seed = HashName(name);
  for (std::size_t li = 0; li < layers.size(); ++li) {
    const int times = std::max(1, layers[li].repeat);
    for (int k = 0; k < times; ++k)
      AddVoice(layers[li], k, seed ^ (static_cast<std::uint32_t>(li) * 0x9E3779B9u + static_cast<std::uint32_t>(k) * 7919u), bus);
  }

  if (channels == 1)
    for (std::size_t i = 0; i < bus.frames; ++i) bus.left[i] = 0.5f * (bus.left[i] + bus.right[i]);

  // A hair of fade at both ends of a one-shot, in case a filter left a crumb.
  if (!bus.loop) {
    const std::size_t fadeFrames = std::min<std::size_t>(bus.frames / 2, static_cast<std::size_t>(bus.rate / 500));
    for (std::size_t i = 0; i < fadeFrames; ++i) {
      const float g = static_cast<float>(i) / static_cast<float>(fadeFrames);
      bus.left[i] *= g;
      bus.right[i] *= g;
      bus.left[bus.frames - 1 - i] *= g;
      bus.right[bus.frames - 1 - i] *= g;
    }
  }

  float loudest = 0.0f;
  for (std::size_t i = 0; i < bus.frames; ++i) {
    loudest = std::max(loudest, std::abs(bus.left[i]));
    if (channels > 1) loudest = std::max(loudest, std::abs(bus.right[i]));
  }
  const float scale = loudest > 0.0f ? std::min(peak, kCeiling) / loudest : 0.0f;

  Clip clip;
  clip.name = std::string(name);
  clip.sampleRate = bus.rate;
  clip.channels = channels;
  clip.loopable = bus.loop;
  clip.samples.assign(bus.frames * static_cast<std::size_t>(channels), 0);
  auto quantise = [](float x) {
    // Rounded to nearest via an offset that keeps the value positive, so the
    // conversion's truncation is a floor; no branch on the sign.
    const float v = SoftLimit(x) * 32767.0f;
    const int n = static_cast<int>(v + 32768.5f) - 32768;
    return static_cast<std::int16_t>(std::clamp(n, -32767, 32767));
  };
  for (std::size_t i = 0; i < bus.frames; ++i) {
    std::int16_t* frame = clip.samples.data() + i * static_cast<std::size_t>(channels);
    frame[0] = quantise(bus.left[i] * scale);
    if (channels > 1) frame[1] = quantise(bus.right[i] * scale);
  }
  return clip;
}

const Layers& UnknownBlip() {
  static const Layers blip{Osc(Wave::Sine, 0, 0, 660).Slide(880).Hit(0.003f, 0.06f, 0.02f)};
  return blip;
}

}  // namespace

const std::vector<std::string>& ClipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Recipe& r : Recipes()) out.emplace_back(r.name);
    return out;
  }();
  return names;
}

bool HasRecipe(std::string_view name) { return Find(name) != nullptr; }

Clip Render(std::string_view name, const Format& fmt) {
  Bus bus;
  if (const Recipe* r = Find(name)) return RenderRecipe(name, r->loopSeconds, r->peak, r->layers, fmt, bus);
  return RenderRecipe(name, 0.0f, 0.3f, UnknownBlip(), fmt, bus);
}

std::vector<Clip> RenderAll(const Format& fmt) {
  std::vector<Clip> out;
  out.reserve(Recipes().size());
  Bus bus;
  for (const Recipe& r : Recipes()) out.push_back(RenderRecipe(r.name, r.loopSeconds, r.peak, r.layers, fmt, bus));
  return out;
}

}  // namespace mv::synth
