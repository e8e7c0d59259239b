/*
 * Synthesises sound clips as 16-bit samples from recipes made of layers. A recipe with a song has
 * its lead sheet arranged into ordinary layers first, with the recipe's own layers appended. Each
 * repeat of a layer becomes one voice, which runs from its source through the filters, the
 * envelope and the tremolo and is added, panned, to a shared stereo float bus. When the voices are
 * in, the bus is scaled to the recipe's peak, bent by the soft limit and quantised into the clip.
 * A looping clip wraps its voices round the end of the bus, while a one-shot gets a bus long
 * enough for its last voice.
 */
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

// `samples` holds the channels interleaved, so 88200 samples at 44100 Hz in stereo last 1 second.
// A rate or channel count of zero or less gives 0 instead of a division by zero.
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
// Music: a song's lead sheet arranged into ordinary layers.

std::vector<std::string_view> Words(std::string_view text) {
  // The words are views into `text`, so the text must outlive them. Runs of spaces count as one
  // separator.
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    // Trailing spaces leave j equal to i at the end of the text, and this test keeps that from
    // adding an empty word.
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

// Pitch class of a note name at the front of `text` (C, C#, Db ...); -1 if none.
int PitchClass(std::string_view text, std::size_t& used) {
  // Semitones above C, indexed from the letter A.
  static constexpr std::array<int, 7> kLetters{9, 11, 0, 2, 4, 5, 7};  // A..G
  used = 0;
  if (text.empty() || text[0] < 'A' || text[0] > 'G') return -1;
  int pc = kLetters[static_cast<std::size_t>(text[0] - 'A')];
  used = 1;
  if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
    pc += text[1] == '#' ? 1 : -1;
    used = 2;
  }
  // Adding 12 before the remainder keeps the result in 0..11: Cb is 0 - 1 and becomes 11, B# is 11
  // + 1 and becomes 0.
  return (pc + 12) % 12;
}

// "F#5" -> MIDI note number; -1 if malformed.
int NoteNumber(std::string_view text) {
  std::size_t used = 0;
  const int pc = PitchClass(text, used);
  if (pc < 0 || used >= text.size() || text[used] < '0' || text[used] > '9') return -1;
  // "F#5" has pitch class 6 and gives 12 * (5 + 1) + 6 = 78. One octave digit is read and whatever
  // follows it is ignored.
  return 12 * (text[used] - '0' + 1) + pc;
}

struct Chord {
  int root = 0;  // pitch class
  bool minor = false;
};

// PitchClass must run before `minor` is worked out, because it sets `used`, the place where an 'm'
// is looked for. A root that cannot be read falls back to 0, which is C.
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
  // Moves each tone up from `low` by 0 to 11 semitones; the 24 keeps the sum positive. A minor
  // above 52 has classes 9, 0 and 4 and comes out as 57, 60 and 52, so the notes are not sorted
  // and the root need not be the lowest.
  for (std::size_t i = 0; i < 3; ++i) out[i] = low + ((pcs[i] - low % 12) + 24) % 12;
  return out;
}

// The chord tones played as one voice.
Layer Triad(Layer voice, const std::array<int, 3>& notes) {
  // The first note becomes the voice's pitch and the other two are ratios to it, so f0 must be set
  // before the divisions. A ratio is below 1 when its note lies under the first.
  voice.f0 = Hz(notes[0]);
  return voice.Chord(Hz(notes[1]) / voice.f0, Hz(notes[2]) / voice.f0);
}

// Works on a copy, so one prepared voice can be placed at many onsets.
Layer At(Layer voice, float onset) {
  voice.at = onset;
  return voice;
}

// Each chord word is one bar of four beats cut into 16 steps, and the one-bar patterns repeat
// under each chord. At 120 bpm a beat is 0.5 s, a step 0.125 s and a bar 2 s. The tempo divides,
// so it must be above zero.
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
    // Puts the chord's root in 40..51: E (4) gives 40 and C (0) gives 48.
    const int bassRoot = 40 + (chord.root - 4 + 12) % 12;
    for (std::size_t s = 0; s < 16; ++s) {
      const float t = t0 + step * static_cast<float>(s);
      // A pattern shorter than 16 steps is silent for the rest of the bar; the length tests here
      // and below see to that.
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
        // Dots after a bass note hold it. In "1...5" the first note spans 4 steps and is gated for
        // 80% of them, 0.4 s at 120 bpm. The search stops at the bar's end, so a note is not tied
        // into the next bar, and a dot that opens the bar is silence.
        std::size_t e = s + 1;
        while (e < 16 && e < song.bass.size() && song.bass[e] == '.') ++e;
        // '5' plays a fifth above the root, '8' an octave above, and other characters the root
        // itself.
        const int m = bassRoot + (song.bass[s] == '5' ? 7 : song.bass[s] == '8' ? 12 : 0);
        const float gate = step * static_cast<float>(e - s) * 0.8f;
        out.push_back(Osc(Wave::Triangle, t, gate, Hz(m)).Env(0.005f, 0.15f, 0.6f, 0.05f).Lp(900).Gain(0.45f));
      }
    }
  }
  // The melody keeps its own clock from the start of the song and takes no notice of the bars.
  float t = 0.0f;
  for (std::string_view word : Words(song.melody)) {
    const std::size_t colon = word.find(':');
    // A word without a colon has no length, so it is skipped and takes no time.
    if (colon == std::string_view::npos) continue;
    const int eighths = std::max(1, word[colon + 1] - '0');
    const float dur = beat * 0.5f * static_cast<float>(eighths);
    const int m = NoteNumber(word.substr(0, colon));
    // A name that NoteNumber rejects acts as a rest: nothing is added, but t still moves on by its
    // length.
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

// Must use the same bar length as Arrange, since it sets the loop the layers are laid into: 8
// chords at 120 bpm make 16 s. Melody notes starting past that wrap to the beginning. With no
// chords the length is 0 and the clip is rendered as a one-shot.
float SongSeconds(const Song& song) {
  return static_cast<float>(Words(song.chords).size()) * 4.0f * 60.0f / song.bpm;
}

// ---------------------------------------------------------------------------
// Rendering

class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    // One entry more than kSize is filled, so that interpolation can read the entry after the last
    // without wrapping.
    for (int i = 0; i <= kSize; ++i) table_[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSize));
  }
  // phase in cycles, [0, 1)
  float operator()(double phase) const {
    const double x = phase * kSize;
    const int whole = static_cast<int>(x);
    const float frac = static_cast<float>(x - whole);
    // The mask holds the index in 0..4095, which works because kSize is a power of two.
    const std::size_t i = static_cast<std::size_t>(whole & (kSize - 1));
    const float a = table_[i];
    return a + frac * (table_[i + 1] - a);
  }

 private:
  std::array<float, kSize + 1> table_{};
};

// Built on first use and then shared. The language guarantees that this happens once even when
// several threads arrive together.
const SineTable& SineOf() {
  static const SineTable table;
  return table;
}

// Softens the saw and square edges so that high notes do not alias.
double PolyBlep(double t, double dt) {
  // `t` is the phase since the jump and `dt` the phase step of one sample. The correction is
  // non-zero only within a sample of the jump: it runs from 0 up to 1 just before it and from -1
  // back to 0 just after. A saw therefore passes through 0 at the wrap instead of leaping from 1
  // to -1.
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

// FNV-1a in 32 bits. It seeds the noise, so a name gives the same noise on each render, and a
// change here alters the clips that contain noise. The cast to unsigned char keeps the result the
// same where plain char is signed.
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
  // Must be set even without vibrato, because OscSource dereferences it for each wave shape.
  const SineTable* sine = nullptr;

  double Next() {
    // Vibrato bends this copy, so the slide kept in `hz` is not disturbed by it.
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
      // Starts at 0, peaks at 1 a quarter of the way through, crosses 0 at the half and reaches -1
      // at three quarters.
      return p < 0.25 ? 4.0 * p : p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0;
    } else if constexpr (kWave == Wave::Square) {
      // A square jumps twice a cycle, so the edge correction is applied a second time with the
      // phase shifted by half.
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
      // A tone left out does not advance its phase either, so it resumes where it stopped if the
      // pitch falls again. Without the check, the code relies on AddVoice having worked out that
      // the tones stay low enough.
      if constexpr (kChecked)
        if (!(dt > 0.0 && dt < 0.45)) continue;
      v += Shape(phase[k], dt, *pitch.sine);
      phase[k] += dt;
      // One subtraction is enough because a step is below half a cycle.
      if (phase[k] >= 1.0) phase[k] -= 1.0;
    }
    return static_cast<float>(v);
  }
};

// A xorshift generator. A state of zero would stay zero for good, so the seed must be non-zero.
// Reading the state as signed spreads the output over -1 to 1.
struct NoiseSource {
  std::uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(static_cast<std::int32_t>(state)) * (1.0f / 2147483648.0f);
  }
};

// Does no bounds check: the reader must not take more samples than the buffer holds. RunDrone
// keeps to this by making the buffer plan.frames long.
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
      // `hpX` is the previous input, so it may be replaced only after this line has used it.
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

// The result lies between 0 and 1, where a higher value lets more through: 2600 Hz at 44100 Hz
// gives about 0.31. The clamp keeps the cutoff from 10 Hz to 0.45 of the sample rate.
float LowPassCoefficient(double hz, double rate) {
  hz = std::clamp(hz, 10.0, 0.45 * rate);
  return static_cast<float>(1.0 - std::exp(-kTwoPi * hz / rate));
}

// ADSR in seconds. The decay and release fall along (1 - u)^2, which sounds
// close to an exponential but reaches silence exactly.
struct Envelope {
  // Members are initialised in this order, and Gate(hold) reads a, d and s, so `releaseFrom` has
  // to stay after them.
  double a, d, s, r, hold, releaseFrom;

  // The attack lasts at least one sample, which also keeps Gate from dividing by zero, and the
  // release at least 2 ms. The release starts from the level reached when the gate closes: an
  // attack of 0.01 s held for 0.005 s falls from 0.5, not from 1.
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
  // The Envelope's times turned into sample counts and steps per sample. `i` is the position in
  // the voice and carries over between calls, so blocks must be passed in order and without gaps.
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
        // Counts the samples whose index is still below the limit: from 0 to a limit of 44.1 there
        // are 45, numbers 0 to 44. The minimum of one keeps the loop moving.
        const float left = std::ceil(limit - i0);
        return std::min(len - j, left >= 1.0f ? static_cast<std::size_t>(left) : std::size_t{1});
      };
      float* y = x + j;
      std::size_t n = 0;
      // The gate's end is tested along with each segment's end, because a short note can be
      // released in the middle of its attack or decay.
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
          // Rounding could take the bracket slightly below zero, and its square would then rise
          // again; the max prevents that.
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

// `left` and `right` are `frames` long. `scratch` holds the raw loop of a drone, apart from the
// two channels, so that it can be read while they are mixed into.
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
  // Points at a local of AddVoice, so a plan must not outlive that call.
  const Envelope* env = nullptr;
  double rate = 44100.0;
  double gain = 1.0;
  float gl = 1.0f, gr = 1.0f;
  // low-pass sweep: cutoff lp0 * exp(sweepRate * i)
  bool sweep = false;
  double lp0 = 0.0, sweepRate = 0.0;
  double amDepth = 0.0, amStep = 0.0;
};

// The source and the filters are taken by value, so a voice runs on its own copy of their state.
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
    // The cutoff of a sweep is worked out once per block of 64 samples, which spares the
    // exponentials for each sample.
    if (plan.sweep)
      chain.lpK = LowPassCoefficient(plan.lp0 * std::exp(plan.sweepRate * static_cast<double>(done)), plan.rate);
    for (std::size_t j = 0; j < len; ++j) block[j] = chain.Process(src.Next());
    // A drone sounds at full level all round the loop; an envelope would leave a gap at the seam.
    if (!plan.drone)
      env.Apply(block.data(), len);
    if (plan.amDepth > 0.0) {
      for (std::size_t j = 0; j < len; ++j) {
        // Reading the sine a quarter cycle ahead makes the tremolo start at full level. A depth of
        // 0.4 swings the gain between 1 and 0.6.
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
      // Mixes up to whichever comes first, the end of the block or the end of the bus. In a loop,
      // a voice longer than the bus goes round again and is added on top of itself.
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
  // The output is thrown away; what counts is the filter state left behind, which RunVoice
  // receives in its copy of the chain.
  for (std::size_t i = plan.frames - warm; i < plan.frames; ++i) chain.Process(raw[i]);
  RunVoice(BufferSource{raw.data()}, chain, plan, bus);
}

// A drone must come round to exactly where it started: its rates are rounded
// to a whole number of cycles per loop.
double SnapToLoop(double hz, double loopSeconds) {
  // Over a loop of 2 s, 440.3 Hz makes 880.6 cycles, is rounded to 881 and becomes 440.5 Hz. Zero
  // stays zero, and a positive rate gets at least one cycle so that it does not round away to
  // nothing.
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
  // Frequency ratios to the base pitch. The first is the base tone itself, and `tones` says how
  // many are in use.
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
  // Together with WithCheck and the switch in AddVoice, this turns run-time choices into template
  // arguments, so the sample loop does not branch on wave or tone count.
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
  // The drone flag takes effect only in a looping clip. In a one-shot the layer plays as an
  // ordinary voice with its envelope.
  plan.drone = layer.drone && bus.loop;
  plan.frames = plan.drone ? bus.frames : static_cast<std::size_t>(std::ceil(env.Length() * rate)) + 1;
  const double onset = std::max(0.0, layer.at + repeatIndex * static_cast<double>(layer.every));
  plan.start = static_cast<std::size_t>(std::llround(onset * rate));
  // An onset past the end of the loop comes round to its start; the remainder needs a bus of at
  // least one frame, which RenderRecipe ensures.
  if (bus.loop) plan.start %= bus.frames;
  if (!bus.loop && plan.start >= bus.frames) return;
  // `fade` is applied once per repeat: at 0.5 the third one, index 2, plays at 0.25 of the gain.
  plan.gain = layer.gain * std::pow(static_cast<double>(layer.fade), repeatIndex);
  // Equal-power panning, scaled so that the centre has gain 1 on both sides. Hard left has an
  // angle of 0, giving about 1.41 on the left and 0 on the right.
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
    // A drone is not swept, because its cutoff at the end of the loop would not match the one at
    // the start.
    plan.sweep = !plan.drone && layer.lp1 > 0.0f && layer.lp1 != layer.lp0;
    plan.lp0 = layer.lp0;
    // The change is spread evenly in the logarithm, so a sweep from 4000 to 1000 Hz is at 2000 Hz
    // halfway through.
    if (plan.sweep) plan.sweepRate = std::log(static_cast<double>(layer.lp1) / layer.lp0) / static_cast<double>(plan.frames);
  }

  if (layer.wave == Wave::Noise || layer.wave == Wave::Pink) {
    // Setting the lowest bit guarantees the non-zero seed that NoiseSource needs.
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
    // The per-sample ratio is a root over the voice's full length, so the slide reaches f1 at the
    // end of the release, not at the end of the gate.
    pitch.ratio = std::pow(static_cast<double>(layer.f1) / layer.f0, 1.0 / static_cast<double>(plan.frames));
  }
  // Turns semitones into a fraction of the frequency by the slope of the exponential, which is
  // close for small depths: 0.1 semitone gives about 0.0058.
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
  // A slide moves in one direction, so the highest pitch is at one of its two ends.
  const double top = std::max<double>(pitch.hz, pitch.hz * std::pow(pitch.ratio, static_cast<double>(plan.frames)));
  // The per-sample check is dropped only if the highest tone, vibrato included, stays under 0.44
  // of the rate, a little inside the 0.45 limit in OscSource. A pitch of zero keeps the check.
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

// Levels up to 0.6 pass unchanged, and the curve joins there with the same slope. Above that it
// approaches 0.9 without passing it: an input of 0.9 gives about 0.83.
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
      // The last repeat starts (times - 1) intervals after the first, and the clip has to hold its
      // whole release. A further 10 ms is added below.
      end = std::max(end, l.at + (times - 1) * static_cast<double>(l.every) + env.Length());
    }
    bus.frames = static_cast<std::size_t>(std::ceil((end + 0.01) * bus.rate));
  }
  // An empty recipe or a tiny loop still gets one frame.
  bus.frames = std::max<std::size_t>(bus.frames, 1);
  // Clears what the previous clip left behind, since voices are added to the bus.
  bus.left.assign(bus.frames, 0.0f);
  bus.right.assign(bus.frames, 0.0f);

  const std::uint32_t seed = HashName(name);
  for (std::size_t li = 0; li < layers.size(); ++li) {
    const int times = std::max(1, layers[li].repeat);
    // Layer and repeat number are mixed into the seed so that noise voices in a clip do not share
    // one sequence, which would add up as a louder copy.
    for (int k = 0; k < times; ++k)
      AddVoice(layers[li], k, seed ^ (static_cast<std::uint32_t>(li) * 0x9E3779B9u + static_cast<std::uint32_t>(k) * 7919u), bus);
  }

  // Mono is folded into the left channel, and the right one is ignored from here on.
  if (channels == 1)
    for (std::size_t i = 0; i < bus.frames; ++i) bus.left[i] = 0.5f * (bus.left[i] + bus.right[i]);

  // A hair of fade at both ends of a one-shot, in case a filter left a crumb.
  if (!bus.loop) {
    // 2 ms, or 88 frames at 44100 Hz, and at most half the clip so that the two fades do not
    // overlap. Loops are left out, as a fade would make a dip at the seam.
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
  // A silent clip gets a scale of 0, avoiding a division by zero.
  const float scale = loudest > 0.0f ? std::min(peak, kCeiling) / loudest : 0.0f;

  Clip clip;
  clip.name = std::string(name);
  clip.sampleRate = bus.rate;
  clip.channels = channels;
  clip.loopable = bus.loop;
  // Filled with zeros first; channels beyond the second are not written later and stay silent.
  clip.samples.assign(bus.frames * static_cast<std::size_t>(channels), 0);
  auto quantise = [](float x) {
    // Rounded to nearest via an offset that keeps the value positive, so the
    // conversion's truncation is a floor; no branch on the sign.
    const float v = SoftLimit(x) * 32767.0f;
    // -1.4 becomes 32767.1, is cut to 32767 and gives -1, while -1.6 gives -2.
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

// What Render plays for a name the bank does not have.
const Layers& UnknownBlip() {
  static const Layers blip{Osc(Wave::Sine, 0, 0, 660).Slide(880).Hit(0.003f, 0.06f, 0.02f)};
  return blip;
}

// A song's length comes from its chords, so the recipe's own loopSeconds is not used then. The
// recipe's extra layers share the song's time line and are normalised along with it.
Clip RenderWith(std::string_view name, const Recipe& r, const Format& fmt, Bus& bus) {
  if (!r.song) return RenderRecipe(name, r.loopSeconds, r.peak, r.layers, fmt, bus);
  Layers layers = Arrange(*r.song);
  layers.insert(layers.end(), r.layers.begin(), r.layers.end());
  return RenderRecipe(name, SongSeconds(*r.song), r.peak, layers, fmt, bus);
}

}  // namespace

// The first entry with the name wins. The pointer refers into the bank and holds only as long as
// the bank is left unchanged.
const Recipe* Find(const Bank& bank, std::string_view name) {
  for (const NamedRecipe& r : bank)
    if (r.name == name) return &r.recipe;
  return nullptr;
}

Clip Render(std::string_view name, const Recipe& recipe, const Format& fmt) {
  Bus bus;
  return RenderWith(name, recipe, fmt, bus);
}

// An unknown name yields a short audible blip at a peak of 0.3, so the caller gets a playable clip
// either way.
Clip Render(const Bank& bank, std::string_view name, const Format& fmt) {
  Bus bus;
  if (const Recipe* r = Find(bank, name)) return RenderWith(name, *r, fmt, bus);
  return RenderRecipe(name, 0.0f, 0.3f, UnknownBlip(), fmt, bus);
}

// Clips come out in the bank's order. They share one bus, whose vectors keep their capacity from
// clip to clip.
std::vector<Clip> RenderAll(const Bank& bank, const Format& fmt) {
  std::vector<Clip> out;
  out.reserve(bank.size());
  Bus bus;
  for (const NamedRecipe& r : bank) out.push_back(RenderWith(r.name, r.recipe, fmt, bus));
  return out;
}

}  // namespace mv::synth
